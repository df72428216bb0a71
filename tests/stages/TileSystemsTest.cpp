/*
 * Runs the tile systems by hand against tile entities and a stage state held by the fixture, and
 * checks how a tile is loaded, released and saved. Tile makes the entity through its provider;
 * Update then runs loading and performing, and Late runs serialization, with a commit after each
 * system. A record that a tile should find must be in the state before the tile loads, and a
 * handler can be read only after loading has finished. The last test leaves this cycle and checks
 * how world objects find the tile they belong to.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/repair/RepairCompleteFrame.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/TagsAndLayers.h"
#include "platform/engine/physics/Collider.h"
#include "stages/CurrentStageProvider.h"
#include "stages/StageStateRepository.h"
#include "stages/StageTestSupport.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/components/TileViewFinder.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/records/ExplorationStageState.h"
#include "stages/tiles/ITiledStageModel.h"
#include "stages/tiles/Tile.h"
#include "stages/tiles/TileModel.h"
#include "stages/tiles/TileSettings.h"
#include "stages/tiles/TileSystems.h"
#include "support/EngineHarness.h"
#include "world/ConditionTestKinds.h"
#include "world/WorldTestSupport.h"
#include "world/common/TransformComponent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/conditions/ConditionComponents.h"
#include "world/conditions/ConditionsFactory.h"
#include "world/database/IsDirtyFlag.h"
#include "world/handlers/HandlerComponents.h"

namespace Cobbleton::Testing {
namespace {

using Kestrel::Engine::GameObject;

// Nothing is priced or constrained here, so in these tests conditions alone can hold a tile.
struct FreeStage final : Stages::ITiledStageModel {
    bool IsTileLockedByPrice(const std::string&) const override { return false; }
    bool IsConstraintsSatisfied(const std::string&) const override { return true; }
    void AddTile(Stages::TileModel&) override {}
    void RemoveTile(Stages::TileModel&) override {}
};

struct Lines final : Kestrel::IClientLogger {
    void Log(std::string_view message) override { lines.emplace_back(message); }
    std::vector<std::string> lines;
};

// Tile entities (from their providers) driven by the tile systems, one phase at a time.
class TileSystemsTest : public ::testing::Test {
protected:
    TileSystemsTest() {
        current->SetStage("LOC_1");
        repository->SetStageState(state);
        // The list type is spelled out because the five systems have different types, from which a
        // plain braced list could not deduce one. The stage and its state are set above, so they
        // are in place when OnAwake runs.
        for (Kestrel::Ecs::ISystem* system : std::initializer_list<Kestrel::Ecs::ISystem*>{
                 &loadingSystem, &performSystem, &serializationSystem, &parentSystem, &updateParentSystem}) {
            system->SetWorld(ecs.get());
            system->OnAwake();
        }
    }
    ~TileSystemsTest() override { ecs->Dispose(); }

    struct TileRig {
        GameObject* object;
        std::shared_ptr<Stages::TileModel> model;
        Kestrel::Ecs::Entity entity;
    };
    // The object is inactive while the provider is added, so the provider has its model and
    // settings before activation starts it. The entity is handed out after the commit and carries
    // IsLoadingFlag until the tile is loaded.
    TileRig Tile(const std::string& id, std::vector<std::shared_ptr<Ecs::Conditions::IConditionData>> conditions) {
        auto settings = std::make_shared<Stages::TileSettings>();
        settings->construction.conditions = std::move(conditions);
        auto model = std::make_shared<Stages::TileModel>(
            std::make_shared<FreeStage>(), std::make_shared<Buildings::ConstructionModel>(nullptr, id), id);
        auto& object = GameObject::Create(id);
        object.SetActive(false);
        auto& provider = object.AddComponent<Stages::TileProvider>();
        provider.Construct(model, settings);
        object.SetActive(true);
        ecs->Commit();
        return {&object, model, provider.GetEntity()};
    }
    // A new tracker starts at 0, so a tile with Count(2) stays held unless a test steps in.
    static std::shared_ptr<Ecs::Conditions::IConditionData> Count(int required) {
        auto data = std::make_shared<CountConditionData>();
        data->required = required;
        return data;
    }
    // The commit in between lets the perform system see what the loading system has just changed.
    // A tile with conditions can need more than one call: the first may leave TileLoadingProgress
    // behind, and a later one completes the load.
    void Update() {
        loadingSystem.OnUpdate(0.02f);
        ecs->Commit();
        performSystem.OnUpdate(0.02f);
        ecs->Commit();
    }
    // Kept apart from Update so that a test can look at marks such as TilePerformedFlag before
    // serialization removes them.
    void Late() {
        serializationSystem.OnUpdate(0.02f);
        ecs->Commit();
    }
    template <class T>
    bool Has(Kestrel::Ecs::Entity entity) {
        return ecs->GetStash<T>().Has(entity);
    }
    // Valid only once the tile has a HandlerOwnerComponent with a handler in it, which loading
    // gives to held tiles alone.
    Kestrel::Ecs::Entity Handler(Kestrel::Ecs::Entity tile) {
        return ecs->GetStash<Ecs::Handlers::HandlerOwnerComponent>().Get(tile).handlers.front();
    }
    // Progress sits on the handler's entity, not on the tile's.
    CountTracker& Tracker(Kestrel::Ecs::Entity tile) { return ecs->GetStash<CountTracker>().Get(Handler(tile)); }

    Kestrel::Engine::Testing::LogCapture console;
    Kestrel::Testing::EngineHarness engine;
    SaveFolder save;
    std::shared_ptr<World> ecs = MakeWorld();
    std::shared_ptr<Stages::CurrentStageProvider> current = std::make_shared<Stages::CurrentStageProvider>();
    std::shared_ptr<Stages::StageStateRepository> repository =
        std::make_shared<Stages::StageStateRepository>(save.OpenStorage());
    std::shared_ptr<Stages::ExplorationStageState> state = std::make_shared<Stages::ExplorationStageState>("LOC_1");
    std::shared_ptr<Lines> clientLog = std::make_shared<Lines>();
    std::shared_ptr<Stages::TileViewFinder> finder = std::make_shared<Stages::TileViewFinder>();
    // Declared after the services they are built from, as members are initialized in this order.
    // The systems get their world later, in the constructor body.
    Stages::TileLoadingSystem loadingSystem{current, repository,
                                            std::make_shared<Ecs::Conditions::ConditionsFactory>(nullptr), {}};
    Stages::TilePerformSystem performSystem{clientLog};
    Stages::TileSerializationSystem serializationSystem{current, repository};
    Stages::TileParentSystem parentSystem;
    Stages::UpdateTileParentSystem updateParentSystem{finder};
};

TEST_F(TileSystemsTest, LoadingGivesConditionsOnlyToTilesStillHeld) {
    struct Case {
        const char* name;
        bool performed;
        int conditions;
        bool held;
    };
    const Case cases[] = {
        {"no conditions", false, 0, false},
        {"performed before", true, 1, false},
        {"held", false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // World and state live through the whole loop, so each case needs an id of its own to find
        // its own record: "held" gives T_held, and its handler is T_held_handler.
        const std::string id = std::string("T_") + c.name;
        auto record = std::make_shared<Stages::TileState>(id, false);
        // A performed record means the conditions were met before, so loading must not hold the
        // tile with them again, although its settings still list one.
        record->isPerformed = c.performed;
        state->tiles.push_back(record);
        std::vector<std::shared_ptr<Ecs::Conditions::IConditionData>> conditions;
        for (int i = 0; i < c.conditions; ++i) {
            conditions.push_back(Count(2));
        }
        auto tile = Tile(id, conditions);
        EXPECT_TRUE(Has<Stages::IsLoadingFlag>(tile.entity));
        Update();
        Update();
        EXPECT_FALSE(Has<Stages::IsLoadingFlag>(tile.entity));
        EXPECT_EQ(tile.model->HasConditions(), c.held);
        // Stops the test on a mismatch, because the block below reads a handler that would not
        // exist.
        ASSERT_EQ(Has<Ecs::Handlers::HandlerOwnerComponent>(tile.entity), c.held);
        if (c.held) {
            const auto handler = Handler(tile.entity);
            EXPECT_EQ(ecs->GetStash<Ecs::Handlers::HandlerComponent>().Get(handler).id, id + "_handler");
            EXPECT_TRUE(Has<Ecs::Common::Activation::IsActive>(handler));
            EXPECT_TRUE(Has<Ecs::Handlers::BalloonParentComponent>(tile.entity));
        }
    }
}

TEST_F(TileSystemsTest, SavedProgressComesBackByTypeAndAMissingRecordIsMade) {
    auto record = std::make_shared<Stages::TileState>("T", false);
    // The count state is second in the record while the tile has a single condition, so matching
    // by position would pick OtherState. A tracker at 1 shows that the type decides.
    record->conditionStates = std::vector<std::shared_ptr<Cobbleton::World::ConditionState>>{
        std::make_shared<OtherState>(), std::make_shared<CountState>(1)};
    state->tiles.push_back(record);
    auto tile = Tile("T", {Count(2)});
    // No record is added for this tile, so its tracker starts at 0 and loading has to make the
    // record.
    auto fresh = Tile("New", {Count(2)});
    Update();
    Update();
    EXPECT_EQ(Tracker(tile.entity).count, 1);
    EXPECT_EQ(Tracker(fresh.entity).count, 0);
    const auto made = state->GetTileState("New");
    ASSERT_NE(made, nullptr) << "a tile later content added gets a record";
    EXPECT_FALSE(made->isEnabled);
}

TEST_F(TileSystemsTest, AFailedLoadIsLoggedAndTheTileStaysHeldWithoutAHandler) {
    auto pending = std::make_shared<PendingConditionData>();
    auto tile = Tile("T", {pending});
    Update();
    EXPECT_TRUE(Has<Stages::TileLoadingProgress>(tile.entity));
    // The load has been waiting on this source since the first update. The failure ends it and the
    // loading flag goes, so one tile cannot block the stage, but the conditions stay: a tile whose
    // conditions could not be built remains closed instead of opening for free.
    pending->source.TrySetException(std::make_exception_ptr(Kestrel::InvalidOperationException("no asset")));
    Update();
    Update();
    EXPECT_FALSE(Has<Stages::IsLoadingFlag>(tile.entity)) << "the stage still loads";
    EXPECT_FALSE(Has<Stages::TileLoadingProgress>(tile.entity));
    EXPECT_FALSE(Has<Ecs::Handlers::HandlerOwnerComponent>(tile.entity));
    EXPECT_TRUE(tile.model->HasConditions());
    int errors = 0;
    for (const auto& line : console.Lines()) {
        // The id is searched with its quotes, as a bare T could match unrelated lines. Two updates
        // follow the failure, so a count of 1 also shows that it is logged once.
        errors += line.find("\"T\"") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(errors, 1);
}

TEST_F(TileSystemsTest, TheMeetingFrameSavesTheLastStatesWithPerformedThenNull) {
    auto record = std::make_shared<Stages::TileState>("T", false);
    // stone is not paid again later, so it shows whether saving merges costs into the record or
    // replaces them.
    record->costPaid.insert_or_assign("stone", 4);
    state->tiles.push_back(record);
    auto tile = Tile("T", {Count(1)});
    int changed = 0;
    // Loading adds the conditions and performing removes them, which makes the two changes
    // expected below.
    tile.model->OnConditionsChanged.Add([&] { ++changed; });
    Update();
    Update();
    ASSERT_TRUE(tile.model->HasConditions());
    // Gives the tracker a value that can be recognised in the saved state. Performing is set off
    // by the handler's flag below, not by this count.
    Tracker(tile.entity).count = 1;
    const auto handler = Handler(tile.entity);
    ecs->GetStash<Ecs::Handlers::HandlerPerformedFlag>().Set(handler, {});
    ecs->Commit();
    Update();
    EXPECT_TRUE(Has<Stages::TilePerformedFlag>(tile.entity));
    EXPECT_FALSE(tile.model->HasConditions());
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(clientLog->lines, (std::vector<std::string>{"Тайлов к открытию 1", "Удаление кондишенов из тайла T"}));

    tile.model->SetState(Buildings::ConstructionModel::CostMap{{"wood", 2}});
    // The save in the frame that met the conditions still writes their last states, here count 1,
    // together with isPerformed. The same pass takes the performed flag and the handler component
    // off the tile.
    Late();
    EXPECT_TRUE(record->isPerformed);
    ASSERT_TRUE(record->conditionStates.has_value());
    ASSERT_EQ(record->conditionStates->size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<CountState>(record->conditionStates->front())->count, 1);
    EXPECT_EQ(record->costPaid.at("stone"), 4) << "other entries stay";
    EXPECT_EQ(record->costPaid.at("wood"), 2);
    EXPECT_FALSE(Has<Stages::TilePerformedFlag>(tile.entity));
    EXPECT_FALSE(Has<Ecs::Handlers::HandlerOwnerComponent>(tile.entity));
    // The frame's cleanup destroys the handler marked for removal.
    ecs->DisposeEntity(handler);
    ecs->Commit();

    Update();
    EXPECT_EQ(clientLog->lines.size(), 2u) << "a performed tile is released once";
    // A dirty mark asks for one more save. The handler is gone by now, so the saved states become
    // null, while isPerformed has to stay true or the next load would hold the tile again.
    ecs->GetStash<Ecs::Database::IsDirtyFlag>().Set(tile.entity, {});
    ecs->Commit();
    Late();
    EXPECT_FALSE(record->conditionStates.has_value());
    EXPECT_TRUE(record->isPerformed);
}

TEST_F(TileSystemsTest, ABuiltTileReportsAtTheStartOfTheNextUpdate) {
    auto tile = Tile("T", {});
    Update();
    // Marks the entity dirty at once but leaves the report to the next update, so both states are
    // checked around that call.
    tile.model->OnBuilt.Raise();
    ecs->Commit();
    EXPECT_FALSE(Has<Buildings::RepairCompleteFrame>(tile.entity)) << "not in the frame it was built";
    EXPECT_TRUE(Has<Ecs::Database::IsDirtyFlag>(tile.entity));
    Update();
    ASSERT_TRUE(Has<Buildings::RepairCompleteFrame>(tile.entity));
    EXPECT_EQ(ecs->GetStash<Buildings::RepairCompleteFrame>().Get(tile.entity).id, "T");
    tile.model->OnBuilt.Raise();
    // Cleared by hand, so a component found after the next update could only come from the second
    // OnBuilt.
    ecs->GetStash<Buildings::RepairCompleteFrame>().RemoveAll();
    ecs->Commit();
    Update();
    EXPECT_FALSE(Has<Buildings::RepairCompleteFrame>(tile.entity)) << "a tile reports once";
}

TEST_F(TileSystemsTest, ObjectsFindTheirTileInTheHierarchyOrBelowThem) {
    engine.runtime.GetTagsAndLayers().SetLayerName(8, "Ground");
    auto& tileObject = GameObject::Create("T");
    auto& view = tileObject.AddComponent<Stages::TileView>();
    view.id = "T";
    auto& ground = GameObject::Create("T/ground", &tileObject.GetTransform());
    ground.SetLayer(8);
    ground.AddComponent<Kestrel::Engine::BoxCollider>().SetSize({10, 1, 10});
    // The box is 1 high and centred at -0.5, so its top lies at height 0 and the heights used
    // below are distances to the ground.
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    auto& child = GameObject::Create("T/rock", &tileObject.GetTransform());
    auto& loose = GameObject::Create("rock");

    const auto object = [&](GameObject& gameObject) {
        const auto entity = ecs->CreateEntity();
        ecs->GetStash<Stages::WorldObjectComponent>().Set(entity, {"rock", gameObject.Name()});
        ecs->GetStash<Ecs::Common::TransformComponent>().Set(
            entity, {Kestrel::Engine::Ref<Kestrel::Engine::Transform>(&gameObject.GetTransform())});
        return entity;
    };
    const auto onTile = object(child);
    const auto offTile = object(loose);
    ecs->Commit();
    // The child finds T through its parent object. The loose rock has no tile above it in the
    // hierarchy and gets no TileParent.
    parentSystem.OnUpdate(0.02f);
    ecs->Commit();
    EXPECT_EQ(ecs->GetStash<Stages::TileParent>().Get(onTile).id, "T");
    EXPECT_FALSE(Has<Stages::TileParent>(offTile));

    struct Case {
        float height;
        bool found;
    };
    // The miss comes first, because a TileParent left by a hit would spoil the check for a miss.
    // At 4.5 the ground is out of reach and at 3.5 it is found, so the limit lies between them.
    // The point x = 1, z = 1 is well inside the 10 by 10 box, so height alone decides.
    for (const Case c : {Case{4.5f, false}, Case{3.5f, true}}) {
        loose.GetTransform().SetPosition({1, c.height, 1});
        ecs->GetStash<Ecs::Common::Activation::IsActive>().Set(offTile, {});
        ecs->GetStash<Stages::UpdateTileParentRequest>().Set(offTile, {});
        ecs->Commit();
        updateParentSystem.OnUpdate(0.02f);
        ecs->Commit();
        EXPECT_EQ(Has<Stages::TileParent>(offTile), c.found) << c.height;
        EXPECT_EQ(Has<Stages::UpdateTileParentRequest>(offTile), !c.found) << "an unanswered request waits";
    }
}

}  // namespace
}  // namespace Cobbleton::Testing
