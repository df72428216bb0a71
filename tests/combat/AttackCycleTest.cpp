/*
 * Steps attack cycles through an ECS world with chosen frame times and checks when they start,
 * strike, break and end. A cycle's progress grows by speed times frame time, the hit falls at the
 * timing's pointer, and the cycle ends at 1. The fixture runs the attack systems in order with a
 * probe behind them, which copies the current unit's state into last; Step returns that copy.
 * Tests change components between steps, so each change is met by the next frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/attack/AttackComponent.h"
#include "combat/attack/AttackProcess.h"
#include "combat/attack/AttackSystems.h"
#include "combat/telegraphs/AttackFillDrawers.h"
#include "combat/telegraphs/TelegraphComponents.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "units/movement/MovementComponents.h"
#include "units/stats/StatsComponents.h"
#include "world/WorldTestSupport.h"
#include "world/common/PhysicsComponent.h"
#include "platform/engine/objects/GameObject.h"
#include "world/common/TransformComponent.h"
#include "world/common/animations/AnimatorClipTimings.h"

namespace Cobbleton::Combat {
namespace {

using Ecs::Common::Animations::AnimatorClipTimings;
using Kestrel::Ecs::Entity;

// What one frame showed of a unit's attack.
struct Frame {
    // These first three mirror markers that live for one frame, while running mirrors the
    // AttackProcess component, which stays until its cycle ends.
    bool started = false;
    bool struck = false;
    bool broke = false;
    bool running = false;
};

class AttackCycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = Testing::MakeWorld();
        auto group = world->CreateSystemsGroup();
        // Order matters: preparation can start a cycle that the process system advances in the
        // same frame, which is how one long step can start, strike and end together. The ranged
        // system sits between them and can break a cycle before it advances to its hit.
        group->AddSystem(std::make_shared<AttackPreparationSystem>());
        group->AddSystem(std::make_shared<RangedAttackProcessSystem>());
        group->AddSystem(std::make_shared<AttackProcessSystem>());
        // Reads the one-frame markers before the cleanup takes them.
        group->AddSystem(
            std::make_shared<Testing::UpdateStep>(events, "probe", [this](Kestrel::Ecs::World& w) {
                // The probe looks up the fixture's unit each frame, so it follows whichever one
                // MakeUnit created last.
                last.started = w.GetStash<StartAttackFrame>().Has(unit);
                last.struck = w.GetStash<DoAttackFrame>().Has(unit);
                last.broke = w.GetStash<BreakAttackFrame>().Has(unit);
                last.running = w.GetStash<AttackProcess>().Has(unit);
            }));
        world->AddSystemsGroup(0, group);
        Testing::RunFrame(*world);
    }
    void TearDown() override { world->Dispose(); }

    // The pointer is the fraction of the cycle at which the hit lands: 0.5 is the middle. The new
    // unit replaces the watched one without disposing it, so loops over cases dispose their own.
    Entity MakeUnit(float speed, float pointer) {
        unit = world->CreateEntity();
        world->GetStash<AttackComponent>().Set(unit, {1, speed, 0, 0});
        AnimatorClipTimings timings;
        timings.baseTimings["attack"] = {"attack", 1, pointer};
        world->GetStash<AnimatorClipTimings>().Set(unit, std::move(timings));
        return unit;
    }
    Frame Step(float deltaTime) {
        // Cleared first, so nothing from the frame before can pass for this one.
        last = {};
        Testing::RunFrame(*world, deltaTime);
        return last;
    }
    // Counts frames with a strike, so two strikes within one frame would count as one.
    int StrikesIn(int frames, float deltaTime) {
        int strikes = 0;
        for (int i = 0; i < frames; ++i) {
            strikes += Step(deltaTime).struck ? 1 : 0;
        }
        return strikes;
    }

    std::shared_ptr<Kestrel::Ecs::World> world;
    Testing::Events events;
    Entity unit;
    Frame last;
};

TEST_F(AttackCycleTest, StrikesOncePerCompletedCycle) {
    struct Case {
        const char* what;
        float speed, pointer, deltaTime;
        int frames, strikes;
    };
    // At speed 1 and 0.5 s frames a cycle takes two frames and strikes in one of them, so eight
    // frames give 4. At speed 2 and 0.25 s it also ends after two, before a pointer of 1.5 is
    // reached. A 1.5 s step completes a whole cycle, but time left over does not start another in
    // that frame, so four frames give 4.
    const Case cases[] = {
        {"half a cycle per frame, hit at the middle", 1, 0.5f, 0.5f, 8, 4},
        {"speed 0 never advances", 0, 0.5f, 0.5f, 10, 0},
        {"a pointer above 1 never strikes", 2, 1.5f, 0.25f, 12, 0},
        {"a pointer of exactly 1 strikes as the cycle ends", 1, 1.0f, 0.5f, 6, 3},
        {"a step past both strikes once, the next cycle starts the next frame", 1, 0.5f, 1.5f, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeUnit(c.speed, c.pointer);
        EXPECT_EQ(StrikesIn(c.frames, c.deltaTime), c.strikes);
        world->DisposeEntity(unit);
    }
}

TEST_F(AttackCycleTest, NoCycleRunsWithoutSpeedSoNoneCanHang) {
    MakeUnit(0, 0.5f);
    for (int i = 0; i < 5; ++i) {
        const Frame frame = Step(0.5f);
        EXPECT_FALSE(frame.started || frame.running || frame.struck) << "frame " << i;
    }

    world->GetStash<AttackComponent>().Get(unit).speed = 1;
    world->GetStash<Units::UnitStatsComponent>().Add(unit);
    EXPECT_TRUE(Step(0.1f).started);
    // The bonus is a fraction added to 1, so -1 brings the speed to 1 * (1 - 1) = 0.
    world->GetStash<Units::UnitStatsComponent>().Get(unit).modifiedStats.attackSpeedPercentage = -1;
    // This marker tells a running cycle that its stats changed; the new value is meant to take
    // effect in the very next step.
    world->GetStash<Units::UnitStatsUpdatedFrame>().Add(unit);
    const Frame stalled = Step(0.1f);
    EXPECT_TRUE(stalled.broke) << "a running cycle whose speed fell to 0 ends";
    EXPECT_FALSE(stalled.running);
}

TEST_F(AttackCycleTest, AStepPastBothStrikesAndEndsInOneFrame) {
    MakeUnit(1, 0.5f);
    // Progress goes from 0 to 1.5, past the hit at 0.5 and the end at 1 in a single update.
    const Frame first = Step(1.5f);
    EXPECT_TRUE(first.started && first.struck);
    EXPECT_FALSE(first.running);
    // No cooldown may remain, or the next step could not start a new cycle.
    EXPECT_FALSE(world->GetStash<AttackCooldownFlag>().Has(unit));
    EXPECT_TRUE(Step(0.1f).started);
}

TEST_F(AttackCycleTest, ABlockBreaksACycleOnlyBeforeItsHitMoment) {
    MakeUnit(1, 0.5f);
    // Progress is 0.25, short of the hit at 0.5. The next step would reach it exactly, so the
    // block must act before the strike.
    Step(0.25f);
    world->GetStash<AttackBlockFlag>().Add(unit);
    EXPECT_TRUE(Step(0.25f).broke);
    EXPECT_EQ(StrikesIn(5, 0.25f), 0) << "a blocked unit starts nothing";

    world->GetStash<AttackBlockFlag>().Remove(unit);
    Step(0.25f);
    // The new cycle reaches 0.5 and strikes. A block added now comes after the hit, and the next
    // step takes progress to 0.75, still short of the end.
    ASSERT_TRUE(Step(0.25f).struck);
    world->GetStash<AttackBlockFlag>().Add(unit);
    const Frame after = Step(0.25f);
    EXPECT_FALSE(after.broke) << "a cycle past its hit moment runs to its end";
    EXPECT_TRUE(after.running);
}

TEST_F(AttackCycleTest, ARangedUnitMovingBeforeItsHitMomentBreaksAndStaysBlocked) {
    struct Case {
        const char* what;
        int framesBeforeMoving;
        bool lucky;
        bool breaks;
    };
    // Steps of 0.2 put the hit at 0.5 between the second and third frame. After one frame progress
    // is 0.2 and moving breaks the cycle; after three it is 0.6 and the hit is done. The lucky
    // cycle is also at 0.2 yet goes on.
    const Case cases[] = {
        {"moving before the hit moment", 1, false, true},
        {"moving after the hit moment", 3, false, false},
        {"a lucky cycle", 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeUnit(1, 0.5f);
        world->GetStash<HasRangeWeaponFlag>().Add(unit);
        world->GetStash<Units::MovementComponent>().Add(unit);
        if (c.lucky) {
            world->GetStash<LuckyAttackFlag>().Add(unit);
        }
        for (int i = 0; i < c.framesBeforeMoving; ++i) {
            Step(0.2f);
        }
        world->GetStash<Units::MovementComponent>().Get(unit).isMoving = true;
        EXPECT_EQ(Step(0.2f).broke, c.breaks);
        // The block outlasts the frame of the break, and it appears only when the cycle was
        // broken.
        EXPECT_EQ(world->GetStash<AttackBlockFlag>().Has(unit), c.breaks);
        world->DisposeEntity(unit);
    }
}

TEST_F(AttackCycleTest, AStatsChangeMidCycleAppliesThatFrame) {
    // A late pointer keeps the cycle running through both steps, so its process can still be read
    // at 0.75.
    MakeUnit(1, 0.9f);
    world->GetStash<Units::UnitStatsComponent>().Add(unit);
    Step(0.25f);
    world->GetStash<Units::UnitStatsComponent>().Get(unit).modifiedStats.attackSpeedPercentage = 1;
    world->GetStash<Units::UnitStatsUpdatedFrame>().Add(unit);
    Step(0.25f);
    const AttackProcess& process = world->GetStash<AttackProcess>().Get(unit);
    EXPECT_FLOAT_EQ(process.speed, 2);
    // The first step adds 1 * 0.25 and the second, already at doubled speed, 2 * 0.25, which makes
    // 0.75. If the change came a frame late, this would be 0.5.
    EXPECT_FLOAT_EQ(process.time01, 0.75f);
}

TEST_F(AttackCycleTest, TheSpeedBonusIsAFraction) {
    MakeUnit(2, 0.5f);
    // Present before the cycle starts, so no update marker is needed: 2 * (1 + 0.25) = 2.5.
    world->GetStash<Units::UnitStatsComponent>().Add(unit).modifiedStats.attackSpeedPercentage = 0.25f;
    Step(0.1f);
    EXPECT_FLOAT_EQ(world->GetStash<AttackProcess>().Get(unit).speed, 2.5f);
}

TEST_F(AttackCycleTest, AMissingTimingStartsNoCycleAndBreaksARunningOneWithOneError) {
    Kestrel::Testing::LogCapture log;
    MakeUnit(1, 0.5f);
    AnimatorClipTimings& timings = world->GetStash<AnimatorClipTimings>().Get(unit);
    timings.baseTimings.clear();
    // With the base timings empty, the override alone has to be enough to start a cycle.
    timings.overrideTimings["attack"] = {"attack", 1, 0.5f};
    Step(0.1f);
    // Now neither table holds the key, so the running cycle can no longer tell when to strike.
    timings.overrideTimings.clear();
    EXPECT_TRUE(Step(0.1f).broke) << "the override went away mid-cycle";
    EXPECT_EQ(StrikesIn(5, 0.1f), 0);
    int errors = 0;
    for (const auto& entry : log.Entries()) {
        errors += entry.message == "Нет тайминга с ключом attack" ? 1 : 0;
    }
    // The timing is missing for six frames, the breaking one and the five after it, yet the error
    // may be logged only once.
    EXPECT_EQ(errors, 1);
}

// A telegraphed unit's cycle wants its telegraph at the start: the reach from the body's edge,
// the spread and the unit's pose then.
TEST_F(AttackCycleTest, ATelegraphedCycleAsksForItsTelegraphAtItsStart) {
    // The unit needs a scene object for its pose, and the engine has to exist before one is
    // created.
    Kestrel::Testing::EngineHarness engine;
    auto drawer = std::make_shared<SpriteAttackFillDrawer>();
    MakeUnit(1, 0.5f);
    world->GetStash<AttackComponent>().Get(unit) = {2, 1, 30, 5};
    Kestrel::Engine::GameObject& object = Kestrel::Engine::GameObject::Create("Unit");
    object.GetTransform().SetPosition({1, 0, 2});
    world->GetStash<Ecs::Common::TransformComponent>().Set(unit, {&object.GetTransform()});
    world->GetStash<Ecs::Common::PhysicsComponent>().Set(unit, {{}, 1, 0.5f});
    world->GetStash<ShowAttackFillDrawer>().Set(unit, {drawer});
    ASSERT_TRUE(Step(0.1f).started);
    const AttackFillVisual* visual = world->GetStash<AttackFillVisual>().TryGet(unit);
    ASSERT_NE(visual, nullptr);
    EXPECT_EQ(visual->drawerTemplate, drawer);
    // The reach of 2 plus the body's 0.5 gives 2.5.
    EXPECT_FLOAT_EQ(visual->maxValue, 2.5f);
    EXPECT_FLOAT_EQ(visual->spreadRadius, 30);
    EXPECT_EQ(visual->position, (Kestrel::Engine::Vector3{1, 0, 2}));
    // The object was moved but not rotated, so its forward is still +Z.
    EXPECT_EQ(visual->forward, (Kestrel::Engine::Vector3{0, 0, 1}));

    // Kept out of the fixture's unit. It gets the same timings, so the lack of a drawer is what
    // must keep it without a telegraph.
    const Entity plain = world->CreateEntity();
    world->GetStash<AttackComponent>().Set(plain, {1, 1, 0, 0});
    world->GetStash<AnimatorClipTimings>().Set(plain, world->GetStash<AnimatorClipTimings>().Get(unit));
    Step(0.1f);
    EXPECT_FALSE(world->GetStash<AttackFillVisual>().Has(plain)) << "no telegraph without ShowAttackFillDrawer";
}

}  // namespace
}  // namespace Cobbleton::Combat
