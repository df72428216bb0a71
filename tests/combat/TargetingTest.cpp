/*
 * Checks how units pick, keep and drop targets, how they turn toward them, and how that moves them
 * in and out of battle. No physics is involved: Enemy adds each hostile unit to a list, and Frame
 * hands that list to the player's detector before it runs the world. A test places or moves units,
 * runs a frame and reads the components left behind. Targets are recorded on both sides, as the
 * unit's current target and as the target's chasers. The last test exercises the enemy counter
 * alone, without a world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CombatTestSupport.h"
#include "combat/attack/AttackComponent.h"
#include "combat/battle/BattleState.h"
#include "combat/battlestate/BattleStateSystems.h"
#include "combat/components/DamageComponents.h"
#include "combat/death/DeathComponents.h"
#include "combat/health/IsDeadFlag.h"
#include "combat/targeting/LookAtTargetFlag.h"
#include "combat/targeting/TargetingSystems.h"
#include "units/collision/CollisionComponents.h"
#include "units/movement/MovementComponents.h"
#include "world/ControlledByPlayer.h"
#include "world/common/PhysicsComponent.h"

namespace Cobbleton::Combat {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::Vector3;

// The player's unit at the origin with reach 2, and hostile units placed in its detector.
class TargetingWorld : public ::testing::Test {
protected:
    void SetUp() override {
        world = Cobbleton::Testing::MakeWorld();
        auto group = world->CreateSystemsGroup();
        group->AddSystem(std::make_shared<TargetAssignSystem>());
        group->AddSystem(std::make_shared<TargetingSystem>());
        group->AddSystem(std::make_shared<BattleStateTrackSystem>());
        group->AddSystem(std::make_shared<BattleStateSystem>());
        group->AddSystem(std::make_shared<PlayerBattleStateTrackSystem>());
        world->AddSystemsGroup(0, group);
        Cobbleton::Testing::RunFrame(*world);
        playerTeam = world->CreateEntity();
        enemyTeam = world->CreateEntity();
        player = scene.Unit(*world, playerTeam);
        world->GetStash<Units::ControlledByPlayer>().Add(player);
        world->GetStash<TargetComponent>().Add(player);
        world->GetStash<AttackComponent>().Set(player, {2, 1, 90, 10});
        world->GetStash<Ecs::Common::PhysicsComponent>().Set(player, {nullptr, 1, 0.5f});
        auto frame = Units::CollisionUpdateFrame::Create();
        world->GetStash<Units::CollisionUpdateFrame>().Set(player, std::move(frame));
    }
    void TearDown() override { world->Dispose(); }

    // radius 0.5 each: bounds 1; aggression 4, interest 8 -> squared limits 25 and 81.
    Entity Enemy(Vector3 position, bool seeker = true) {
        const Entity enemy = scene.Unit(*world, enemyTeam, position);
        world->GetStash<Ecs::Common::PhysicsComponent>().Set(enemy, {nullptr, 1, 0.5f});
        // Without these components a unit can be targeted but seeks nothing. TargetOf is not for
        // such a unit, as it has no TargetComponent.
        if (seeker) {
            world->GetStash<TargetComponent>().Add(enemy);
            world->GetStash<TargetSeeker>().Set(enemy, {4, 8, 3});
            world->GetStash<AttackComponent>().Set(enemy, {1, 1, 90, 5});
        }
        // Creation order becomes the order in the detector list, which decides between targets at
        // equal distance.
        detected.push_back(enemy);
        return enemy;
    }
    void Frame(float deltaTime = 0.02f) {
        // The whole list is handed over anew each frame, whatever the distances. A unit moved far
        // away is therefore still reported, and only the range rules can drop it.
        world->GetStash<Units::CollisionUpdateFrame>().Get(player).SetCollisions(detected);
        Cobbleton::Testing::RunFrame(*world, deltaTime);
    }
    TargetComponent& TargetOf(Entity unit) { return world->GetStash<TargetComponent>().Get(unit); }
    bool Chased(Entity unit) { return world->GetStash<IsChasedFlag>().Has(unit); }
    bool InBattle(Entity unit) { return world->GetStash<InBattleStateFlag>().Has(unit); }
    void MoveTo(Entity unit, Vector3 position) {
        world->GetStash<Ecs::Common::TransformComponent>().Get(unit).SetPosition(position);
    }

    Testing::CombatScene scene;
    std::shared_ptr<Kestrel::Ecs::World> world;
    Entity playerTeam, enemyTeam, player;
    std::vector<Entity> detected;
};

TEST_F(TargetingWorld, ThePlayerTakesTheNearestHostileUnitInReachAndTheEarlierOfEqualOnes) {
    // At distance 1 this is the nearest unit of all, so it would win if teams were ignored.
    const Entity friendly = scene.Unit(*world, playerTeam, {1, 0, 0});
    detected.push_back(friendly);
    // The three enemies stand at 2.5, 2 and 2, all within the reach of 3. Distance rules out the
    // first, and list order decides between the other two.
    const Entity far = Enemy({2.5f, 0, 0});
    const Entity first = Enemy({0, 0, 2});
    const Entity second = Enemy({-2, 0, 0});
    Frame();
    EXPECT_EQ(TargetOf(player).current, first);
    EXPECT_TRUE(TargetOf(player).isInAttackRange);
    EXPECT_EQ(TargetOf(first).chasers.count(player.Id()), 1u);
    EXPECT_TRUE(Chased(first));
    EXPECT_FALSE(Chased(second));
    EXPECT_FALSE(Chased(far));

    MoveTo(first, {0, 0, 2.9f});  // just in reach still (bounds 1 + reach 2), but no longer the nearest
    Frame();
    EXPECT_EQ(TargetOf(player).current, second);
    // A switch has to update the old target too: it loses the player from its chasers and, with no
    // other chaser, its flag as well.
    EXPECT_TRUE(TargetOf(first).chasers.count(player.Id()) == 0);
    EXPECT_FALSE(Chased(first));
    EXPECT_TRUE(Chased(second));
}

TEST_F(TargetingWorld, DeadDyingAndIgnorableUnitsAreNeverChosenNorRetargeted) {
    const Entity dead = Enemy({1, 0, 0});
    const Entity dying = Enemy({0, 0, 1});
    const Entity ignorable = Enemy({-1, 0, 0});
    // All three stand at distance 1, in reach for both sides, so nothing but these components
    // keeps them from being chosen. They also stop the units from seeking, which is why the player
    // ends up not chased.
    world->GetStash<IsDeadFlag>().Add(dead);
    world->GetStash<ShouldDieFlag>().Set(dying, {});
    world->GetStash<IgnorableTargetFlag>().Add(ignorable);
    Frame();
    EXPECT_TRUE(TargetOf(player).current.IsNull());
    EXPECT_FALSE(TargetOf(player).isInAttackRange);
    for (const Entity unit : {dead, dying, ignorable}) {
        EXPECT_TRUE(TargetOf(unit).current.IsNull());
    }
    EXPECT_FALSE(Chased(player));
}

TEST_F(TargetingWorld, TheEnemySideFollowsItsAggressionAndInterestRadii) {
    const Entity enemy = Enemy({4.5f, 0, 0});  // beyond the player's reach, within aggression (5)
    Frame();
    EXPECT_EQ(TargetOf(enemy).current, player);
    EXPECT_TRUE(TargetOf(enemy).isInInterestRange);
    EXPECT_FALSE(TargetOf(enemy).isInAttackRange);
    EXPECT_TRUE(TargetOf(player).current.IsNull());
    EXPECT_TRUE(Chased(player));

    MoveTo(enemy, {1.5f, 0, 0});  // within its own reach (1 + 1)
    Frame();
    EXPECT_TRUE(TargetOf(enemy).isInAttackRange);

    MoveTo(enemy, {7, 0, 0});  // between aggression and interest: keeps it
    Frame();
    EXPECT_EQ(TargetOf(enemy).current, player);
    EXPECT_FALSE(TargetOf(enemy).isInAttackRange);

    MoveTo(enemy, {9.5f, 0, 0});  // beyond interest (9)
    Frame();
    EXPECT_TRUE(TargetOf(enemy).current.IsNull());
    EXPECT_TRUE(TargetOf(player).chasers.empty());
    EXPECT_FALSE(Chased(player));
}

TEST_F(TargetingWorld, AHostileUnitWithoutSeekerOrTargetIsOnlyThePlayersCandidate) {
    // This unit has no TargetComponent to record chasers in, and being targeted must not give it
    // one.
    const Entity dummy = Enemy({1, 0, 0}, false);
    Frame();
    EXPECT_EQ(TargetOf(player).current, dummy);
    EXPECT_FALSE(world->GetStash<TargetComponent>().Has(dummy));
}

TEST_F(TargetingWorld, SmoothTurningRunsAtTheUnitsSpeedAndEndsWhenTheTargetIsGone) {
    const Entity enemy = Enemy({1, 0, 0});  // to the right of the player, who faces +z
    // The speed is half a turn a second. A frame of 0.25 s turns the player 45 degrees, so forward
    // x becomes sin(45) = 0.707, and the second one reaches 90 degrees and x = 1. Completion is
    // checked one frame after that.
    world->GetStash<Units::RotationComponent>().Set(player, {3.14159265f});
    world->GetStash<LookAtTargetFlag>().Set(player, {true, false});
    auto& transform = world->GetStash<Ecs::Common::TransformComponent>().Get(player);
    Frame(0.25f);
    EXPECT_NEAR(transform.Forward().x, std::sin(3.14159265f / 4), 1e-3);
    EXPECT_FALSE(world->GetStash<LookAtTargetFlag>().Get(player).isComplete);
    Frame(0.25f);
    EXPECT_NEAR(transform.Forward().x, 1, 1e-3);
    Frame(0.02f);
    EXPECT_TRUE(world->GetStash<LookAtTargetFlag>().Get(player).isComplete);

    world->GetStash<LookAtTargetFlag>().Set(player, {true, false});
    // The enemy stays in the detected list after its disposal, so the next frame hands targeting
    // an entity that no longer exists. The turn then ends by losing its flag, not by being marked
    // complete.
    world->DisposeEntity(enemy);
    Frame();
    EXPECT_FALSE(world->GetStash<LookAtTargetFlag>().Has(player));
}

TEST_F(TargetingWorld, TurningWithinAFewDegreesOrInstantlyCompletesAtOnce) {
    // Two degrees in radians. Had the player turned, forward z would be cos(2 degrees) = 0.99939,
    // about 0.0006 short of 1 and far outside the tolerance of 1e-5.
    const float angle = 2.0f * 3.14159265f / 180;
    Enemy({std::sin(angle), 0, std::cos(angle)});
    auto& transform = world->GetStash<Ecs::Common::TransformComponent>().Get(player);
    world->GetStash<LookAtTargetFlag>().Set(player, {true, false});
    Frame();
    EXPECT_TRUE(world->GetStash<LookAtTargetFlag>().Get(player).isComplete);
    EXPECT_NEAR(transform.Forward().z, 1, 1e-5) << "no turn within the dead zone";

    MoveTo(detected[0], {-1, 0, 0});
    // The first value chooses between a gradual turn (true) and one made in a single frame
    // (false). Here the player swings 90 degrees at once.
    world->GetStash<LookAtTargetFlag>().Set(player, {false, false});
    Frame();
    EXPECT_TRUE(world->GetStash<LookAtTargetFlag>().Get(player).isComplete);
    EXPECT_NEAR(transform.Forward().x, -1, 1e-4);
}

TEST_F(TargetingWorld, BattleStateFollowsOwnTargetsDamageAndChasers) {
    // At 4.5 the enemy may take the player as its target (limit 5), but the player cannot reach it
    // (limit 3). The player thus has no target of its own that would bring it into battle.
    const Entity enemy = Enemy({4.5f, 0, 0});
    Frame();
    EXPECT_TRUE(InBattle(enemy)) << "an enemy enters in the frame it targets";
    EXPECT_FALSE(InBattle(player)) << "being chased only does not make the player enter";

    // The frame is run phase by phase so the test can look in between. The damage marker is
    // removed by hand, so that the following frame does not see a second hit.
    world->GetStash<DamageTakenFrame>().Set(player, {enemy});
    world->Update(0.02f);  // the damage frame itself: requested, not yet applied
    world->GetStash<DamageTakenFrame>().Remove(player);
    EXPECT_FALSE(InBattle(player));
    EXPECT_TRUE(world->GetStash<ShouldEnterBattleState>().Has(player));
    world->LateUpdate(0.02f);
    world->CleanupUpdate(0.02f);
    Frame();
    EXPECT_TRUE(InBattle(player));

    MoveTo(enemy, {6, 0, 0});
    Frame();
    EXPECT_TRUE(InBattle(player)) << "chased: the player stays";
    world->GetStash<DamageTakenFrame>().Set(player, {enemy});
    world->Update(0.02f);
    world->GetStash<DamageTakenFrame>().Remove(player);
    EXPECT_FALSE(world->GetStash<ShouldEnterBattleState>().Has(player)) << "a hit in battle requests nothing";
    world->LateUpdate(0.02f);
    world->CleanupUpdate(0.02f);

    // Beyond 9 the enemy lets go. That ends its own reason to be in battle and the player's last
    // one, being chased.
    MoveTo(enemy, {20, 0, 0});
    Frame();
    EXPECT_FALSE(InBattle(player));
    EXPECT_FALSE(InBattle(enemy));
}

TEST_F(TargetingWorld, ThePlayersOwnTargetPutsItInBattleAtOnce) {
    // Damage brings the player into battle a frame later, but a target within reach counts in the
    // frame it is taken.
    Enemy({1, 0, 0});
    Frame();
    EXPECT_TRUE(InBattle(player));
}

TEST(TriggeredEnemiesCounter, CountsEachEntityOnceUnderItsKind) {
    TriggeredEnemiesCounter counter;
    const Entity a{1, 1, 1}, b{2, 1, 1}, c{3, 1, 1};
    counter.TryAddEnemy(a, "ENEMY_WOLF");
    // Adding the same entity again changes nothing, so three calls for wolves give a count of 2.
    counter.TryAddEnemy(a, "ENEMY_WOLF");
    counter.TryAddEnemy(b, "ENEMY_WOLF");
    counter.TryAddEnemy(c, "ENEMY_BEAR");
    EXPECT_EQ(counter.triggeredEnemyEntities.size(), 3u);
    EXPECT_EQ(counter.enemies.at("ENEMY_WOLF"), 2);
    EXPECT_EQ(counter.enemies.at("ENEMY_BEAR"), 1);
}

}  // namespace
}  // namespace Cobbleton::Combat
