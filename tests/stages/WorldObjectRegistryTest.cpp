/*
 * Checks the registry that finds world objects by model and by unique id, then the aspect and the
 * systems built around such objects. The fixture tests fill the registry by hand and query both
 * lookups after each change. The last test runs two real frames instead, so that serialization,
 * unregistering and destruction of one object are seen working in sequence.
 */
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "stages/CurrentStageProvider.h"
#include "stages/StageStateRepository.h"
#include "stages/StageTestSupport.h"
#include "stages/records/ExplorationStageState.h"
#include "stages/worldobjects/DestroyWorldObjectEntityCleanupSystem.h"
#include "stages/worldobjects/DisposedWorldObjectSerializationSystem.h"
#include "stages/worldobjects/WorldObjectAspect.h"
#include "stages/worldobjects/WorldObjectRegistry.h"
#include "support/LogCapture.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Testing {
namespace {

using Stages::WorldObjectComponent;

class WorldObjectRegistryTest : public ::testing::Test {
protected:
    // The destructor body runs before the members are destroyed, so the world is disposed while it
    // and the registry still exist.
    ~WorldObjectRegistryTest() override { world->Dispose(); }

    // Gives the entity its component but does not register it; a test that needs the lookups calls
    // registry.Add itself, with the same two ids.
    Entity Object(const std::string& modelId, const std::string& uniqueId) {
        Entity entity = world->CreateEntity();
        world->GetStash<WorldObjectComponent>().Set(entity, WorldObjectComponent{modelId, uniqueId});
        return entity;
    }

    std::shared_ptr<World> world = MakeWorld();
    Stages::WorldObjectRegistry registry;
};

TEST_F(WorldObjectRegistryTest, RuntimeIdsNameTheirModelAndAreNeverIssuedTwice) {
    // regex_match must cover the whole string, so a longer suffix or an uppercase digit fails.
    const std::regex form("RUNTIME_CHEST_[0-9a-f]{5}");
    std::set<std::string> issued;
    for (int i = 0; i < 200; ++i) {
        const std::string id = registry.CreateAndAddUniqueId("CHEST");
        EXPECT_TRUE(std::regex_match(id, form)) << id;
        // insert reports false in second when the id is already in the set, which is how a repeat
        // shows.
        EXPECT_TRUE(issued.insert(id).second) << id;
    }
}

TEST_F(WorldObjectRegistryTest, ObjectsAreFoundByModelInOrderAndByUniqueId) {
    const Entity e1 = Object("M", "u1");
    const Entity e2 = Object("M", "u2");
    registry.Add("M", "u1", e1);
    registry.Add("M", "u2", e2);

    const std::vector<Entity>* listed = nullptr;
    ASSERT_TRUE(registry.TryGet("M", listed));
    // Vector equality compares order as well, so the list must keep the order of the Add calls.
    EXPECT_EQ(*listed, (std::vector<Entity>{e1, e2}));
    Entity found;
    ASSERT_TRUE(registry.TryGetByUniqueId("u2", found));
    EXPECT_EQ(found, e2);
    EXPECT_FALSE(registry.TryGet("OTHER", listed));
    EXPECT_FALSE(registry.TryGetByUniqueId("u3", found));
}

TEST_F(WorldObjectRegistryTest, RemovingAnObjectKeepsTheOthersAndRemoveAllEmptiesTheWholeUniqueIdMap) {
    const Entity e1 = Object("M", "u1");
    const Entity e2 = Object("M", "u2");
    const Entity other = Object("N", "n1");
    registry.Add("M", "u1", e1);
    registry.Add("M", "u2", e2);
    registry.Add("N", "n1", other);

    // Only the model and the entity are passed, yet the entry under "u1" has to disappear along
    // with the place in the list.
    registry.Remove("M", e1);
    const std::vector<Entity>* listed = nullptr;
    ASSERT_TRUE(registry.TryGet("M", listed));
    EXPECT_EQ(*listed, std::vector<Entity>{e2});
    Entity found;
    EXPECT_FALSE(registry.TryGetByUniqueId("u1", found));
    registry.Remove("UNKNOWN", e2);  // no list: nothing changes
    EXPECT_TRUE(registry.TryGetByUniqueId("u2", found));

    // Afterwards the two lookups disagree about N: its list is still found, while "n1" no longer
    // resolves.
    registry.RemoveAll({"M"});
    EXPECT_FALSE(registry.TryGet("M", listed));
    EXPECT_TRUE(registry.TryGet("N", listed)) << "lists of other models stay";
    EXPECT_FALSE(registry.TryGetByUniqueId("n1", found)) << "the unique-id map is emptied whole";
}

TEST_F(WorldObjectRegistryTest, ASecondObjectUnderATakenUniqueIdIsReportedAndTheFirstKeepsIt) {
    // The capture has to exist before the second Add, because it holds only what is logged during
    // its lifetime.
    Kestrel::Testing::LogCapture log;
    const Entity first = Object("M", "dup");
    const Entity second = Object("M", "dup");
    registry.Add("M", "dup", first);
    registry.Add("M", "dup", second);

    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "\"dup\""));
    Entity found;
    ASSERT_TRUE(registry.TryGetByUniqueId("dup", found));
    EXPECT_EQ(found, first);
    // Both entities carry the id "dup", so a removal that went by the id alone would drop the
    // first object's entry as well.
    registry.Remove("M", second);
    EXPECT_TRUE(registry.TryGetByUniqueId("dup", found)) << "removing the duplicate keeps the first's entry";
}

TEST_F(WorldObjectRegistryTest, TheAspectViewsAndNarrowsToWorldObjectsWithTransformAndPhysics) {
    const Entity full = Object("M", "u1");
    world->GetStash<Ecs::Common::TransformComponent>().Set(full, {});
    // The 2 is the value read back as height below.
    world->GetStash<Ecs::Common::PhysicsComponent>().Set(full, Ecs::Common::PhysicsComponent{{}, 2, 1});
    const Entity bare = Object("M", "u2");
    // This entity has a transform and lacks only physics, so physics alone decides that the filter
    // leaves it out.
    world->GetStash<Ecs::Common::TransformComponent>().Set(bare, {});
    auto& filter = world->Filter().Extend<Stages::WorldObjectAspect>().Build();
    // The components are set and the filter is built before this commit, and the filter is read
    // after it.
    world->Commit();

    std::vector<Entity> members;
    for (Entity entity : filter) {
        members.push_back(entity);
    }
    EXPECT_EQ(members, std::vector<Entity>{full});
    const auto aspect = world->GetAspectFactory<Stages::WorldObjectAspect>().Get(full);
    EXPECT_EQ(aspect.Object().uniqueId, "u1");
    EXPECT_EQ(aspect.Physics().height, 2);
    // The aspect can also be taken for an entity outside the filter; HasPhysics then tells that
    // the part is absent.
    EXPECT_FALSE(world->GetAspectFactory<Stages::WorldObjectAspect>().Get(bare).HasPhysics());
}

// A collected object without a serializer of its own, marked dirty and for removal in one frame.
TEST(WorldObjectSystemsTest, AGoneObjectsDisposedRecordIsWrittenBeforeTheCleanupUnregistersIt) {
    SaveFolder save;
    auto world = MakeWorld();
    Ecs::CobbleWorld cobble(world);
    auto registry = std::make_shared<Stages::WorldObjectRegistry>();
    auto repository = std::make_shared<Stages::StageStateRepository>(save.OpenStorage());
    auto stage = std::make_shared<Stages::CurrentStageProvider>();
    stage->SetStage("LOC_1");
    // The state has the same id as the current stage, and the record is looked up under that id at
    // the end.
    repository->SetStageState(std::make_shared<Stages::ExplorationStageState>("LOC_1"));
    // The record is written in the late step and the registry entry is dropped in the cleanup step
    // of the same group. The system that destroys the entity sits in the group pushed after it.
    cobble.PushSystems(
        GroupBuilder(Ecs::SystemGroupIds::Stage)
            .Late(std::make_shared<Stages::DisposedWorldObjectSerializationSystem>(repository, stage))
            .Cleanup(std::make_shared<Stages::DestroyWorldObjectEntityCleanupSystem>(registry))
            .Build());
    cobble.PushSystems(GroupBuilder(Ecs::SystemGroupIds::GlobalPostStage)
                           .Cleanup(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>())
                           .Build());
    RunFrame(*world);

    const Entity item = world->CreateEntity();
    world->GetStash<WorldObjectComponent>().Set(item, WorldObjectComponent{"LOC_ITEM", "item-1"});
    registry->Add("LOC_ITEM", "item-1", item);
    // Both marks are set between two frames, so a single RunFrame has to deal with the save and
    // the removal together.
    Ecs::Extensions::SetDirty(item);
    Ecs::Extensions::MarkToRemove(item);
    RunFrame(*world);

    const auto& states = repository->GetExplorationStageState("LOC_1")->worldObjectStates;
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]->type, "disposedWorldObject");
    EXPECT_EQ(states[0]->uniqueId, "item-1");
    EXPECT_EQ(states[0]->modelId, "LOC_ITEM");
    Entity found;
    EXPECT_FALSE(registry->TryGetByUniqueId("item-1", found));
    const std::vector<Entity>* listed = nullptr;
    // Removing the last object leaves an empty list that TryGet still finds, unlike RemoveAll,
    // after which TryGet answers false.
    ASSERT_TRUE(registry->TryGet("LOC_ITEM", listed));
    EXPECT_TRUE(listed->empty());
    EXPECT_FALSE(world->IsAlive(item));
    // There is no fixture here to dispose the world, so the test does it after its last read.
    world->Dispose();
}

}  // namespace
}  // namespace Cobbleton::Testing
