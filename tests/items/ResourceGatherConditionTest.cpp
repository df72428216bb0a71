/*
 * Drives a gather condition with a goal of 10 wood through its tracking system and checks the
 * count, the met flag, the dirty flag and the state to be saved. Each test adds the condition to a
 * holder entity, then feeds stores through the system one update at a time. The running count
 * lives in the tracker component on the holder, not in the test, so the condition and the system
 * meet there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "items/ItemsTestSupport.h"
#include "items/conditions/ResourceGatherCondition.h"
#include "items/pickups/PickupComponents.h"
#include "world/conditions/IConditionStateProvider.h"
#include "world/database/IsDirtyFlag.h"

namespace Cobbleton::Items {
namespace {

using Kestrel::Ecs::Entity;

// A handler entity with a gather condition of 10 wood and the track system over the world.
class ResourceGatherConditionTest : public ::testing::Test {
protected:
    ResourceGatherConditionTest() {
        system.SetWorld(items.world.get());
        system.OnAwake();
    }

    // An empty list starts the count from nothing, while a saved state goes in through the
    // provider. The commit follows OnAdd so that what it put on the holder is in place before the
    // first system update.
    std::shared_ptr<Ecs::Conditions::ICondition> Add(std::vector<std::shared_ptr<World::ConditionState>> saved = {}) {
        const ResourceGatherConditionSpecification blueprint(CountedEntityItem(wood, 10), nullptr);
        auto condition = blueprint.Create("handler", Ecs::Conditions::SimpleConditionStateProvider(std::move(saved)));
        condition->OnAdd(*items.world, holder);
        items.world->Commit();
        return condition;
    }
    // One frame's store, tracked, then the condition evaluated as the conditions system does.
    void Store(Entity item, int count, const std::shared_ptr<Ecs::Conditions::ICondition>& condition = nullptr) {
        Kestrel::Ecs::World& world = *items.world;
        const Entity store = world.CreateEntity();
        world.GetStash<StoreItem>().Set(store, StoreItem{CountedEntityItem(item, count), {}, {}, {}});
        world.Commit();
        system.OnUpdate(0.02f);
        if (condition) {
            condition->UpdateIsMet(world, holder);
        }
        // The store must be gone before the next call. Left alive, a store of 4 would still be
        // there in the frame of a store of 7, and the total could not be read as 4 + 7.
        world.DisposeEntity(store);
        world.Commit();
    }
    int Gathered() { return items.world->GetStash<ResourceGatherTracker>().Get(holder).gathered; }
    // Reading also clears the flag, so each call answers for the stores since the last one.
    bool TakeDirty() {
        auto& dirty = items.world->GetStash<Ecs::Database::IsDirtyFlag>();
        const bool was = dirty.Has(holder);
        dirty.Remove(holder);
        return was;
    }

    // Declared first because the templates and the holder below are made from it.
    Testing::ItemWorld items;
    Entity wood = items.Template("RES_WOOD");
    Entity stone = items.Template("RES_STONE");
    Entity holder = items.world->CreateEntity();
    ResourceGatherConditionTrackSystem system;
};

TEST_F(ResourceGatherConditionTest, StoresCountUntilTheCountIsReachedAndLaterOnesAreIgnored) {
    auto condition = Add();
    Store(wood, 4, condition);
    EXPECT_FALSE(condition->IsMet());
    EXPECT_TRUE(TakeDirty());
    // 4 + 7 = 11: the store that crosses the goal is counted whole, not cut off at 10.
    Store(wood, 7, condition);
    EXPECT_TRUE(condition->IsMet());
    EXPECT_EQ(Gathered(), 11);
    // Clears the mark left by the store of 7, so that the later check speaks for the store of 5
    // alone.
    TakeDirty();
    Store(wood, 5, condition);
    EXPECT_EQ(Gathered(), 11);
    EXPECT_FALSE(TakeDirty());
    auto state = std::dynamic_pointer_cast<ResourceGatherConditionState>(
        dynamic_cast<Ecs::Conditions::IConditionWithTracker&>(*condition).GetCurrentState(holder));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->gathered, 11);
    EXPECT_EQ(state->type, "resourceGather");
}

TEST_F(ResourceGatherConditionTest, ASavedCountAtOrAboveTheGoalIsMetAtOnceAndTracksNothing) {
    auto saved = std::make_shared<ResourceGatherConditionState>();
    // Exactly the goal, the lowest saved count that is already met.
    saved->gathered = 10;
    auto condition = Add({saved});
    EXPECT_TRUE(condition->UpdateIsMet(*items.world, holder));
    EXPECT_FALSE(items.world->GetStash<ResourceGatherTracker>().Get(holder).ShouldTrack());
    Store(wood, 3);
    EXPECT_EQ(Gathered(), 10);
}

TEST_F(ResourceGatherConditionTest, OtherItemsEmptyStoresAndEntitiesWithoutTrackerCountNothing) {
    auto condition = Add();
    Store(stone, 5);
    // A store of zero wood matches the item but must neither count nor mark the holder dirty.
    Store(wood, 0);
    EXPECT_EQ(Gathered(), 0);
    EXPECT_FALSE(TakeDirty());
    const Entity inactive = items.world->CreateEntity();
    Store(wood, 5);
    EXPECT_FALSE(items.world->GetStash<ResourceGatherTracker>().Has(inactive));
    EXPECT_EQ(Gathered(), 5);
}

}  // namespace
}  // namespace Cobbleton::Items
