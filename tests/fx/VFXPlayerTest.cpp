/*
 * Plays effects through the pooled player and checks when each instance returns to its pool, which
 * parent it has and how speed and cancellation act on it. The fixture writes templates as JSON
 * into a temporary folder, loads them and uses the loaded component as the key of a pool; tests
 * then advance the engine in 0.1 s frames and count active and idle instances. The last two tests
 * need no pools: one records what an animation key asks the player to do, the other looks up
 * attachment points.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fx/VFX.h"
#include "fx/VFXPlayer.h"
#include "fx/VFXPoints.h"
#include "fx/VFXAnimationInvoker.h"
#include "fx/NullVFXPlayer.h"
#include "core/storage/StorageTestSupport.h"
#include "platform/base/Exceptions.h"
#include "fx/pools/VFXPools.h"
#include "platform/async/CancellationToken.h"
#include "platform/di/Container.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/scenes/TemplateLibrary.h"
#include "support/EngineHarness.h"

namespace Cobbleton::Fx {
namespace {

using Kestrel::Engine::GameObject;
using Kestrel::Engine::ParticleSystem;
using Kestrel::Engine::Vector3;

// Frames of 0.1 s; templates from a temporary pack; the player over pools under one root.
class VFXPlayerTest : public ::testing::Test {
protected:
    // poolRoot and unit are references, so they must be bound in the initializer list, and objects
    // can be created only once the engine runs. Start therefore brings the engine up while it
    // makes the pool root. This relies on content and engine being declared above poolRoot, and
    // poolRoot above unit.
    VFXPlayerTest() : poolRoot(Start(*this, content, engine)), unit(GameObject::Create("Unit")) {
        // The container receives the engine's object model before the instantiator that the pools
        // use is resolved from it.
        container->SetObjectModel(engine->runtime.GetObjectModel());
        auto instantiator = container->Resolve<Kestrel::Di::Instantiator>();
        Kestrel::Di::MemoryPoolSettings vfxSettings{.InitialSize = 1, .MaxSize = 2};
        Kestrel::Di::MemoryPoolSettings particleSettings{.InitialSize = 1, .MaxSize = 15};
        customizable = std::make_shared<VFXPoolManager>(instantiator, vfxSettings, &poolRoot.GetTransform());
        particles = std::make_shared<ParticleSystemPoolManager>(instantiator, particleSettings, &poolRoot.GetTransform());
        player = std::make_shared<VFXPlayer>(customizable, particles);
    }
    // Static, and handed the two members it needs, because the fixture is still under construction
    // when it runs.
    static GameObject& Start(VFXPlayerTest&, Kestrel::Engine::Testing::TempFolder& content,
                             std::optional<Kestrel::Testing::EngineHarness>& engine) {
        // The templates name this component as "VFX" in their JSON, so the name is registered
        // before any of them is loaded.
        Kestrel::Engine::RegisterComponent<VFX>("VFX");
        engine.emplace(Kestrel::Engine::RuntimeOptions{content.Path()}, 0.1f);
        return GameObject::Create("Pools");
    }
    // The pools are disposed while the container and the engine are still there; the engine goes
    // later, with the members.
    ~VFXPlayerTest() override {
        customizable->Dispose();
        particles->Dispose();
        container->Teardown();
    }

    // A particle system emitting for `duration` seconds, each particle living 0.2 s.
    ParticleSystem* Particles(const std::string& name, float duration, bool loop) {
        content.Write("templates/" + name + ".json",
                      R"({"root": {"name": ")" + name + R"(", "components": [{"type": "ParticleSystem", "fields": )" +
                          R"({"main": {"duration": )" + std::to_string(duration) + R"(, "loop": )" +
                          (loop ? "true" : "false") + R"(, "startLifetime": 0.2, "playOnAwake": false}}}]}})");
        // Returns the component on the loaded template's root. It serves as the prefab and pool
        // key, not as the instance that plays. With playOnAwake off, nothing emits until the
        // player starts it.
        return engine->runtime.GetTemplates().Load(name).Root().GetComponent<ParticleSystem>();
    }
    // The root carries the VFX, and its particles field refers by id 5 to the system on the child
    // Sparks. That system emits for 0.4 s with particles living 0.2 s, so it has stopped by about
    // 0.6 s, whatever time is passed here.
    VFX* Effect(const std::string& name, const std::string& destroyType, float time = 1) {
        content.Write("templates/" + name + ".json",
                      R"({"root": {"name": ")" + name + R"(", "components": [{"type": "VFX", "fields": {"destroyType": ")" +
                          destroyType + R"(", "time": )" + std::to_string(time) +
                          R"(, "particles": {"ref": 5}}}], "children": [{"name": "Sparks", "components": [{"type": "ParticleSystem", "id": 5, "fields": )" +
                          R"({"main": {"duration": 0.4, "loop": false, "startLifetime": 0.2, "playOnAwake": false}}}]}]}})");
        return engine->runtime.GetTemplates().Load(name).Root().GetComponent<VFX>();
    }
    template <class T>
    int Active(T* prefab, Helpers::ComponentPoolManager<T>& pools) {
        return pools.GetPool(prefab).NumActive();
    }

    Kestrel::Engine::Testing::TempFolder content;
    std::optional<Kestrel::Testing::EngineHarness> engine;
    std::shared_ptr<Kestrel::Di::Container> container = Kestrel::Di::Container::Create();
    GameObject& poolRoot;
    GameObject& unit;
    std::shared_ptr<VFXPoolManager> customizable;
    std::shared_ptr<ParticleSystemPoolManager> particles;
    std::shared_ptr<VFXPlayer> player;
};

TEST_F(VFXPlayerTest, AParticleEffectAtAPoseIsBackInItsPoolWhenItsParticlesHaveDiedAndItsTaskEndsThen) {
    ParticleSystem* prefab = Particles("Burst", 0.3f, false);
    Kestrel::Task<void> played = player->PlayVfx(prefab, Vector3{1, 0, 2}, Kestrel::Engine::Quaternion::Identity(), 1, {});
    ASSERT_EQ(Active(prefab, *particles), 1);
    // Two frames are 0.2 s, inside the 0.3 s of emission. The last particles die by about 0.5 s,
    // so the ten frames that follow leave ample room.
    engine->RunFrames(2);
    EXPECT_FALSE(played.IsCompleted()) << "still emitting";
    EXPECT_EQ(Active(prefab, *particles), 1);
    engine->RunFrames(10);
    EXPECT_TRUE(played.IsCompleted());
    EXPECT_EQ(Active(prefab, *particles), 0);
    EXPECT_EQ(particles->GetPool(prefab).NumInactive(), 1) << "the same instance, idle again";
}

TEST_F(VFXPlayerTest, ALoopingEffectUnderARootIsGivenAtOnceAndStaysUntilTheTokenFires) {
    ParticleSystem* prefab = Particles("Fire", 0.3f, false);
    Kestrel::CancellationTokenSource stage;
    // The template itself does not loop; the argument true makes the instance loop. The task is
    // complete at once because it delivers the instance and does not wait for the effect's end.
    Kestrel::Task<ParticleSystem*> played = player->PlayVfx(prefab, unit.GetTransform(), true, 1, stage.Token());
    ASSERT_TRUE(played.IsCompleted());
    ParticleSystem* instance = played.Result();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetTransform().Parent(), &unit.GetTransform());
    EXPECT_TRUE(instance->Main().loop) << "the loop flag is the caller's";
    // 2 s is far beyond the 0.3 s duration, so an effect that did not loop would be back in its
    // pool by now.
    engine->RunFrames(20);
    EXPECT_EQ(Active(prefab, *particles), 1);
    stage.Cancel();
    engine->RunFrames(1);
    EXPECT_EQ(Active(prefab, *particles), 0);
    EXPECT_EQ(instance->GetTransform().Parent(), &poolRoot.GetTransform()) << "back under the pool root";

    // Without a prefab the call still completes and gives a null instance.
    auto none = player->PlayVfx(static_cast<ParticleSystem*>(nullptr), unit.GetTransform(), true, 1, {});
    EXPECT_EQ(none.Result(), nullptr);
}

// Plays the same pooled instance twice at speed 2. The duration must come from the template each
// time, 1.0 / 2 = 0.5; dividing the instance's own last value would give 0.25 on the second play.
TEST_F(VFXPlayerTest, TheSpeedDividesTheTemplatesDurationEveryTimeNotTheInstancesLastOne) {
    ParticleSystem* prefab = Particles("Smoke", 1.0f, false);
    for (int play = 0; play < 2; ++play) {
        SCOPED_TRACE(play);
        player->PlayVfx(prefab, Vector3{}, Kestrel::Engine::Quaternion::Identity(), 2, {}).Forget();
        engine->RunFrames(20);
        ASSERT_EQ(Active(prefab, *particles), 0);
        // One idle instance after each play shows that the second play reused the first one's, and
        // that the GetElement below takes that same instance.
        ASSERT_EQ(particles->GetPool(prefab).NumInactive(), 1);
    }
    std::shared_ptr<ParticleSystem> again = particles->GetElement(prefab);
    EXPECT_FLOAT_EQ(again->Main().duration, 0.5f) << "half the template's, not a quarter";
    EXPECT_FLOAT_EQ(again->Main().simulationSpeed, 2);
    EXPECT_FLOAT_EQ(prefab->Main().duration, 1.0f);
}

struct DestroyCase {
    const char* name;
    const char* destroyType;
    // The test reads only the sign: a negative value means still active after nine frames, any
    // other means back in the pool by then.
    int framesBeforeBack;  // -1: never by itself
};

TEST_F(VFXPlayerTest, ACustomizableEffectGoesBackByItsDestroyType) {
    const DestroyCase cases[] = {
        {"after its scaled time", "TimeScaled", 5},
        {"after its unscaled time", "TimeUnscaled", 5},
        {"when its particles stop", "ParticleStopped", 7},
        {"only when cancelled", "None", -1},
    };
    for (const DestroyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every destroy type gets its own template and so its own pool, which keeps the instance
        // that never returns from disturbing the other counts.
        VFX* prefab = Effect(std::string("Effect") + c.destroyType, c.destroyType, 0.45f);
        player->PlayVfx(prefab, unit.GetTransform(), Vector3{0, 1, 0}, 1, {});
        ASSERT_EQ(Active(prefab, *customizable), 1);
        // At 0.3 s all of the cases must still play: the timed ones last 0.45 s and the particles
        // about 0.6 s. Six more frames reach 0.9 s, past both.
        engine->RunFrames(3);
        EXPECT_EQ(Active(prefab, *customizable), 1) << "playing";
        engine->RunFrames(6);
        EXPECT_EQ(Active(prefab, *customizable), c.framesBeforeBack < 0 ? 1 : 0);
    }
}

TEST_F(VFXPlayerTest, CancellingGivesAnEffectBackAtOnceAndHidesAnUnpooledOne) {
    VFX* timed = Effect("Timed", "TimeScaled", 5);
    Kestrel::CancellationTokenSource token;
    player->PlayVfx(timed, Vector3{3, 0, 0}, 1, token.Token());
    engine->RunFrame();
    // Only one frame of the effect's 5 s has passed, so its own time cannot be what ends it.
    token.Cancel();
    engine->RunFrame();
    EXPECT_EQ(Active(timed, *customizable), 0) << "the caller's token ends it before its time";

    VFX* endless = Effect("Endless", "None");
    player->PlayVfx(endless, unit.GetTransform(), 1, {});
    engine->RunFrame();
    // This overload returns nothing, so the instance is found as the unit's only child, where it
    // was parented for playing.
    VFX* instance = unit.GetTransform().GetChild(0).GetGameObject().GetComponent<VFX>();
    ASSERT_NE(instance, nullptr);
    instance->Cancel();
    engine->RunFrame();
    EXPECT_EQ(Active(endless, *customizable), 0);
    EXPECT_EQ(unit.GetTransform().ChildCount(), 0) << "back under the pool root";

    GameObject& own = GameObject::Create("Own");
    // Added straight to an object and not taken from a pool, so there is nowhere to return it and
    // cancelling deactivates the object instead.
    VFX& unpooled = own.AddComponent<VFX>();
    unpooled.DisposeWhenFinished({}).Forget();
    unpooled.Cancel();
    engine->RunFrame();
    EXPECT_FALSE(own.ActiveSelf());
}

TEST_F(VFXPlayerTest, ANewWaitEndsThePendingOneWithoutGivingTheInstanceBack) {
    GameObject& own = GameObject::Create("Own");
    VFX& effect = own.AddComponent<VFX>();
    effect.destroyType = DestroyType::TimeScaled;
    effect.time = 0.25f;
    Kestrel::Task<void> first = effect.DisposeWhenFinished({});
    // The time is changed between the calls, giving the first wait 0.25 s and the second 1 s.
    effect.time = 1;
    Kestrel::Task<void> second = effect.DisposeWhenFinished({});
    // 0.5 s is past the first wait's time but not the second's. Had the first still been in force,
    // it would have hidden the object by now. Seven more frames bring the total to 1.2 s and end
    // the second.
    engine->RunFrames(5);
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_TRUE(own.ActiveSelf()) << "the first wait's end hides nothing";
    engine->RunFrames(7);
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_FALSE(own.ActiveSelf());

    own.SetActive(true);
    // A value outside the enum faults the returned task, which is visible at once without running
    // a frame; the call itself does not throw.
    effect.destroyType = static_cast<DestroyType>(7);
    Kestrel::Task<void> wrong = effect.DisposeWhenFinished({});
    EXPECT_EQ(wrong.Status(), Kestrel::TaskStatus::Faulted);
    wrong.Forget();
}

TEST_F(VFXPlayerTest, AGameObjectTemplatePlaysAsItsEffectOrItsParticleSystem) {
    VFX* effect = Effect("Named", "TimeScaled", 0.3f);
    // Called through the interface with whole objects, so the player has to find out for itself
    // whether an object carries a VFX or a particle system and use the matching pools.
    IVFXPlayer& through = *player;
    through.PlayVfx(effect->GetGameObject(), unit.GetTransform(), 1, {});
    EXPECT_EQ(Active(effect, *customizable), 1);
    ParticleSystem* burst = Particles("NamedBurst", 0.3f, false);
    through.PlayVfx(burst->GetGameObject(), Vector3{}, 1, {});
    EXPECT_EQ(Active(burst, *particles), 1);
    // An object with neither component is accepted too and must not upset the two effects already
    // playing.
    GameObject& bare = GameObject::Create("Bare");
    through.PlayVfx(bare, unit.GetTransform(), 1, {});
    engine->RunFrames(12);
    EXPECT_EQ(Active(effect, *customizable), 0);
    EXPECT_EQ(Active(burst, *particles), 0);
}

TEST(VFXAnimationInvokerTest, AKeysEffectsPlayAtTheirPointsAndASpeedOfZeroPlaysAtOne) {
    // Overriding one overload would hide the others of that name, so the using declaration keeps
    // them callable. The prefab is ignored, which lets the test pass null effects and record only
    // the point's object and the speed.
    struct Recording final : NullVFXPlayer {
        using NullVFXPlayer::PlayVfx;
        void PlayVfx(VFX*, Kestrel::Engine::Transform& root, float speed, Kestrel::CancellationToken) override {
            played.push_back(root.GetGameObject().Name() + " x" + std::to_string(speed));
        }
        std::vector<std::string> played;
    };
    Kestrel::Testing::EngineHarness engine;
    GameObject& unit = GameObject::Create("Unit");
    GameObject& head = GameObject::Create("Head");
    auto& invoker = unit.AddComponent<VFXAnimationInvoker>();
    auto player = std::make_shared<Recording>();
    invoker.Construct(player);
    invoker.points.head = &head.GetTransform();
    // Each effect lists its prefab, speed and point. In the first entry, speed 0 is played as 1,
    // the Weapon effect is dropped because that point is unset, and the last one keeps its 2. The
    // second entry repeats the key and is not played.
    invoker.vfxCollection = {
        {"cast", {{nullptr, 0, PointType::Head}, {nullptr, 2, PointType::Weapon}, {nullptr, 2, PointType::Head}}},
        {"cast", {{nullptr, 5, PointType::Head}}},
    };
    auto log = Kestrel::Testing::InstalledLogCapture::Install();
    invoker.Play_VFX("cast");
    // Keys are case sensitive: this one matches no entry and plays nothing.
    invoker.Play_VFX("Cast");
    log->Uninstall();
    EXPECT_EQ(player->played, (std::vector<std::string>{"Head x1.000000", "Head x2.000000"}))
        << "the first entry only; the missing point skipped";
    // Both calls together leave a single log line.
    EXPECT_EQ(log->lines.size(), 1u);
}

TEST(VFXPointsTest, AnUnsetPointIsLoggedNamingItsKindAndTheObjectAndNoneIsNoPoint) {
    Kestrel::Testing::EngineHarness engine;
    VFXPoints points;
    GameObject& head = GameObject::Create("Head");
    points.head = &head.GetTransform();
    auto log = Kestrel::Testing::InstalledLogCapture::Install();
    EXPECT_EQ(points.GetPoint(PointType::Weapon, "Wolf"), nullptr);
    EXPECT_EQ(points.GetPoint(PointType::Head, "Wolf"), &head.GetTransform());
    // None gives null just as an unset point does, but without a log line, because no point was
    // asked for.
    EXPECT_EQ(points.GetPoint(PointType::None, "Wolf"), nullptr);
    // HasPoint answers for an unset point without logging, so the capture still holds only the
    // line from GetPoint.
    EXPECT_FALSE(points.HasPoint(PointType::Weapon));
    EXPECT_FALSE(points.HasPoint(PointType::None));
    EXPECT_TRUE(points.HasPoint(PointType::Head));
    log->Uninstall();
    EXPECT_EQ(log->lines, std::vector<std::string>{
                              "Error: Не выставлена точка Weapon на объекте Wolf, которая используется в эффекте"});
    // A value outside the enum is an error by the caller and throws, unlike None, which is a valid
    // kind that simply has no point.
    EXPECT_THROW(points.HasPoint(static_cast<PointType>(42)), Kestrel::ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace Cobbleton::Fx
