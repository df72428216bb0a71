/*
 * Steps units through the invincibility, regeneration and health animation systems and checks what
 * they leave behind. The fixture replaces the battle log, the message display and the effect
 * player with recorders, so the tests compare log lines, shown numbers and played effects. Step()
 * runs all phases of one frame and reads the one-frame health markers just before the cleanup
 * takes them away. The regeneration tests rest on a fraction of a point that is carried from frame
 * to frame until it makes a whole one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "CombatTestSupport.h"
#include "app/interfaces/ILogger.h"
#include "combat/battle/BattleState.h"
#include "combat/battle/HitComponents.h"
#include "combat/components/DamageComponents.h"
#include "combat/health/HealthAnimationSystem.h"
#include "combat/health/HealthRegenerationComponent.h"
#include "combat/health/HealthSystems.h"
#include "combat/health/TemporaryInvincibility.h"
#include "fx/IVFXPlayer.h"
#include "ui/common/IMessageDisplay.h"
#include "units/Unit.h"
#include "units/canvas/UnitCanvasView.h"
#include "units/player/PlayerComponents.h"
#include "world/ControlledByPlayer.h"
#include "world/common/EffectsComponent.h"

namespace Cobbleton::Combat {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Transform;

// Records the regeneration lines; the other battle lines are not this feature's.
class RecordingBattleLogger final : public App::IBattleLogger {
public:
    void OnEnemyAggression(std::string_view, std::string_view) override {}
    void OnEnemyAttack(std::string_view, std::string_view, int) override {}
    void OnEnemyChase(std::string_view, std::string_view) override {}
    void OnEnemyLostTarget(std::string_view, std::string_view) override {}
    void OnEnemyDeath(std::string_view, std::string_view, int, int) override {}
    // The amount is the health at the moment the run begins or ends, not the points gained, so a
    // run from 99 to 100 gives "start 99" and "finish 100".
    void OnPlayerRegenStart(int amount) override { lines.push_back("start " + std::to_string(amount)); }
    void OnPlayerRegenFinish(int amount) override { lines.push_back("finish " + std::to_string(amount)); }
    void OnPlayerDeath(std::string_view, App::EnemyLogType, int, int) override {}
    void OnPlayerEnterBattle() override {}
    void OnPlayerEndBattle() override {}
    void OnPlayerAttack(const EnemyUnitTemplate&, int) override {}
    std::vector<std::string> lines;
};

class HealthWorld : public ::testing::Test {
protected:
    void SetUp() override {
        world = Cobbleton::Testing::MakeWorld();
        auto group = world->CreateSystemsGroup();
        group->AddSystem(std::make_shared<PlayerTemporaryInvincibilitySystem>());
        group->AddSystem(std::make_shared<HealthRegenerationSystem>(logger));
        group->AddSystem(std::make_shared<HealthAnimationSystem>(messages, vfx));
        world->AddSystemsGroup(0, group);
        Cobbleton::Testing::RunFrame(*world);
    }
    void TearDown() override { world->Dispose(); }

    // The rates are points per second, one outside battle and one in it. The unit starts with no
    // run in progress.
    Entity Regenerating(int current, int max, float idle, float battle = 0) {
        const Entity unit = world->CreateEntity();
        // The component takes the maximum first, while this helper takes the current health first;
        // swapping them would still compile.
        world->GetStash<HealthComponent>().Set(unit, {max, current});
        world->GetStash<HealthRegenerationComponent>().Set(unit, {idle, battle, 0, false});
        return unit;
    }
    // One frame; whether the unit's health changed in it (seen before the one-frame cleanup).
    bool Step(Entity unit, float deltaTime) {
        world->FixedUpdate(deltaTime);
        world->Update(deltaTime);
        world->LateUpdate(deltaTime);
        // Both markers are required: a change of health that did not come from regeneration does
        // not count as a step of it.
        const bool changed = world->GetStash<HealthChangedFrame>().Has(unit) &&
                             world->GetStash<HealthRegeneratedFrame>().Has(unit);
        world->CleanupUpdate(deltaTime);
        return changed;
    }
    int HealthOf(Entity unit) { return world->GetStash<HealthComponent>().Get(unit).currentHealth; }

    struct Messages final : Ui::IMessageDisplay {
        void DisplayAmount(int, Transform&) override {}
        // The address of the transform is kept, so a test can check that the number appeared at
        // exactly the unit's anchor and not at another one.
        void DisplayMessage(std::string message, Transform& at) override { shown.emplace_back(std::move(message), &at); }
        std::vector<std::pair<std::string, Transform*>> shown;
    };
    // Only the overload that plays an object at a root transform records its calls. An effect sent
    // through another overload would show up as missing from the list.
    struct Vfx final : Fx::IVFXPlayer {
        Kestrel::Task<void> PlayVfx(Kestrel::Engine::ParticleSystem*, Kestrel::Engine::Vector3, Kestrel::Engine::Quaternion,
                                    float, Kestrel::CancellationToken) override {
            // Makes the body a coroutine that ends without waiting, so no effect holds up a frame.
            co_return;
        }
        Kestrel::Task<Kestrel::Engine::ParticleSystem*> PlayVfx(Kestrel::Engine::ParticleSystem*, Transform&, bool, float,
                                                                Kestrel::CancellationToken) override {
            co_return nullptr;
        }
        Kestrel::Task<void> PlayVfx(Kestrel::Engine::ParticleSystem*, Transform&, float,
                                    Kestrel::CancellationToken) override {
            co_return;
        }
        void PlayVfx(Fx::VFX*, Transform&, float, Kestrel::CancellationToken) override {}
        void PlayVfx(Fx::VFX*, Transform&, Kestrel::Engine::Vector3, float, Kestrel::CancellationToken) override {}
        void PlayVfx(Fx::VFX*, Kestrel::Engine::Vector3, float, Kestrel::CancellationToken) override {}
        void PlayVfx(Fx::VFX*, Kestrel::Engine::Vector3, Kestrel::Engine::Quaternion, float,
                     Kestrel::CancellationToken) override {}
        void PlayVfx(GameObject& vfx, Transform& root, float speed, Kestrel::CancellationToken token) override {
            played.emplace_back(&vfx, &root, speed);
            tokens.push_back(token);
        }
        void PlayVfx(GameObject&, Kestrel::Engine::Vector3, float, Kestrel::CancellationToken) override {}
        void PlayVfx(GameObject&, Kestrel::Engine::Vector3, Kestrel::Engine::Quaternion, float,
                     Kestrel::CancellationToken) override {}
        std::vector<std::tuple<GameObject*, Transform*, float>> played;
        std::vector<Kestrel::CancellationToken> tokens;
    };

    Testing::CombatScene scene;
    std::shared_ptr<RecordingBattleLogger> logger = std::make_shared<RecordingBattleLogger>();
    std::shared_ptr<Messages> messages = std::make_shared<Messages>();
    std::shared_ptr<Vfx> vfx = std::make_shared<Vfx>();
    std::shared_ptr<Kestrel::Ecs::World> world;
};

TEST_F(HealthWorld, TwoASecondAtSixtyFramesAddsAPointAboutEveryHalfSecondAndMarksOnlyThoseFrames) {
    // At 2 a second, one frame of 1/60 s adds 1/30 of a point, so whole points fall near frames 30
    // and 60. Float rounding can move them by one frame, which is why the test runs 61 and allows
    // a difference of 1.
    const Entity unit = Regenerating(50, 100, 2);
    std::vector<int> changedFrames;
    for (int frame = 1; frame <= 61; ++frame) {
        if (Step(unit, 1.0f / 60)) {
            changedFrames.push_back(frame);
        }
    }
    EXPECT_EQ(HealthOf(unit), 52);
    ASSERT_EQ(changedFrames.size(), 2u);
    EXPECT_NEAR(changedFrames[0], 30, 1);
    EXPECT_NEAR(changedFrames[1], 60, 1);
    // Health ends at 52 of 100, so the run is still going and no finish line may appear.
    EXPECT_EQ(logger->lines, std::vector<std::string>{"start 50"});
}

TEST_F(HealthWorld, RegenerationRunsStopAtTheMaximumAndLogBothEnds) {
    struct Case {
        const char* what;
        int current, max;
        float idle;
        float deltaTime;
        int frames;
        int healthAfter;
        std::vector<std::string> lines;
    };
    // In the first case 30 x 0.1 would add 3 points to 99, but health stops at 100. In the last, 1
    // point a frame takes 97 to 100 in three frames, and the two frames left over must not log
    // again.
    const Case cases[] = {
        {"30 a second in 0.1 s from max - 1 stops at max", 99, 100, 30, 0.1f, 1, 100, {"start 99", "finish 100"}},
        {"a full unit neither logs nor changes", 100, 100, 30, 0.1f, 3, 100, {}},
        {"a rate of 0 never logs", 10, 100, 0, 0.5f, 4, 10, {}},
        {"a negative rate never logs", 10, 100, -5, 0.5f, 4, 10, {}},
        {"a run over several frames logs once at each end", 97, 100, 10, 0.1f, 5, 100, {"start 97", "finish 100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The logger is shared by all cases, so earlier lines would spoil the comparison.
        logger->lines.clear();
        const Entity unit = Regenerating(c.current, c.max, c.idle);
        for (int frame = 0; frame < c.frames; ++frame) {
            Step(unit, c.deltaTime);
        }
        EXPECT_EQ(HealthOf(unit), c.healthAfter);
        EXPECT_EQ(logger->lines, c.lines);
        // No run may stay open, whether it reached the maximum or never began because the rate was
        // zero or negative.
        EXPECT_FALSE(world->GetStash<HealthRegenerationComponent>().Get(unit).isRegenInProgress);
        // A unit left in the world would go on regenerating and could write into the next case's
        // log.
        world->DisposeEntity(unit);
    }
}

TEST_F(HealthWorld, TheFractionCarriesIntoBattleAndThroughABlock) {
    const Entity unit = Regenerating(50, 100, 5, 1);
    Step(unit, 0.1f);  // 0.5 gathered at the idle rate
    world->GetStash<InBattleStateFlag>().Add(unit);
    world->GetStash<HealthRegenerationBlockFlag>().Add(unit);
    // Without the block, this half second at the battle rate of 1 would add the missing 0.5 and
    // raise health to 51. Staying at 50 shows that nothing was gathered, and the step after it
    // shows that the earlier 0.5 was kept.
    Step(unit, 0.5f);
    EXPECT_EQ(HealthOf(unit), 50);
    world->GetStash<HealthRegenerationBlockFlag>().Remove(unit);
    EXPECT_TRUE(Step(unit, 0.5f));  // 0.5 + 1 x 0.5 under the battle rate
    EXPECT_EQ(HealthOf(unit), 51);
}

TEST_F(HealthWorld, AFullUnitThatIsHurtStartsANewRunInThatFrame) {
    const Entity unit = Regenerating(99, 100, 10);
    Step(unit, 0.1f);
    ASSERT_EQ(HealthOf(unit), 100);
    world->GetStash<HealthComponent>().Get(unit).currentHealth = 80;  // damage earlier in the frame
    // This short step adds only 0.1 of a point. The start line must therefore come when
    // regeneration begins, not when the first whole point arrives, and it names the 80 left after
    // the damage.
    Step(unit, 0.01f);
    EXPECT_EQ(logger->lines, (std::vector<std::string>{"start 99", "finish 100", "start 80"}));
}

// Counts its disposals, so a test can tell a single release from none or from two.
class Hold final : public Kestrel::IDisposable {
public:
    void Dispose() override { ++disposed; }
    int disposed = 0;
};

TEST_F(HealthWorld, TemporaryInvincibilityCoversEveryControlledUnitUntilItsTimeIsReached) {
    const Entity player = world->CreateEntity();
    // The timer sits on the player entity, while the flag is expected on separate units marked as
    // controlled by the player.
    world->GetStash<Units::PlayerComponent>().Add(player);
    const Entity unit = world->CreateEntity();
    world->GetStash<Units::ControlledByPlayer>().Add(unit);
    const Entity stranger = world->CreateEntity();
    auto hold = std::make_shared<Hold>();
    // The test keeps its own share of the hold, so the count can still be read after the component
    // is gone.
    world->GetStash<TemporaryInvincibility>().Set(player, {2.5f, hold});
    auto& invincible = world->GetStash<InvincibleFlag>();

    Entity late;
    for (int frame = 1; frame <= 4; ++frame) {  // 2.0 s of 2.5
        // The unit matters only for the ignored result; the step advances the whole world.
        Step(unit, 0.5f);
        EXPECT_TRUE(invincible.Has(unit));
        if (frame == 2) {
            // Made after the step of frame 2, so frame 3 is the first one that can cover it. The
            // flag therefore has to be given out in every frame, not just when the invincibility
            // starts.
            late = world->CreateEntity();
            world->GetStash<Units::ControlledByPlayer>().Add(late);
        }
        if (frame >= 3) {
            EXPECT_TRUE(invincible.Has(late)) << "covered from its first frame";
        }
    }
    EXPECT_EQ(hold->disposed, 0);
    EXPECT_FALSE(invincible.Has(stranger));
    // The fifth step brings the time to exactly 2.5 s, and halves add up without rounding.
    // Protection ends when the time is reached, not one frame after it.
    Step(unit, 0.5f);
    EXPECT_FALSE(invincible.Has(unit));
    EXPECT_FALSE(invincible.Has(late));
    EXPECT_FALSE(world->GetStash<TemporaryInvincibility>().Has(player));
    // The hold is released together with the component, once.
    EXPECT_EQ(hold->disposed, 1);
}

TEST_F(HealthWorld, AppliedDamageShowsItsNumberAndItsHitEffectOnlyWhereTheUnitHasThem) {
    GameObject& anchorObject = GameObject::Create("Anchor");
    GameObject& effectTemplate = GameObject::Create("Hit");
    GameObject& head = GameObject::Create("Head");
    // Makes a unit with or without a canvas anchor and effect points, so each case can leave out
    // one of the two.
    auto damaged = [&](bool withCanvas, bool withEffects) {
        const Entity unit = scene.Unit(*world, world->CreateEntity());
        if (withCanvas) {
            // The view is null and only the anchor is set, so showing a number must get by with
            // the anchor alone.
            world->GetStash<Units::UnitCanvasComponent>().Set(unit, {nullptr, &anchorObject.GetTransform()});
        }
        if (withEffects) {
            Ecs::Common::EffectsComponent effects;
            // Only the head point is filled in, to match the point that the hit effect below asks
            // for.
            effects.settings.Edit().points.head = &head.GetTransform();
            world->GetStash<Ecs::Common::EffectsComponent>().Set(unit, std::move(effects));
        }
        return unit;
    };
    // The damage is an entity of its own that points at the unit, and the optional parts are
    // components added to it, so a missing option means a missing component.
    auto deal = [&](Entity unit, int dealt, bool withHitEffect, bool suppressed) {
        const Entity damage = world->CreateEntity();
        world->GetStash<Damage>().Set(damage, {unit, dealt});
        world->GetStash<InflictedDamage>().Set(damage, {dealt, 100});
        if (withHitEffect) {
            AttackerHitEffect effect;
            effect.hitVfx.point = Fx::PointType::Head;
            effect.hitVfx.vfx = &effectTemplate;
            world->GetStash<AttackerHitEffect>().Set(damage, effect);
        }
        if (suppressed) {
            // Set only in the suppressed case; the others go without the component, which must
            // leave the effect playing.
            world->GetStash<HitVisuals>().Set(damage, {true});
        }
        return damage;
    };
    struct Case {
        const char* what;
        bool canvas, effects, hitEffect, suppressed;
        int dealt;
        std::vector<std::string> numbers;
        std::size_t effectsPlayed;
    };
    // The number and the effect are decided separately: without a canvas the effect still plays,
    // and without effect points the number still shows. Damage of 0 prints as "0", without a minus
    // sign.
    const Case cases[] = {
        {"12 shows -12 and its effect", true, true, true, false, 12, {"-12"}, 1},
        {"0 shows 0", true, false, false, false, 0, {"0"}, 0},
        {"no canvas, no number", false, true, true, false, 5, {}, 1},
        {"a repeated splash effect is suppressed", true, true, true, true, 5, {"-5"}, 0},
        {"no effect point on the unit, no effect", true, false, true, false, 5, {"-5"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both recorders are emptied for each case, since they live as long as the fixture.
        messages->shown.clear();
        vfx->played.clear();
        const Entity unit = damaged(c.canvas, c.effects);
        const Entity damage = deal(unit, c.dealt, c.hitEffect, c.suppressed);
        Step(unit, 0.02f);
        std::vector<std::string> numbers;
        for (const auto& [text, at] : messages->shown) {
            numbers.push_back(text);
            EXPECT_EQ(at, &anchorObject.GetTransform());
        }
        EXPECT_EQ(numbers, c.numbers);
        // Stops the test on a mismatch, so the reads of the first entry below cannot run on an
        // empty list.
        ASSERT_EQ(vfx->played.size(), c.effectsPlayed);
        if (c.effectsPlayed == 1) {
            EXPECT_EQ(std::get<0>(vfx->played[0]), &effectTemplate);
            // The effect must be attached to the unit's own head transform, with a speed of 1 as
            // checked below.
            EXPECT_EQ(std::get<1>(vfx->played[0]), &head.GetTransform());
            EXPECT_EQ(std::get<2>(vfx->played[0]), 1.0f);
        }
        // Left alive, this damage could be shown again during the next case's step.
        world->DisposeEntity(damage);
    }
}

}  // namespace
}  // namespace Cobbleton::Combat
