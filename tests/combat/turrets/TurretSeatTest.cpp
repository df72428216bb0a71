/*
 * Plays a unit's whole stay in a turret through the seat, battle-state, timer and view systems:
 * entering the zone, preparing, jumping in, sitting, sharing health and battle, and jumping out or
 * dying. Turret builds the turret; after that the fields enter, leave and damage are requests that
 * scripted steps inside the frame take up once. Frame runs all phases, while Update and EndFrame
 * split it where a one-frame mark has to be read in between. Frames last 0.25 s by default, so a
 * jump of 0.5 s spans two of them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "buildings/repair/RepairComponents.h"
#include "combat/battle/BattleState.h"
#include "combat/battlestate/BattleStateSystems.h"
#include "combat/battle/HitComponents.h"
#include "combat/death/DeathComponents.h"
#include "combat/health/HealthComponent.h"
#include "combat/targeting/TargetingComponents.h"
#include "combat/turrets/TurretComponents.h"
#include "combat/turrets/TurretFlags.h"
#include "combat/turrets/TurretOperator.h"
#include "combat/turrets/TurretSeat.h"
#include "combat/turrets/seat/TurretSeatSystems.h"
#include "combat/turrets/seat/UnitTurretSystems.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Graphic.h"
#include "support/EngineHarness.h"
#include "units/animation/UnitAnimator.h"
#include "units/collision/CollisionComponents.h"
#include "units/stats/StatsComponents.h"
#include "world/CobbleWorld.h"
#include "world/ControlledByPlayer.h"
#include "world/WorldTestSupport.h"
#include "world/common/GameObjectActivationSystem.h"
#include "world/common/TransformComponent.h"
#include "world/common/UnitAgent.h"
#include "world/timers/TimerSystem.h"

namespace Cobbleton::Testing {
namespace {

using namespace Combat;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Vector3;

// The seat systems in the stage's order, the timers and the battle state before them; `enter`/`leave` put the entry zone
// into the operator's collision report of the next frame, and `hurt` damage lands on the manned turret
// just before the unit side copies it.
class TurretSeatTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = MakeWorld();
        view = std::make_shared<TurretOperatorViewSystem>();
        GroupBuilder builder(Ecs::SystemGroupIds::Stage);
        // The order is part of what is tested. Collisions come before the seat steps, so an entry
        // can start the preparation, or without one the jump, in its own frame. Damage lands ahead
        // of UnitTurretHealthSystem, so the operator's health follows in the same Update.
        builder.Update(std::make_shared<Ecs::Timers::TimerSystem>())
            .Update(std::make_shared<UpdateStep>(events, "collisions", [this](World& w) { Collide(w); }))
            .Update(std::make_shared<TurretOperatorBattleStateSystem>())
            .Update(std::make_shared<BattleStateSystem>())
            .Update(std::make_shared<TurretSeatTimerSystem>())
            .Update(std::make_shared<TurretSeatTrackSystem>())
            .Update(std::make_shared<TurretSeatPreparationSystem>())
            .Update(std::make_shared<TurretSeatSystem>())
            .Update(std::make_shared<TurretJoystickLockSystem>(nullptr))
            .Update(std::make_shared<TurretOperatorSystem>())
            .Update(std::make_shared<UpdateStep>(events, "hurt", [this](World& w) { Hurt(w); }))
            .Update(std::make_shared<UnitTurretOperatorSystem>())
            .Update(std::make_shared<UnitTurretHealthSystem>())
            .Update(std::make_shared<TurretSeatZoneSystem>())
            .Update(std::make_shared<TurretOperatorDeathSystem>())
            .Late(std::make_shared<TurretTransitionAnimationSystem>())
            .Late(view)
            .Cleanup(std::make_shared<Ecs::Common::GameObjectActivationSystem>())
            .Cleanup(std::make_shared<CleanupStep>(events, "cleanup", [](World& w) {
                // Drops the marks that Hurt and the level-up test set, so that a change of health
                // or stats is announced for one frame.
                w.GetStash<Units::UnitStatsUpdatedFrame>().RemoveAll();
                w.GetStash<HealthChangedFrame>().RemoveAll();
            }));
        cobble = std::make_unique<Ecs::CobbleWorld>(world);
        cobble->PushSystems(builder.Build());
        RunFrame(*world, 0);

        unitObject = &GameObject::Create("Unit");
        unit = world->CreateEntity();
        world->GetStash<TurretOperator>().Set(unit, {});
        world->GetStash<Ecs::Common::TransformComponent>().Set(unit, {&unitObject->GetTransform()});
        world->GetStash<Units::CollisionUpdateFrame>().Set(unit, Units::CollisionUpdateFrame::Create());
        world->GetStash<Ecs::Common::UnitAgent>().Set(unit, {});
        world->GetStash<Units::UnitAnimator>().Set(unit, {});
        // The maximum comes first, then the current value.
        world->GetStash<HealthComponent>().Set(unit, HealthComponent{20, 20});
        world->GetStash<Units::ControlledByPlayer>().Set(unit, {});
        world->Commit();
    }
    void TearDown() override { world->Dispose(); }

    struct Seat {
        float preparationTime = 1;
        float jumpLength = 0.5f;
    };

    // A repaired turret at the origin: entry zone at (2, 0, 0), seat point at (0, 1, 0), landing at (-2, 0, 0).
    Entity Turret(const Seat& settings) {
        // The zone is off while its provider is added and goes on once it is placed; zoneEntity is
        // read after that. Collide reports zoneEntity, so a test has to call Turret before it sets
        // enter.
        zone = &GameObject::Create("EntryZone");
        zone->SetActive(false);
        zone->GetTransform().SetPosition({2, 0, 0});
        auto& provider = zone->AddComponent<Units::CollisionTargetProvider>();
        zone->SetActive(true);
        auto& seatPoint = GameObject::Create("Seat").GetTransform();
        seatPoint.SetPosition({0, 1, 0});
        landing = &GameObject::Create("Landing");
        landing->GetTransform().SetPosition({-2, 0, 0});
        fill = &GameObject::Create("Fill").AddComponent<Kestrel::Engine::Image>();
        Ecs::Common::CurvedAnimation jump;
        jump.length = settings.jumpLength;
        jump.xzCurve = Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, 1);
        // The height curve is flat at 0, so a jump adds no arc and the expected positions are
        // plain midpoints.
        jump.yCurve = Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, 0);
        const Entity turret = world->CreateEntity();
        world->GetStash<TurretComponent>().Set(turret, TurretComponent{"TURRET_1", {}});
        world->GetStash<TurretSeat>().Set(turret, TurretSeat{&provider, landing, &seatPoint, fill,
                                                             settings.preparationTime, jump, jump});
        zoneEntity = provider.GetEntity();
        world->Commit();
        return turret;
    }

    // Rewrites the operator's collision report. Both lists are emptied first, so an entry is
    // reported in one frame and not repeated while the unit stays in the zone. The flags reset
    // themselves once used. A dead unit is skipped before its component is fetched, and the flags
    // then stay set.
    void Collide(World& w) {
        if (!unit.IsAlive()) {
            return;
        }
        auto& frame = w.GetStash<Units::CollisionUpdateFrame>().Get(unit);
        frame.collisionEnter->clear();
        frame.collisionExit->clear();
        if (enter) {
            frame.collisionEnter->push_back(zoneEntity);
            enter = false;
        }
        if (leave) {
            frame.collisionExit->push_back(zoneEntity);
            leave = false;
        }
    }
    // Takes the pending damage off the turret's own copy of the health and marks the change.
    // Without a live manned turret the damage stays pending; with a live one that has no health it
    // is dropped, since the reset at the end runs either way.
    void Hurt(World& w) {
        if (damage <= 0 || !manned.IsAlive()) {
            return;
        }
        auto* health = w.GetStash<HealthComponent>().TryGet(manned);
        if (health != nullptr) {
            health->currentHealth -= damage;
            w.GetStash<HealthChangedFrame>().TryAdd(manned);
        }
        damage = 0;
    }

    template <class T>
    bool Has(Entity entity) {
        return world->GetStash<T>().Has(entity);
    }
    // Stops ahead of the late and cleanup phases, where one-frame marks can still be read.
    // EndFrame has to follow, or the next Update would start with the old marks.
    void Update(float deltaTime = 0.25f) {
        world->FixedUpdate(deltaTime);
        world->Update(deltaTime);
    }
    void EndFrame(float deltaTime = 0.25f) {
        world->LateUpdate(deltaTime);
        world->CleanupUpdate(deltaTime);
    }
    void Frame(float deltaTime = 0.25f) {
        Update(deltaTime);
        EndFrame(deltaTime);
    }
    // Frames until the operator sits (or `limit` frames).
    int FramesUntilSeated(Entity turret, int limit = 20) {
        // Counts from 1 and looks after a complete frame, which works because TurretHasOperator
        // lasts beyond the frame that sets it. The result -1 means that the limit ran out, so
        // callers that just need the operator seated check for a value above 0.
        for (int frame = 1; frame <= limit; ++frame) {
            Frame();
            if (Has<TurretHasOperator>(turret)) {
                return frame;
            }
        }
        return -1;
    }

    // Declared first and so destroyed last: the world and the systems go while the engine still
    // exists.
    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<World> world;
    std::unique_ptr<Ecs::CobbleWorld> cobble;
    std::shared_ptr<TurretOperatorViewSystem> view;
    Events events;
    // manned stays null until a test sets it, which keeps Hurt idle.
    Entity unit, zoneEntity, manned;
    GameObject* unitObject = nullptr;
    GameObject* zone = nullptr;
    GameObject* landing = nullptr;
    Kestrel::Engine::Image* fill = nullptr;
    bool enter = false;
    bool leave = false;
    int damage = 0;
};

TEST_F(TurretSeatTest, StandingInTheZoneForThePreparationJumpsInThenSitsWithTheZoneOff) {
    const Entity turret = Turret({1.0f, 0.5f});
    ASSERT_FALSE(zoneEntity.IsNull());
    // A preparation of 1 s at 0.25 s a frame: the fill reads 0.25 after frame 1 and 0.75 after
    // frame 3, frame 4 starts the jump, and the jump's 0.5 s end in frame 6 with the operator
    // seated.
    enter = true;
    Update();
    EXPECT_TRUE(Has<StartTrackTurretSeatFrame>(unit));
    EXPECT_EQ(world->GetStash<TurretOperator>().Get(unit).seat, turret);
    EndFrame();
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.25f) << "the fill counts from the preparation's first frame";

    Frame();
    Frame();
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.75f);
    Update();
    EXPECT_TRUE(Has<StartGetIntoTurretFrame>(unit)) << "1 s of preparation ends in the fourth frame";
    EXPECT_TRUE(Has<OperatorInTurretFlag>(unit));
    EXPECT_TRUE(Has<InvincibleFlag>(unit));
    EXPECT_TRUE(Has<InvincibleFlag>(turret));
    EXPECT_TRUE(Has<Units::ControlledByPlayer>(turret));
    EXPECT_TRUE(Has<IgnorableTargetFlag>(unit));
    EXPECT_EQ(world->GetStash<HealthComponent>().Get(turret).currentHealth, 20) << "the turret takes the unit's health";
    EndFrame();
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0);
    EXPECT_FALSE(zone->ActiveSelf());
    ASSERT_EQ(world->GetEvent<TurretSeatEvent>().Published().size(), 0u) << "the seat event comes next frame";

    Update();
    EXPECT_EQ(world->GetEvent<TurretSeatEvent>().Published().size(), 1u);
    EXPECT_FALSE(Has<TurretHasOperator>(turret)) << "the jump of 0.5 s is under way";
    EndFrame();
    Update();
    EXPECT_TRUE(Has<PlayerTurretUsageFinishedFrame>(unit));
    EXPECT_TRUE(Has<TurretHasOperator>(turret));
    EXPECT_FALSE(Has<InvincibleFlag>(unit));
    EXPECT_FALSE(Has<InvincibleFlag>(turret));
    EndFrame();
    EXPECT_EQ(unitObject->GetTransform().Parent(), world->GetStash<TurretSeat>().Get(turret).seatPoint.Get());
}

TEST_F(TurretSeatTest, SeatCasesFrameByFrame) {
    struct Case {
        std::string name;
        float preparationTime;
        bool broken;
        bool leaveEarly;
        int seatedAt;  // frames from the entry, -1: never
    };
    const std::vector<Case> cases = {
        {"no preparation jumps in the entry frame (seated after the 0.5 s jump)", 0, false, false, 3},
        {"a preparation of 0.5 s ends in the second frame", 0.5f, false, false, 4},
        {"a broken turret is never matched", 0, true, false, -1},
        {"leaving the zone stops the preparation", 1, false, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts over with a new world, as an operator still seated from the last case would spoil
        // the count.
        TearDown();
        SetUp();
        const Entity turret = Turret({c.preparationTime, 0.5f});
        if (c.broken) {
            world->GetStash<Buildings::BrokenObjectComponent>().Set(turret, {});
            world->Commit();
        }
        enter = true;
        Frame();
        if (c.leaveEarly) {
            leave = true;
            Frame();
            EXPECT_FALSE(Has<PreparationProgress>(unit));
            EXPECT_TRUE(world->GetStash<TurretOperator>().Get(unit).seat.IsNull());
            EXPECT_FLOAT_EQ(fill->FillAmount(), 0);
        }
        // One frame, the entry, has run before the count, hence the + 1 below: without preparation
        // the count is 2 and the seat comes in frame 3. The case that leaves early has run two,
        // which does not matter because it expects -1. Eight more frames go well past the latest
        // expected seat, frame 4.
        const int seated = FramesUntilSeated(turret, 8);
        EXPECT_EQ(seated < 0 ? -1 : seated + 1, c.seatedAt);
    }
}

TEST_F(TurretSeatTest, AnOperatorBlockedWhenReadyKeepsTheFlagAndJumpsOnceUnblocked) {
    const Entity turret = Turret({0.5f, 0.5f});
    enter = true;
    Frame();
    // The block goes on between the two frames of the 0.5 s preparation, so it is in place when
    // the preparation ends in the second.
    world->GetStash<GetIntoTurretBlockFlag>().Set(unit, {});
    world->Commit();
    Frame();
    EXPECT_TRUE(Has<ShouldGetIntoTurretFlag>(unit));
    leave = true;
    Frame();
    EXPECT_TRUE(Has<ShouldGetIntoTurretFlag>(unit)) << "leaving the zone no longer cancels it";
    EXPECT_FALSE(Has<OperatorInTurretFlag>(unit));
    // The last fill drawn was 0.25 s out of 0.5 s, that is 0.5; the frame that completes the
    // preparation neither raises it to 1 nor resets it.
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.5f) << "the fill stays where the preparation left it";
    world->GetStash<GetIntoTurretBlockFlag>().Remove(unit);
    world->Commit();
    Update();
    EXPECT_TRUE(Has<StartGetIntoTurretFrame>(unit));
    EndFrame();
    EXPECT_EQ(FramesUntilSeated(turret), 2);
}

TEST_F(TurretSeatTest, GettingOutJumpsToTheLandingPointAndAButtonPressDuringTheJumpChangesNothing) {
    const Entity turret = Turret({0, 0.5f});
    enter = true;
    ASSERT_GT(FramesUntilSeated(turret), 0);

    view->GetOut();
    Update();
    EXPECT_TRUE(Has<StartGetOutFromTurretFrame>(unit));
    EXPECT_FALSE(Has<TurretHasOperator>(turret));
    EXPECT_FALSE(Has<Units::ControlledByPlayer>(turret));
    EXPECT_FALSE(Has<HealthComponent>(turret)) << "the turret's copies go at the jump out";
    EXPECT_TRUE(Has<InvincibleFlag>(unit));
    EndFrame();
    EXPECT_EQ(unitObject->GetTransform().Parent(), nullptr);

    // The second press falls in the middle of the jump. It must not start the jump again, or the
    // landing would come later than two frames after the first press.
    view->GetOut();
    Update();
    EXPECT_FALSE(Has<StartGetOutFromTurretFrame>(unit)) << "already leaving";
    EndFrame();
    // Read after 0.25 s of the 0.5 s jump and compared at the end. The jump in left the unit at y
    // 0.5, so halfway down to 0 is 0.25; x runs from 0 to -2 and passes -1.
    const Vector3 half = unitObject->GetTransform().Position();
    Update();
    EXPECT_TRUE(Has<PlayerTurretUsageFinishedFrame>(unit));
    EXPECT_FALSE(Has<ShouldGetOutOfTurretFlag>(unit));
    EXPECT_FALSE(Has<InvincibleFlag>(unit));
    EXPECT_TRUE(world->GetStash<TurretOperator>().Get(unit).seat.IsNull());
    EndFrame();
    EXPECT_TRUE(zone->ActiveSelf()) << "the entry zone is back";
    EXPECT_NEAR(half.x, -1, 1e-4) << "halfway along the straight curve from the seat to the landing point";
    EXPECT_NEAR(half.y, 0.25f, 1e-4) << "from where the jump in left the unit, halfway up the seat";
}

TEST_F(TurretSeatTest, AJumpWithoutLengthTakesItsEndPose) {
    // With a length of 0, elapsed time divided by length can come to 0 / 0, a NaN that would
    // spread into the position; hence the check for NaN besides the one for the seat's height.
    const Entity turret = Turret({0, 0});
    enter = true;
    Update();
    ASSERT_TRUE(Has<StartGetIntoTurretFrame>(unit));
    EndFrame();
    const Vector3 at = unitObject->GetTransform().Position();
    EXPECT_FALSE(std::isnan(at.x));
    EXPECT_NEAR(at.y, 1, 1e-4) << "at the seat point";
    Frame();
    EXPECT_TRUE(Has<TurretHasOperator>(turret));
}

TEST_F(TurretSeatTest, TheMannedTurretSharesTheOperatorsHealthBothWays) {
    const Entity turret = Turret({0, 0.5f});
    enter = true;
    ASSERT_GT(FramesUntilSeated(turret), 0);
    manned = turret;

    // 20 - 6 = 14: Hurt changes the turret's copy, and the unit side carries it over in the same
    // Update.
    damage = 6;
    Update();
    EXPECT_EQ(world->GetStash<HealthComponent>().Get(unit).currentHealth, 14) << "damage to the turret, that frame";
    EndFrame();

    // The other direction: the operator's new maximum and current health go to the turret in the
    // frame that carries the stats mark.
    world->GetStash<HealthComponent>().Set(unit, HealthComponent{30, 24});
    world->GetStash<Units::UnitStatsUpdatedFrame>().Set(unit, {});
    world->Commit();
    Update();
    EXPECT_EQ(world->GetStash<HealthComponent>().Get(turret).maxHealth, 30) << "a level-up raises the turret";
    EXPECT_EQ(world->GetStash<HealthComponent>().Get(turret).currentHealth, 24);
    EndFrame();
}

// The operator's battle follows the manned turret's, also when the turret took its target during
// the jump in (it is the player's from the jump's start), before it had an operator to hand it to.
TEST_F(TurretSeatTest, TheOperatorLeavesItsBattleAtTheJumpAndJoinsTheMannedTurretsBattle) {
    const Entity turret = Turret({0, 0.5f});
    world->GetStash<InBattleStateFlag>().Set(unit, {});
    world->Commit();
    enter = true;
    Update();
    ASSERT_TRUE(Has<StartGetIntoTurretFrame>(unit));
    EXPECT_FALSE(Has<InBattleStateFlag>(unit)) << "it leaves its battle at once";
    EXPECT_FALSE(Has<ShouldExitBattleState>(unit)) << "and no request is left to undo its next entry";
    EndFrame();
    world->GetStash<InBattleStateFlag>().Set(turret, {});
    world->Commit();
    ASSERT_GT(FramesUntilSeated(turret), 0);
    // The battle-state steps run ahead of the seat steps, so the frame that seats the operator is
    // already past them and the joining is looked for one Update later.
    Update();
    EXPECT_TRUE(Has<InBattleStateFlag>(unit)) << "seated, it joins the turret's battle";
    EXPECT_TRUE(Has<EnterBattleStateFrame>(unit));
    EndFrame();
    Frame();
    EXPECT_TRUE(Has<InBattleStateFlag>(unit));

    world->GetStash<ShouldExitBattleState>().Set(turret, {});
    world->Commit();
    Update();
    EXPECT_FALSE(Has<InBattleStateFlag>(turret));
    EXPECT_FALSE(Has<InBattleStateFlag>(unit)) << "the turret's exit takes the operator out";
    EndFrame();
    Frame();
    EXPECT_FALSE(Has<InBattleStateFlag>(unit));
}

TEST_F(TurretSeatTest, AKilledTurretPutsItsOperatorOutWhoDiesAtTheJumpsEndAndTheNextOperatorLives) {
    const Entity turret = Turret({0, 0.5f});
    enter = true;
    ASSERT_GT(FramesUntilSeated(turret), 0);

    // Both marks have to reach the operator, the death with its source and the hit with its model,
    // so the same id is put into both and looked up again on the unit.
    world->GetStash<ShouldDieFlag>().Set(turret, ShouldDieFlag{"ENM_GOBLIN", HitSourceType::Default});
    world->GetStash<EnemyHit>().Set(turret, EnemyHit{"ENM_GOBLIN"});
    world->Commit();
    Frame();
    EXPECT_TRUE(Has<ShouldGetOutOfTurretFlag>(unit));
    EXPECT_FALSE(Has<ShouldDieFlag>(unit)) << "not during the jump";
    // The jump out needs a couple of frames. The bound keeps a death that does not come from
    // looping for ever, and the ASSERT below then reports it.
    for (int frame = 0; frame < 4 && !Has<ShouldDieFlag>(unit); ++frame) {
        Frame();
    }
    ASSERT_TRUE(Has<ShouldDieFlag>(unit));
    EXPECT_EQ(world->GetStash<ShouldDieFlag>().Get(unit).sourceId, "ENM_GOBLIN");
    EXPECT_EQ(world->GetStash<EnemyHit>().Get(unit).modelId, "ENM_GOBLIN");
    EXPECT_FALSE(Has<ShouldDieFlag>(turret)) << "the mark is handed over";
    EXPECT_FALSE(Has<EnemyHit>(turret));

    // A next stay ends as usual.
    world->GetStash<ShouldDieFlag>().Remove(unit);
    world->GetStash<EnemyHit>().Remove(unit);
    world->Commit();
    enter = true;
    ASSERT_GT(FramesUntilSeated(turret), 0);
    Frame();
    Frame();
    EXPECT_TRUE(Has<TurretHasOperator>(turret)) << "the next operator stays seated";
    EXPECT_FALSE(Has<ShouldGetOutOfTurretFlag>(unit));
}

}  // namespace
}  // namespace Cobbleton::Testing
