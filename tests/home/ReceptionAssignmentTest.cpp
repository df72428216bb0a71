/*
 * Checks how inhabitants are spread over the places of carriages and who stays in the reception.
 * The fixture builds a world with a reception and the assignment system in the late phase; tests
 * add factories and inhabitants, trigger the system with a one-frame component and read back
 * worker lists and flags. Two triggers are covered: a risen inhabitant level and the end of
 * loading. Table tests create a separate fixture object per case, so no worker or flag carries
 * over from one case to the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/repair/RepairComponents.h"
#include "home/carriages/CarriageComponents.h"
#include "home/components/BaseCarriageComponent.h"
#include "home/inhabitants/InhabitantHomeComponents.h"
#include "home/reception/ReceptionSystems.h"
#include "items/ItemsTestSupport.h"
#include "stages/IStageStateRepository.h"

namespace Cobbleton::Testing {
namespace {

using namespace Home;

// A reception and the late assignment; carriages and inhabitants are added per test.
class ReceptionAssignmentTest : public ::testing::Test {
public:
    // Prepares the reception, one inhabitant template per role and the system. The reception is
    // itself a worker placement with 4 places for any role, which is where its limit on listed
    // unemployed comes from.
    ReceptionAssignmentTest() {
        World& world = *items.world;
        world.GetStash<ReceptionComponent>().Set(reception, ReceptionComponent::Create());
        world.GetStash<WorkerPlacementComponent>().Set(reception, WorkerPlacementComponent::Create(4, InhabitantRole::Any));
        // Inhabitant() picks a template by the numeric value of the role, so this order must match
        // the enumerators' values: Any at 0, Food at 1, Bolt at 2.
        for (InhabitantRole role : {InhabitantRole::Any, InhabitantRole::Food, InhabitantRole::Bolt}) {
            const Entity entity = world.CreateEntity();
            world.GetStash<InhabitantHomeTemplate>().Set(entity, InhabitantHomeTemplate{"INH", nullptr, nullptr, {}, {}, role});
            templates.push_back(entity);
        }
        items.cobble->PushSystems(GroupBuilder(Ecs::SystemGroupIds::Stage)
                                      .Late(std::make_shared<ReceptionAssignmentSystem>(nullptr))
                                      .Build());
        // Runs one frame while there are no carriages or inhabitants yet, so the system has
        // already been through its first frame when a test adds them.
        items.Frame();
    }
    // The destructor body runs before the members are destroyed, so the systems are popped while
    // the world still exists.
    ~ReceptionAssignmentTest() override { items.cobble->PopSystems(); }

    // Level and constructing together choose the situation: level 0 under construction is a first
    // build, level 1 under construction is an upgrade. Each factory starts out waiting for
    // assignment, so a cleared flag shows that the system handled it.
    Entity Factory(int places, InhabitantRole role = InhabitantRole::Any, int level = 1, bool constructing = false) {
        World& world = *items.world;
        const Entity entity = world.CreateEntity();
        world.GetStash<WorkerPlacementComponent>().Set(entity, WorkerPlacementComponent::Create(places, role));
        world.GetStash<BaseCarriageComponent>().Set(entity, {world.CreateEntity(), level});
        world.GetStash<WaitingForAssignmentFlag>().Set(entity, {});
        if (constructing) {
            // The presence of this component is what marks a construction in progress here.
            world.GetStash<Buildings::BrokenObjectComponent>().Set(entity, {10, 10});
        }
        return entity;
    }
    // Adds an inhabitant at the end of the reception's list, so the order of calls is the order of
    // arrival.
    Entity Inhabitant(int level, InhabitantRole role = InhabitantRole::Any) {
        World& world = *items.world;
        const Entity entity = world.CreateEntity();
        world.GetStash<InhabitantHomeComponent>().Set(
            entity, {"U" + std::to_string(entity.Id().index), level, templates[static_cast<std::size_t>(role)]});
        // Everyone starts as working. A later check that someone is not working therefore shows
        // that the system removed the flag, not that it was missing from the start.
        world.GetStash<IsWorkingFlag>().Set(entity, {});
        world.GetStash<ReceptionComponent>().Get(reception).inhabitants.push_back(entity);
        return entity;
    }
    // An inhabitant's level rose this frame: the workers are reassigned.
    void Reassign(Entity inhabitant) {
        World& world = *items.world;
        // One marked inhabitant is enough to redistribute everyone, so tests may pass whichever
        // they like. The first test marks the weakest.
        world.GetStash<InhabitantHomeUpgradeFrame>().Set(inhabitant, {});
        // Committed before the frame so that the system's filters find the component during it.
        world.Commit();
        items.Frame();
        // Removed by hand, as nothing registered in this fixture cleans it up. Left in place, it
        // would trigger the system again in the next frame.
        world.GetStash<InhabitantHomeUpgradeFrame>().Remove(inhabitant);
        world.Commit();
    }
    std::vector<Entity> Workers(Entity carriage) {
        return items.world->GetStash<WorkerPlacementComponent>().Get(carriage).workers;
    }
    bool Working(Entity inhabitant) { return items.world->GetStash<IsWorkingFlag>().Has(inhabitant); }

    ItemWorld items;
    // Created from the world, so it has to be declared after items.
    Entity reception = items.world->CreateEntity();
    std::vector<Entity> templates;
};

// Sorted by level the order is 3, 2a, 2b, 1, 0. Dealt in turn, the first factory gets 3, the
// second 2a, the first 2b and the second 1, which fills all four places and leaves level 0 over.
// The two inhabitants of level 2 keep their order of arrival.
TEST_F(ReceptionAssignmentTest, TheStrongestGoFirstInTurnOverTheCarriagesAndTheRestWaitInTheReception) {
    const Entity first = Factory(2);
    const Entity second = Factory(2);
    const Entity level1 = Inhabitant(1);
    const Entity level2a = Inhabitant(2);
    const Entity level0 = Inhabitant(0);
    const Entity level3 = Inhabitant(3);
    const Entity level2b = Inhabitant(2);
    Reassign(level0);
    // The lists are compared in order, so they also check the sequence in which places were
    // filled.
    EXPECT_EQ(Workers(first), (std::vector<Entity>{level3, level2b}));
    EXPECT_EQ(Workers(second), (std::vector<Entity>{level2a, level1}));
    EXPECT_EQ(Workers(reception), (std::vector<Entity>{level0}));
    EXPECT_TRUE(Working(level3) && Working(level2a) && Working(level2b) && Working(level1));
    EXPECT_FALSE(Working(level0));
    for (const Entity factory : {first, second}) {
        EXPECT_FALSE(items.world->GetStash<WaitingForAssignmentFlag>().Has(factory));
    }
}

// A place suits an inhabitant if its role is Any or equals the inhabitant's own. A Food place
// stays empty for a Bolt inhabitant even when nobody else wants it.
TEST_F(ReceptionAssignmentTest, APlaceOfAnotherRoleIsSkipped) {
    struct Case {
        const char* name;
        std::vector<InhabitantRole> places;  // one place per factory
        int worksAt;                         // the factory that takes the Bolt inhabitant; -1 the reception
    };
    const Case cases[] = {
        {"to the next factory with a place for it", {InhabitantRole::Food, InhabitantRole::Any}, 1},
        {"to the reception", {InhabitantRole::Food}, -1},
        {"a place of its own role", {InhabitantRole::Food, InhabitantRole::Bolt}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is abstract until TestBody is defined, so an empty one makes it usable as a
        // plain object. Each case gets its own world this way.
        struct Rig final : ReceptionAssignmentTest {
            void TestBody() override {}
        } t;
        std::vector<Entity> factories;
        for (const InhabitantRole role : c.places) {
            factories.push_back(t.Factory(1, role));
        }
        const Entity bolt = t.Inhabitant(0, InhabitantRole::Bolt);
        t.Reassign(bolt);
        for (std::size_t i = 0; i < factories.size(); ++i) {
            // An expected index of -1 matches no factory, so in the reception case every factory
            // must be empty.
            EXPECT_EQ(t.Workers(factories[i]).size(), static_cast<int>(i) == c.worksAt ? 1U : 0U);
        }
        EXPECT_EQ(t.Working(bolt), c.worksAt >= 0);
        EXPECT_EQ(t.Workers(t.reception).size(), c.worksAt >= 0 ? 0U : 1U);
    }
}

// Both factories are under construction and differ only in level. The one at level 0 does not
// exist as a workplace yet; the one at level 1 goes on working during its upgrade.
TEST_F(ReceptionAssignmentTest, AFirstConstructionTakesNoWorkersAnUpgradesConstructionKeepsThem) {
    const Entity building = Factory(2, InhabitantRole::Any, 0, true);
    const Entity upgrading = Factory(2, InhabitantRole::Any, 1, true);
    const Entity a = Inhabitant(1);
    const Entity b = Inhabitant(0);
    Reassign(a);
    EXPECT_TRUE(Workers(building).empty());
    // It keeps waiting, so it can still be given workers by a later assignment.
    EXPECT_TRUE(items.world->GetStash<WaitingForAssignmentFlag>().Has(building));
    // Both end up here although the other factory was created first, the stronger one in front.
    EXPECT_EQ(Workers(upgrading), (std::vector<Entity>{a, b}));
}

// With equal levels the order of arrival decides, so the list holds the first four of the ten.
TEST_F(ReceptionAssignmentTest, TheReceptionListsOnlyTheFirstFourOfTheUnemployed) {
    std::vector<Entity> inhabitants;
    for (int i = 0; i < 10; ++i) {
        inhabitants.push_back(Inhabitant(0));
    }
    Reassign(inhabitants[0]);
    EXPECT_EQ(Workers(reception), (std::vector<Entity>(inhabitants.begin(), inhabitants.begin() + 4)));
    // The limit applies to the list alone: the six who are not listed lose the working flag as
    // well.
    for (const Entity inhabitant : inhabitants) {
        EXPECT_FALSE(Working(inhabitant));
    }
}

// Assignment after loading needs both conditions at once: the complete flag is present and no
// spawn request is left. Assigning earlier would deal out places before all inhabitants have
// arrived.
TEST_F(ReceptionAssignmentTest, TheLoadAssignsOnceEveryRecordWasAskedForAndNoSpawnIsPending) {
    struct Case {
        const char* name;
        bool complete;
        bool pendingSpawn;
        bool assigned;
    };
    const Case cases[] = {
        {"no saved inhabitant at all", true, false, true},
        {"the loading still runs", false, false, false},
        {"a spawn is still waiting", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct Rig final : ReceptionAssignmentTest {
            void TestBody() override {}
        } t;
        World& world = *t.items.world;
        const Entity factory = t.Factory(2);
        const Entity flag = world.CreateEntity();
        world.GetStash<InhabitantHomeLoadedFlag>().Set(flag, {});
        if (c.complete) {
            world.GetStash<InhabitantHomeLoadingCompleteFlag>().Set(flag, {});
        }
        // Set in every case, so the outcome depends on the flag and the request alone. In the
        // second case this frame is there without the flag, and nothing is assigned.
        world.GetStash<InhabitantHomeLoadingCompleteFrame>().Set(world.CreateEntity(), {});
        if (c.pendingSpawn) {
            world.GetStash<InhabitantHomeSpawnRequest>().Set(world.CreateEntity(), {});
        }
        world.Commit();
        // The phases are called one by one so that AssignmentChangedFrame can be read after the
        // late phase and before the cleanup below.
        world.Update(0.02f);
        world.LateUpdate(0.02f);
        // No case adds an inhabitant, so a factory stops waiting even when there is nobody to give
        // it.
        EXPECT_EQ(world.GetStash<WaitingForAssignmentFlag>().Has(factory), !c.assigned);
        EXPECT_EQ(world.GetStash<AssignmentChangedFrame>().Has(factory), c.assigned);
        world.CleanupUpdate(0.02f);
    }
}

}  // namespace
}  // namespace Cobbleton::Testing
