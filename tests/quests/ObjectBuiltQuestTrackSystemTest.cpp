/*
 * Runs ObjectBuiltQuestTrackSystem in a real world with a real quest event bus.
 * RepairCompleteFrame components are added to entities, one world update lets the system turn them
 * into BuildObjectEvent values, and a subscriber records those as text for comparison.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ecs/World.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "quests/systems/ObjectBuiltQuestTrackSystem.h"

namespace Cobbleton::Quest {
namespace {

struct BuiltLog {
    std::vector<std::string> lines;
    void OnBuilt(const BuildObjectEvent& event) {
        lines.push_back(event.ObjectId + (event.isAnimationDone ? ":done" : ":paid"));
    }
};

TEST(ObjectBuiltQuestTrackSystemTest, EachFinishedRepairFiresABuiltEvent) {
    auto bus = std::make_shared<QuestEventHandler>();
    // The bus gets this object's raw address, and Initialize opens the bus before the update in
    // which the system fires.
    BuiltLog log;
    bus->Subscribe<&BuiltLog::OnBuilt>(&log);
    bus->Initialize();
    Kestrel::Ecs::World world;
    auto group = world.CreateSystemsGroup();
    group->AddSystem(std::make_shared<ObjectBuiltQuestTrackSystem>(bus));
    world.AddSystemsGroup(0, group);
    for (const char* id : {"TILE_2", "BRIDGE"}) {
        world.GetStash<Buildings::RepairCompleteFrame>().Add(world.CreateEntity(), {id});
    }
    world.GetStash<int>().Add(world.CreateEntity(), 1);  // not a repair

    world.Update(0.1f);

    // Two repairs give two lines in the order they were added, both with isAnimationDone set; the
    // int entity adds none.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"TILE_2:done", "BRIDGE:done"}));
}

TEST(ObjectBuiltQuestTrackSystemTest, WithoutABusNothingFails) {
    Kestrel::Ecs::World world;
    auto group = world.CreateSystemsGroup();
    group->AddSystem(std::make_shared<ObjectBuiltQuestTrackSystem>(nullptr));
    world.AddSystemsGroup(0, group);
    world.GetStash<Buildings::RepairCompleteFrame>().Add(world.CreateEntity(), {"X"});
    EXPECT_NO_THROW(world.Update(0.1f));
}

}  // namespace
}  // namespace Cobbleton::Quest
