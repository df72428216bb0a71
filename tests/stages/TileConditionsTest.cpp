/*
 * Drives the two tile conditions and their track systems by hand, without a system group. A test
 * adds a condition to the holder entity, feeds events through Report() or Stand(), and checks
 * whether the condition is met, what its state recorded, and whether the holder was marked for
 * saving. The two kinds treat a repeated id differently: for buildings each listing needs its own
 * report, while a tile to visit is needed once however often it is listed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/repair/RepairCompleteFrame.h"
#include "platform/engine/objects/GameObject.h"
#include "stages/tiles/TileConditions.h"
#include "support/EngineHarness.h"
#include "units/movement/MovementComponents.h"
#include "units/player/PlayerComponents.h"
#include "world/WorldTestSupport.h"
#include "world/conditions/ConditionsFactory.h"
#include "world/conditions/IConditionStateProvider.h"
#include "world/database/IsDirtyFlag.h"

namespace Cobbleton::Testing {
namespace {

using Kestrel::Ecs::Entity;

// A holder entity with one condition, and the kind's track system over the world.
class TileConditionsTest : public ::testing::Test {
protected:
    TileConditionsTest() {
        for (Kestrel::Ecs::ISystem* system :
             std::initializer_list<Kestrel::Ecs::ISystem*>{&buildingSystem, &visitSystem}) {
            system->SetWorld(ecs.get());
            // No group starts these systems, so the world is set and OnAwake called here, in that
            // order, before a test uses them.
            system->OnAwake();
        }
    }
    ~TileConditionsTest() override { ecs->Dispose(); }

    template <class TData>
    std::shared_ptr<Ecs::Conditions::ICondition> Add(
        const TData& data, std::vector<std::shared_ptr<Cobbleton::World::ConditionState>> saved = {}) {
        // The result is read without waiting, so this works only for data whose CreateAsync is
        // already complete when it returns.
        auto task = data.CreateAsync(nullptr, {});
        const auto blueprint = task.Result();
        auto condition = blueprint->Create(
            "holder", Ecs::Conditions::SimpleConditionStateProvider(std::move(saved)));
        // Follows the steps of a condition's life: add, one update, then a commit that makes the
        // new components visible to the track systems' filters. It works on the current holder, so
        // a test that needs a second condition gives holder a new entity first.
        condition->OnAdd(*ecs, holder);
        condition->OnUpdate(*ecs, holder);
        ecs->Commit();
        return condition;
    }
    // Plays a repair report that lasts one update. The entity is disposed afterwards, or the next
    // call would show the system this report a second time.
    void Report(const std::string& id) {
        const Entity entity = ecs->CreateEntity();
        ecs->GetStash<Buildings::RepairCompleteFrame>().Set(entity, {id});
        ecs->Commit();
        buildingSystem.OnUpdate(0.02f);
        ecs->DisposeEntity(entity);
        ecs->Commit();
    }
    // The one player entity is reused and its current tile overwritten. A null tile stands for
    // being on no tile.
    void Stand(Stages::TileView* tile) {
        ecs->GetStash<Units::CurrentTileComponent>().Set(player, {Kestrel::Engine::Ref<Stages::TileView>(tile)});
        ecs->Commit();
        visitSystem.OnUpdate(0.02f);
        ecs->Commit();
    }
    // Reading also clears the flag, so each call tells only what happened since the one before.
    // Tests also call it just to clear the mark.
    bool TakeDirty() {
        const bool dirty = ecs->GetStash<Ecs::Database::IsDirtyFlag>().Has(holder);
        ecs->GetStash<Ecs::Database::IsDirtyFlag>().Remove(holder);
        ecs->Commit();
        return dirty;
    }
    Stages::TileView* Tile(const std::string& id) {
        auto& view = Kestrel::Engine::GameObject::Create(id).AddComponent<Stages::TileView>();
        view.id = id;
        return &view;
    }

    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<World> ecs = MakeWorld();
    Entity holder = ecs->CreateEntity();
    // Built by an initializer that uses the world, so it has to stay declared below ecs.
    Entity player = [this] {
        const Entity entity = ecs->CreateEntity();
        ecs->GetStash<Units::PlayerUnit>().Set(entity, {});
        return entity;
    }();
    Stages::TilesBuildingConditionTrackSystem buildingSystem;
    Stages::GetToTileConditionTrackSystem visitSystem;
};

TEST_F(TileConditionsTest, TilesBuildingCountsEachRequiredReportAndStopsOnceMet) {
    Stages::TilesBuildingConditionData data;
    data.models = {"A", "A", "B"};
    auto condition = Add(data);
    EXPECT_FALSE(condition->IsMet());
    // A is needed twice and B once. After A, Z and B one A is still missing, and Z, which is not
    // required, helps nothing although it is recorded.
    for (const char* id : {"A", "Z", "B"}) {
        Report(id);
    }
    condition->OnUpdate(*ecs, holder);
    EXPECT_FALSE(condition->IsMet()) << "A is listed twice";
    EXPECT_TRUE(TakeDirty());
    Report("A");
    condition->OnUpdate(*ecs, holder);
    EXPECT_TRUE(condition->IsMet());
    auto state = std::dynamic_pointer_cast<Stages::TilesBuildingConditionState>(
        dynamic_cast<Ecs::Conditions::IConditionWithTracker&>(*condition).GetCurrentState(holder));
    EXPECT_EQ(state->built, (std::vector<std::string>{"A", "Z", "B", "A"})) << "the record holds every report";
    TakeDirty();
    // B is on the list, but the condition is already met, so the report must leave the holder
    // unmarked and the record at four entries.
    Report("B");
    EXPECT_FALSE(TakeDirty()) << "a met condition records nothing";
    EXPECT_EQ(state->built.size(), 4u);
}

TEST_F(TileConditionsTest, TilesBuildingStartsFromItsSavedReportsOnly) {
    Stages::TilesBuildingConditionData data;
    data.models = {"A"};
    EXPECT_FALSE(Add(data)->IsMet()) << "tiles opened before it count only when saved";
    auto saved = std::make_shared<Stages::TilesBuildingConditionState>();
    saved->built = {"A"};
    // A new holder keeps the first condition's components out of the second check. The saved list
    // alone covers the one required A, with no report sent.
    holder = ecs->CreateEntity();
    EXPECT_TRUE(Add(data, {saved})->IsMet());
}

TEST_F(TileConditionsTest, GetToTileNeedsEachListedTileOnce) {
    Stages::GetToTileConditionData data;
    data.tileIds = {"X", "X", "Y"};
    auto condition = Add(data);
    // Standing on no tile comes first, so the system is also run with a null reference.
    Stand(nullptr);
    Stand(Tile("Z"));
    EXPECT_FALSE(TakeDirty()) << "a tile not listed changes nothing";
    auto* x = Tile("X");
    Stand(x);
    EXPECT_TRUE(TakeDirty());
    Stand(x);
    EXPECT_FALSE(TakeDirty()) << "standing on a listed tile marks the holder once";
    auto state = std::dynamic_pointer_cast<Stages::GetToTileConditionState>(
        dynamic_cast<Ecs::Conditions::IConditionWithTracker&>(*condition).GetCurrentState(holder));
    // Two updates on X leave one entry, so the record holds distinct tiles and not visits.
    EXPECT_EQ(state->visitedTiles, std::vector<std::string>{"X"});
    Stand(Tile("Y"));
    condition->OnUpdate(*ecs, holder);
    EXPECT_TRUE(condition->IsMet()) << "X listed twice is needed once";
}

TEST_F(TileConditionsTest, ARestoredGetToTileCoveringItsTilesIsMetAndDoesNotTrack) {
    Stages::GetToTileConditionData data;
    data.tileIds = {"X", "Y"};
    auto saved = std::make_shared<Stages::GetToTileConditionState>();
    // Saved in the reverse of the listed order: what counts is that the listed tiles are covered,
    // not the order of the visits.
    saved->visitedTiles = {"Y", "X"};
    auto condition = Add(data, {saved});
    EXPECT_TRUE(condition->IsMet());
    // A finished condition should cost the track system nothing more, and further steps must not
    // mark the holder dirty.
    EXPECT_FALSE(ecs->GetStash<Stages::GetToTileTracker>().Get(holder).ShouldTrack());
}

}  // namespace
}  // namespace Cobbleton::Testing
