/*
 * Boots the bundled content pack as the player does and checks the result: lifecycle and logging
 * services, platform services across a reload, the release of what an old boot owned, the window
 * system and a melee fight. The fixture registers components and builds the services but leaves
 * loading scene 0 to the tests. A test then runs frames until the first stage is ready, and lets
 * the player's unit arrive first where it compares log lines or fights. Services come from the
 * boot scene's container, which has to be fetched again after a reload.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analytics/logging/LoggingComponents.h"
#include "combat/attack/AttackProcess.h"
#include "combat/health/HealthComponent.h"
#include "combat/modifications/AddModifications.h"
#include "combat/targeting/TargetingComponents.h"
#include "combat/weapons/MeleeWeaponModification.h"
#include "app/demo/InputDemo.h"
#include "app/errors/ErrorComponents.h"
#include "app/startup/BootInstallers.h"
#include "core/storage/DataStorageMonoInstaller.h"
#include "core/IInputLocker.h"
#include "core/lifecycle/AppLifecycleDispatcher.h"
#include "core/lifecycle/IAppReloader.h"
#include "core/lifecycle/IFocusService.h"
#include "core/lifecycle/LifecycleComponents.h"
#include "core/logging/IClientLogger.h"
#include "main/PackBoot.h"
#include "main/Player.h"
#include "world/ICobbleWorld.h"
#include "platform/addressables/ContentSystem.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/app/DeviceInfo.h"
#include "platform/engine/content/ContentStringTableProvider.h"
#include "platform/engine/content/EngineSceneLoader.h"
#include "platform/engine/localization/LocalizationSettings.h"
#include "platform/tween/TweenManager.h"
#include "platform/engine/injection/Context.h"
#include "platform/engine/injection/SceneContextRunner.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/services/PlatformServices.h"
#include "platform/web/FakeWebTransport.h"
#include "items/Registration.h"
#include "stages/installers/Registration.h"
#include "support/EngineHarness.h"
#include "ui/BaseWindow.h"
#include "ui/UIFilter.h"
#include "ui/UIInstallers.h"
#include "ui/WindowFactory.h"
#include "ui/WindowManager.h"
#include "units/collision/CollisionComponents.h"
#include "units/components/PlayerComponents.h"
#include "units/fsm/FiniteStateMachine.h"
#include "units/stats/StatsComponents.h"
#include "platform/engine/objects/TagsAndLayers.h"
#include "platform/engine/physics/Collider.h"
#include "world/common/TransformComponent.h"
#include "world/extensions/WorldExtensions.h"

namespace Kestrel {
namespace {

using ::testing::ElementsAre;
using namespace Engine;

// The bundled content pack as the player runs it: the same components, the platform services, the
// context runner.
struct BundledPackTest : ::testing::Test {
    BundledPackTest() {
        // The pack's boot scene names the integrations' and the local save's installers.
        Cobbleton::App::RegisterStartupComponents();
        // All registrations run before a test can load a scene, so that the component names in it
        // can be resolved when the load comes.
        RegisterStorageComponents();
        RegisterContextComponents();
        RegisterLifecycleComponents();
        RegisterLoggingComponents();
        RegisterPlatformServicesComponents();
        Ui::RegisterUiComponents();
        Cobbleton::App::RegisterErrorComponents();
        Cobbleton::App::Demo::RegisterInputDemoComponents();
        Cobbleton::Player::RegisterComponents();
        Cobbleton::Player::SetBootEditorData(engine.runtime, COBBLETON_ASSETS_DIR);
        // The engine assets and string tables of the catalog, as the player reads them.
        RegisterEngineAssetProviders(content->Providers());
        engine.runtime.GetLocalization().SetTableProvider(std::make_shared<ContentStringTableProvider>(content));
        // Written here so that the folder already holds the earlier run when a test loads its
        // first scene.
        Cobbleton::Testing::WriteAnEarlierRun(data);
    }
    ::testing::AssertionResult RunUntilTheFirstStageIsReady() {
        // Wraps the shared helper so that a failure prints the captured console, which is where
        // the reason for a stuck boot would show.
        if (Cobbleton::Testing::RunUntilTheFirstStageIsReady(engine, runner)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "no first stage: " << ::testing::PrintToString(console.Lines());
    }

    // The first frames after the stage is ready place the player's unit, with its own lines.
    void LetThePlayerArrive() {
        // A fixed wait of thirty frames. Tests that compare log lines call it before they note the
        // console's size, so that the lines of the arrival fall before the mark.
        for (int frame = 0; frame < 30; ++frame) {
            engine.RunFrame();
        }
    }

    // Runs while the members are still alive, so the disposal has a working engine and runner.
    ~BundledPackTest() override { Cobbleton::Testing::DisposeTheBootWorld(engine, runner); }
    SceneManager& Scenes() { return engine.runtime.GetSceneManager(); }
    // Looked up on each call because a reload puts another scene at index 0. A container kept in
    // the fixture would be the old boot's, and would hold it in memory.
    std::shared_ptr<Di::Container> BootContainer() { return runner.ContainerOf(Scenes().GetSceneAt(0)); }
    void LoseFocus() {
        // Both events are queued for the same frame. The tests expect one lost-focus line and one
        // save line from the pair.
        engine.events.Enqueue(FocusEvent{false});
        engine.events.Enqueue(PauseEvent{true});
        engine.RunFrame();
    }

    // Declared first, so it is there before the engine starts and is destroyed after everything
    // below it.
    Engine::Testing::LogCapture console;
    Engine::Testing::TempFolder data;
    Kestrel::Testing::EngineHarness engine{RuntimeOptions{COBBLETON_ASSETS_DIR, data.Path()}};
    std::shared_ptr<WebRequestService> web =
        std::make_shared<WebRequestService>(engine.frames.loop, std::make_shared<FakeWebTransport>());
    // Takes the engine's frame loop and a raw pointer to the web service, so both have to be
    // declared above it.
    std::shared_ptr<Content::ContentSystem> content = std::make_shared<Content::ContentSystem>(
        engine.frames.loop, Content::ContentSettings{COBBLETON_ASSETS_DIR, {}, data.Path() / "content", 0},
        web.get(), std::make_shared<EngineSceneLoader>(engine.runtime));
    PlatformServices services{&engine.runtime, web, content};
    PlatformServices::Scope scope{services};
    SceneContextRunner runner{engine.runtime};
    Kestrel::Tween::TweenManager tweens{engine.frames.loop};
};

TEST_F(BundledPackTest, ItBootsItsFirstSceneWithTheLifecycleServicesAndTheClientLogger) {
    // Fatal, because loading scene 0 and the front() of the build list both need at least one
    // scene.
    ASSERT_GE(Scenes().SceneCountInBuildSettings(), 1);
    auto boot = Scenes().LoadScene(0);
    engine.RunFrame();
    ASSERT_TRUE(boot->IsDone());
    ASSERT_FALSE(boot->Failed());
    EXPECT_EQ(Scenes().GetActiveScene().Name(), Scenes().BuildScenes().front());
    EXPECT_EQ(Scenes().GetActiveScene().BuildIndex(), 0);

    ASSERT_NE(BootContainer(), nullptr);
    EXPECT_NE(BootContainer()->TryResolve<IFocusService>(), nullptr);
    ASSERT_TRUE(RunUntilTheFirstStageIsReady());
    LetThePlayerArrive();
    // What the boot wrote itself (the integrations' start, the start-up) comes before.
    const auto booted = static_cast<std::ptrdiff_t>(console.Lines().size());
    // From here on the console holds only what the test causes; the range below starts at the size
    // noted just before.
    LoseFocus();
    Debug::Log("a plain engine message");
    Debug::LogWarning("an engine warning");
    // The list must match exactly and in order. The plain message is not in it, so an ordinary
    // engine log must stay out of the console while the warning gets through.
    EXPECT_THAT(std::vector<std::string>(console.Lines().begin() + booted, console.Lines().end()),
                ElementsAre("Log: [LOG] lostFocus", "Log: [LOG] Сохранение по причине: Смена фокуса",
                            "Warning: an engine warning"));
}

TEST_F(BundledPackTest, EachBootOffersThePlatformServicesAndBringsTheContentUpOnItsWayToTheFirstStage) {
    // The first pass loads the scene and the second comes from the reloader; the same checks on
    // both show that a reload offers what the first boot did.
    for (int boot = 0; boot < 2; ++boot) {
        SCOPED_TRACE(boot);
        if (boot == 0) {
            Scenes().LoadScene(0);
        } else {
            BootContainer()->Resolve<IAppReloader>()->Reload();
        }
        engine.RunFrame();
        auto container = BootContainer();
        ASSERT_NE(container, nullptr);
        // Compared with the fixture's own objects, so a boot has to hand out the platform's
        // instance and not build one for itself.
        EXPECT_EQ(container->Resolve<Content::IContentSystem>(), content);
        EXPECT_EQ(container->Resolve<WebRequestService>(), web);
        // The scene manager, the device info and the frame loop live in the engine, so the
        // addresses are compared.
        EXPECT_EQ(container->Resolve<SceneManager>().get(), &Scenes());
        EXPECT_EQ(container->Resolve<DeviceInfo>().get(), &engine.runtime.GetDevice());
        EXPECT_EQ(container->Resolve<FrameLoop>().get(), &engine.frames.loop);
        ASSERT_TRUE(RunUntilTheFirstStageIsReady());
        // Asked after the first stage is ready, because the content is started by the boot on its
        // way there.
        EXPECT_TRUE(content->IsInitialized());
    }
}

TEST_F(BundledPackTest, NothingOfABootOutlivesItsReload) {
    Scenes().LoadScene(0);
    engine.RunFrame();
    ASSERT_TRUE(RunUntilTheFirstStageIsReady());
    // Weak pointers let the test watch a boot's services without keeping them alive. The
    // dispatcher is a scene object, so its Ref is asked whether it was destroyed, and the scene is
    // known by its handle, since a reloaded boot scene has the same name.
    struct Boot {
        std::weak_ptr<Di::Container> container;
        std::weak_ptr<IFocusService> focus;
        std::weak_ptr<IClientLogger> logger;
        std::weak_ptr<Cobbleton::Ecs::ICobbleWorld> world;
        Ref<AppLifecycleDispatcher> dispatcher;
        int scene;
    };
    std::vector<Boot> boots;
    // Records a boot and reloads it, twice over: two boots end up in the list, and a third is
    // running when the checks start.
    for (int reload = 0; reload < 2; ++reload) {
        auto container = BootContainer();
        ASSERT_NE(container, nullptr);
        auto dispatcher = container->Resolve<AppLifecycleDispatcher>();
        boots.push_back(Boot{container, container->Resolve<IFocusService>(),
                             container->Resolve<IClientLogger>(),
                             container->Resolve<Cobbleton::Ecs::ICobbleWorld>(),
                             Ref<AppLifecycleDispatcher>(dispatcher.get()), Scenes().GetSceneAt(0).Handle()});
        container->Resolve<IAppReloader>()->Reload();
        // The test's own strong pointers go before the frames run. Held any longer, they would
        // keep the old container and dispatcher pointer alive while the old boot is being taken
        // down.
        dispatcher.reset();
        container.reset();
        // The old boot scene goes first; then the new one boots.
        for (int frame = 0; frame < 30 && Scenes().GetSceneAt(0).Handle() == boots.back().scene; ++frame) {
            engine.RunFrame();
        }
        // Asked after the handle at index 0 has changed, since the old boot was already ready and
        // could have answered in place of the new one.
        ASSERT_TRUE(RunUntilTheFirstStageIsReady());
    }
    // The boot scene, and the first stage beside it with its comics scene.
    ASSERT_EQ(Scenes().SceneCount(), 3);
    EXPECT_EQ(Scenes().GetSceneAt(0).Name(), "Boot");
    EXPECT_EQ(Scenes().GetSceneAt(1).Name(), "LOC_1");
    EXPECT_EQ(Scenes().GetSceneAt(2).Name(), "Comics");
    // Checked after both reloads, so the first boot must also not have been picked up again by the
    // second.
    for (const Boot& boot : boots) {
        EXPECT_TRUE(boot.container.expired());
        EXPECT_TRUE(boot.focus.expired());
        EXPECT_TRUE(boot.logger.expired());
        EXPECT_TRUE(boot.world.expired());
        EXPECT_TRUE(boot.dispatcher.IsDestroyed());
        EXPECT_NE(Scenes().GetSceneAt(0).Handle(), boot.scene);
    }
    // One boot's services answer, once each.
    LetThePlayerArrive();
    // A new mark after the last arrival, so that the lines of the three boots stay out of the
    // comparison.
    const auto booted = static_cast<std::ptrdiff_t>(console.Lines().size());
    LoseFocus();
    Debug::LogError("an engine error");
    // A focus service or logger left over from an old boot would write its line a second time, and
    // the exact list would reject it.
    EXPECT_THAT(std::vector<std::string>(console.Lines().begin() + booted, console.Lines().end()),
                ElementsAre("Log: [LOG] lostFocus", "Log: [LOG] Сохранение по причине: Смена фокуса",
                            "Error: an engine error"));
    std::vector<GameObject*> dispatchers;
    // Counts the root objects that carry a dispatcher; a second one in the scene would deliver
    // focus changes twice.
    for (GameObject* root : Scenes().GetSceneAt(0).GetRootGameObjects()) {
        if (root->GetComponent<AppLifecycleDispatcher>() != nullptr) {
            dispatchers.push_back(root);
        }
    }
    EXPECT_EQ(dispatchers.size(), 1u);
}

TEST_F(BundledPackTest, TheBootBuildsItsWindowSystemOverItsUiRootAndPathCache) {
    auto boot = Scenes().LoadScene(0);
    engine.RunFrame();
    ASSERT_FALSE(boot->Failed());
    ASSERT_TRUE(RunUntilTheFirstStageIsReady());
    auto container = BootContainer();
    ASSERT_NE(container, nullptr);
    auto manager = container->Resolve<Ui::WindowManager>();
    EXPECT_EQ(manager->GetGameObject().Name(), "UI Root");
    EXPECT_NE(manager->Container(), nullptr);
    // IsLocked and the game object are read through the concrete class; the cast gives null if
    // another filter is bound.
    auto filter = std::dynamic_pointer_cast<Ui::UIFilter>(container->Resolve<Ui::IUIFilter>());
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->GetGameObject().Name(), "UI Filter");
    // Every container gets a factory of its own.
    EXPECT_NE(container->Resolve<Ui::WindowFactory>(), container->Resolve<Ui::WindowFactory>());

    // The lock lasts as long as its guard: taking it must lock the filter at once, and disposing
    // of it must release it without waiting for a frame.
    auto hold = container->Resolve<IInputLocker>()->LockInput();
    EXPECT_TRUE(filter->IsLocked());
    hold->Dispose();
    EXPECT_FALSE(filter->IsLocked());

    // A window the boot does not list: an open fails naming the class.
    struct TermsWindow final : Ui::BaseNoDataWindow {
        // Declared inside the test, so the pack cannot have a template for it.
        void Initialize() override {}
    };
    auto open = manager->OpenSubwindow<TermsWindow>();
    engine.RunFrames(2);
    // Fatal, so that the exception is read from a task that really failed.
    ASSERT_TRUE(open.IsFaulted());
    EXPECT_THAT(Engine::DescribeException(open.Exception()), ::testing::HasSubstr("TermsWindow"));
    // A failed open must leave nothing behind in the manager.
    EXPECT_TRUE(manager->IsEmpty());
}

// The pack's player in LOC_1, given a melee weapon, swings at a hostile unit a metre in front of it:
// each landed swing lowers that unit's health by the hit's damage once, after the next physics step;
// while its attacks are blocked no cycle starts.
TEST_F(BundledPackTest, ThePlayerWithAMeleeWeaponStrikesAHostileUnitInReachOncePerSwing) {
    Scenes().LoadScene(0);
    engine.RunFrame();
    ASSERT_TRUE(RunUntilTheFirstStageIsReady());
    LetThePlayerArrive();
    namespace Combat = Cobbleton::Combat;
    Ecs::World& world = BootContainer()->Resolve<Cobbleton::Ecs::ICobbleWorld>()->Get();
    auto& players = world.Filter().With<Cobbleton::Units::PlayerUnitStateComponent>().Build();
    // Fatal, because First() below needs a match.
    ASSERT_FALSE(players.IsEmpty());
    const Ecs::Entity player = players.First();
    auto& blocks = world.GetStash<Combat::AttackBlockFlag>();
    auto& processes = world.GetStash<Combat::AttackProcess>();
    auto& health = world.GetStash<Combat::HealthComponent>();
    // The test blocks and allows the attack by hand: the player's state machine, which would open the
    // attack for a target in reach, is frozen.
    world.GetStash<Cobbleton::Units::FiniteStateMachineBlockFlag>().TryAdd(player);
    // Blocked before the weapon arrives, so there is no frame in which the player is armed and
    // free to attack.
    blocks.TryAdd(player);
    engine.RunFrame();
    // A reference and not a copy, so setting the critical chance to 0 changes the player's live
    // stats. Without critical hits every swing costs the same, which is what the exact damage
    // check needs.
    Cobbleton::Units::Stats& stats = world.GetStash<Cobbleton::Units::UnitStatsComponent>().Get(player).modifiedStats;
    stats.criticalChance = 0;

    const auto& transform = world.GetStash<Cobbleton::Ecs::Common::TransformComponent>().Get(player);
    GameObject& object = GameObject::Create("Foe");
    // The foe is put together while inactive and switched on once its layer, place, collider and
    // target provider are set, so it does not appear half built.
    object.SetActive(false);
    object.SetLayer(LayerMask::NameToLayer("Unit"));
    object.GetTransform().SetPosition(transform.Position() + transform.Forward() * 1.0f);
    object.AddComponent<CapsuleCollider>().SetRadius(0.35f);
    auto& target = object.AddComponent<Cobbleton::Units::CollisionTargetProvider>();
    object.SetActive(true);
    // The entity is taken after the object is active. Transform, health and team are then added by
    // hand, since this object comes from no template of the pack.
    const Ecs::Entity foe = target.GetEntity();
    world.GetStash<Cobbleton::Ecs::Common::TransformComponent>().Set(foe, {&object.GetTransform()});
    health.Set(foe, {1000, 1000});
    // The team is a newly created entity, so it cannot be the player's own, and that makes the foe
    // hostile.
    world.GetStash<Combat::TeamComponent>().Set(foe, {world.CreateEntity()});

    const Ecs::Entity request = Cobbleton::Ecs::Extensions::CreateOneFrameEntity(world);
    // The weapon comes as a request on a separate entity, not as a component set on the player.
    // Its 5 is the damage added to the player's attack, and its 2.0 is the number of swings a
    // second.
    world.GetStash<Combat::AddModifications>().Set(
        request, {player, player,
                  {std::make_shared<Combat::MeleeWeaponModification>(5, 2.0f, 1, 60, Combat::AttachmentList{})}});
    // Thirty frames are half a second at 60 a second, as long as one whole cycle at two swings a
    // second. Looking after every frame also catches a cycle that would be over by the end.
    for (int frame = 0; frame < 30; ++frame) {
        engine.RunFrame();
        EXPECT_FALSE(processes.Has(player)) << "a blocked unit starts no cycle";
    }
    // Still at full health, so nothing else in the stage has hurt the foe, and the loop below can
    // start from 1000.
    EXPECT_EQ(health.Get(foe).currentHealth, 1000);

    // Allowed to attack: two swings a second, for two seconds of frames at 60 a second.
    blocks.Remove(player);
    // Computed from the live stats and not written as a number: with an attack of 3, for example,
    // a hit would cost 8.
    const int damage = stats.attack + 5;
    int swings = 0;
    int left = 1000;
    for (int frame = 0; frame < 120; ++frame) {
        engine.RunFrame();
        // Health is compared with the last value seen, so a swing that landed twice in one frame
        // would show as a drop of twice the damage and fail, and one that landed again a frame
        // later would push the count up.
        const int now = health.Get(foe).currentHealth;
        if (now != left) {
            EXPECT_EQ(left - now, damage) << "frame " << frame;
            ++swings;
            left = now;
        }
    }
    // 120 frames are two seconds, which is time for four cycles. A swing lands some time after its
    // cycle starts, so the last may fall outside the loop and three are accepted; five would mean
    // a hit counted twice or a cycle that is too short.
    EXPECT_GE(swings, 3);
    EXPECT_LE(swings, 4);
    // The foe is switched off before the fixture's destructor disposes of the boot world.
    object.SetActive(false);
}

}  // namespace
}  // namespace Kestrel
