/*
 * Checks that finished jumps of the player into turrets are recorded on handler entities and that
 * a condition over turret ids is met from that record. A test creates turrets and handlers, runs
 * frames in which one unit carries the marks of a jump, then asks the condition and reads the
 * tracker's list of uses. The handler entity ties the two together: the condition is added to it,
 * and the tracking system writes the uses there. The tracking system is the one system pushed
 * here, so the marks of a jump have to be cleared by hand between frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/records/TurretUsageConditionState.h"
#include "combat/turrets/TurretComponents.h"
#include "combat/turrets/TurretFlags.h"
#include "combat/turrets/TurretOperator.h"
#include "combat/turrets/seat/TurretUsageCondition.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"
#include "world/database/IsDirtyFlag.h"

namespace Cobbleton::Testing {
namespace {

using namespace Combat;

// The usage tracker over handler entities; `Sit` ends a jump of the player into a turret.
class TurretUsageConditionTest : public ::testing::Test {
protected:
    TurretUsageConditionTest() {
        cobble.PushSystems(GroupBuilder(Ecs::SystemGroupIds::Stage)
                               .Update(std::make_shared<TurretUsageConditionTrackSystem>())
                               .Build());
        RunFrame(*world);
        unit = world->CreateEntity();
        world->GetStash<TurretOperator>().Set(unit, {});
    }
    ~TurretUsageConditionTest() override { world->Dispose(); }

    Entity Turret(const std::string& id) {
        const Entity turret = world->CreateEntity();
        world->GetStash<TurretComponent>().Set(turret, TurretComponent{id, {}});
        return turret;
    }
    // A handler holding a condition over these turrets (and the saved uses, if any).
    Entity Handler(std::vector<std::string> turrets, std::vector<std::string> saved = {}) {
        auto state = std::make_shared<TurretUsageConditionState>();
        // The saved uses must be in the state before `OnAdd`, because the tracker already reflects
        // them right after this call, without any frame being run.
        state->used = std::move(saved);
        auto condition = std::make_shared<TurretUsageCondition>(
            std::make_shared<const std::vector<std::string>>(std::move(turrets)), state, nullptr);
        const Entity entity = world->CreateEntity();
        // This call is what gives the entity the tracker that `Used` reads, so `Used` must not be
        // asked about an entity that did not come from here.
        condition->OnAdd(*world, entity);
        // The position in this list is the index `Met` takes: the first handler of a test is 0,
        // the second 1. Index and entity must belong to the same call.
        conditions.push_back(condition);
        world->Commit();
        return entity;
    }
    bool Met(std::size_t index, Entity handler) { return conditions[index]->UpdateIsMet(*world, handler); }
    const std::vector<std::string>& Used(Entity handler) {
        return world->GetStash<TurretUsageTracker>().Get(handler).Used();
    }
    // One frame in which a jump into `turret` is under way (`done` false) or ends.
    void Sit(Entity turret, bool done = true) {
        world->GetStash<TurretOperator>().Get(unit).seat = turret;
        world->GetStash<OperatorInTurretFlag>().Set(unit, {});
        // Without the finished mark the unit is merely on its way: it has a seat and the flag, but
        // no use may be recorded.
        if (done) {
            world->GetStash<PlayerTurretUsageFinishedFrame>().Set(unit, {});
        }
        RunFrame(*world);
        // The marks would otherwise survive into the next frame, and a leftover finished mark
        // would make a later jump still under way count as completed.
        world->GetStash<PlayerTurretUsageFinishedFrame>().Remove(unit);
        world->GetStash<OperatorInTurretFlag>().Remove(unit);
        world->GetStash<Ecs::Database::IsDirtyFlag>().RemoveAll();
        world->Commit();
    }

    std::shared_ptr<World> world = MakeWorld();
    Ecs::CobbleWorld cobble{world};
    Entity unit;
    std::vector<std::shared_ptr<TurretUsageCondition>> conditions;
};

TEST_F(TurretUsageConditionTest, AConditionIsMetAfterTheFirstCompletedJumpIntoItsTurret) {
    const Entity a = Turret("TURRET_A");
    const Entity handler = Handler({"TURRET_A"});
    Sit(a, false);
    EXPECT_TRUE(Used(handler).empty()) << "a jump under way does not count";
    EXPECT_FALSE(Met(0, handler));
    // Repeats the steps of `Sit` without its clean-up, which would wipe the dirty flag before the
    // next check could read it.
    world->GetStash<TurretOperator>().Get(unit).seat = a;
    world->GetStash<OperatorInTurretFlag>().Set(unit, {});
    world->GetStash<PlayerTurretUsageFinishedFrame>().Set(unit, {});
    RunFrame(*world);
    EXPECT_TRUE(world->GetStash<Ecs::Database::IsDirtyFlag>().Has(handler)) << "its handler state is written";
    EXPECT_TRUE(Met(0, handler));
}

TEST_F(TurretUsageConditionTest, UsesAreRecordedEverywhereAndMatchedOneByOne) {
    const Entity a = Turret("TURRET_A");
    const Entity b = Turret("TURRET_B");
    const Entity onlyA = Handler({"TURRET_A"});
    const Entity both = Handler({"TURRET_A", "TURRET_B"});
    Sit(b);
    EXPECT_EQ(Used(onlyA), std::vector<std::string>{"TURRET_B"}) << "recorded also where B is not listed";
    EXPECT_FALSE(Met(0, onlyA));
    Sit(a);
    Sit(a);
    EXPECT_EQ(Used(both), (std::vector<std::string>{"TURRET_B", "TURRET_A", "TURRET_A"}));
    // The uses B, A, A cover the list A, B, so neither the order nor a surplus use matters.
    EXPECT_TRUE(Met(1, both));

    const Entity twice = Handler({"TURRET_A", "TURRET_B"});
    world->GetStash<TurretUsageTracker>().Get(twice).Used().clear();
    Sit(a);
    Sit(a);
    // Two uses against two listed turrets are not enough by number: the first A takes the entry A,
    // the second finds none left, and B stays open until its own jump.
    EXPECT_FALSE(Met(2, twice)) << "A twice does not stand for B";
    Sit(b);
    EXPECT_TRUE(Met(2, twice));
}

TEST_F(TurretUsageConditionTest, ASavedUseRestoresTheConditionMetAndItNoLongerTracks) {
    const Entity handler = Handler({"TURRET_A"}, {"TURRET_A"});
    EXPECT_FALSE(world->GetStash<TurretUsageTracker>().Get(handler).ShouldTrack());
    EXPECT_TRUE(Met(0, handler));
    // B is not listed here either, yet unlike in the test above it is not recorded, because a
    // handler restored as met has stopped tracking.
    Sit(Turret("TURRET_B"));
    EXPECT_EQ(Used(handler), std::vector<std::string>{"TURRET_A"});
}

TEST_F(TurretUsageConditionTest, WithoutATrackerAJumpChangesNothing) {
    auto& dirty = world->Filter().With<Ecs::Database::IsDirtyFlag>().Build();
    world->GetStash<TurretOperator>().Get(unit).seat = Turret("TURRET_A");
    world->GetStash<OperatorInTurretFlag>().Set(unit, {});
    world->GetStash<PlayerTurretUsageFinishedFrame>().Set(unit, {});
    RunFrame(*world);
    world->Commit();
    EXPECT_TRUE(dirty.IsEmpty());
}

}  // namespace
}  // namespace Cobbleton::Testing
