/*
 * Runs a craft building through production, upgrade, restore, saving, locking and its output
 * visual, with frames stepped by hand. Spawn builds a level table, a recipe and scene zones, and
 * passes them to the factory; the tests then set stock directly in the zones and advance time.
 * Start and finish components live for one frame, so a late step copies them into the fixture's
 * counters before the cleanup phase removes them. The accessors follow the building spawned last.
 * The inventory must be initialized before spawning, as each test does first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/components/BuildingComponents.h"
#include "buildings/craft/CraftBuilding.h"
#include "buildings/craft/CraftBuildingView.h"
#include "buildings/craft/CraftStartedCondition.h"
#include "buildings/production/ProductionTestSupport.h"
#include "buildings/records/CraftBuildingState.h"
#include "buildings/upgrade/Upgrade.h"
#include "items/components/InventoryModel.h"
#include "items/components/ItemTemplate.h"
#include "platform/engine/objects/GameObject.h"
#include "stages/CurrentStageProvider.h"
#include "stages/components/TileComponents.h"
#include "stages/components/WorldObjectComponent.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "support/QuietAnalyticEventsSender.h"
#include "support/QuietGameLogger.h"
#include "world/CobbleWorld.h"
#include "world/WorldReadyFlag.h"
#include "world/WorldTestSupport.h"
#include "world/actions/UnlockComponents.h"
#include "world/common/ProcessorComponent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/conditions/ConditionsFactory.h"
#include "world/conditions/HintData.h"
#include "world/conditions/IConditionStateProvider.h"
#include "world/database/IsDirtyFlag.h"
#include "world/extensions/EntityExtensions.h"
#include "world/handlers/HandlerComponents.h"
#include "world/records/HandlerState.h"

namespace Cobbleton::Testing {
namespace {

using namespace Buildings;
using Ecs::Common::ProcessorComponent;

// Turns each production log call into one line, "id tile start" or "id tile stop reason", so a
// test can compare the whole sequence, including what was not logged.
class RecordingLogger final : public QuietGameLogger {
public:
    void LogCraftBuildingStartProducing(std::string_view id, std::string_view tileId) override {
        lines.push_back(std::string(id) + " " + std::string(tileId) + " start");
    }
    void LogCraftBuildingStopProducing(std::string_view id, std::string_view tileId, std::string_view reason) override {
        lines.push_back(std::string(id) + " " + std::string(tileId) + " stop " + std::string(reason));
    }
    std::vector<std::string> lines;
};

struct LevelRow {
    float duration;
    // One limit for each recipe input, in recipe order: wood first, then gold.
    std::vector<int> inputLimits;
    int outputLimit;
    // The cost in gold of reaching this level from the one before, which is why the first row has
    // none.
    int price;  // 0: no price item
};

// The sawmill's systems in the stage's order (upgrade, produce, craft-started, view, unlock; the
// record late), on a manual clock; recipe 2 wood + 1 gold -> `yield` planks.
class CraftBuildingTest : public ::testing::Test {
protected:
    // Can be run a second time within a test after TearDown. It then makes a new world, new item
    // entities and a new inventory, while members with initializers, such as the repository, the
    // logger and the counters, keep their contents.
    void SetUp() override {
        world = MakeWorld();
        wood = Item("RES_WOOD");
        gold = Item("RES_GOLD");
        plank = Item("RES_PLANK");
        stage->SetStage("LOC_1");
        inventory = std::make_shared<Items::InventoryModel>(std::make_shared<Items::BackpackModel>(),
                                                            std::make_shared<QuietAnalyticEventsSender>(),
                                                            std::make_shared<QuietGameLogger>());
        auto serialization = std::make_shared<CraftBuildingSerializationSystem>();
        serialization->Construct(repository, stage);
        GroupBuilder builder(Ecs::SystemGroupIds::Stage);
        builder.Update(std::make_shared<CraftBuildingUpgradeSystem>(inventory, nullptr, settings))
            .Update(std::make_shared<CraftBuildingProduceSystem>(nullptr, logger))
            .Update(std::make_shared<CraftStartedConditionTrackSystem>())
            .Update(std::make_shared<CraftBuildingViewSystem>())
            .Update(std::make_shared<CraftBuildingUnlockSystem>())
            .Late(std::make_shared<LateStep>(events, "record", [this](World& w) { Record(w); }))
            .Late(serialization)
            .Cleanup(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>())
            .Cleanup(std::make_shared<CleanupStep>(events, "cleanup", [](World& w) {
                // Without this clearing, the late step would count the same start or finish again
                // in each following frame.
                w.GetStash<CraftBuildingProduceStartFrame>().RemoveAll();
                w.GetStash<CraftBuildingProduceFinishFrame>().RemoveAll();
                w.GetStash<Ecs::Actions::ObjectUnlockedFrame>().RemoveAll();
            }));
        cobble = std::make_unique<Ecs::CobbleWorld>(world);
        cobble->PushSystems(builder.Build());
        const Entity ready = world->CreateEntity();
        world->GetStash<Ecs::WorldReadyFlag>().Set(ready, {});
        // A frame of length 0 before any building exists, so it neither moves a cycle nor adds to
        // the counters.
        RunFrame(*world, 0);
    }
    void TearDown() override { world->Dispose(); }

    // Recipes, prices and the inventory's starting contents refer to the returned entity, while
    // zones, records and item counts are looked up by the id string.
    Entity Item(const std::string& id) {
        const Entity entity = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(entity, Items::ItemTemplate{id});
        world->GetStash<Items::ResourceTemplate>().Set(entity, Items::ResourceTemplate{});
        return entity;
    }

    struct Model {
        // Level index 0 takes 3 s, holds 4 wood, 2 gold and 3 planks. Index 1 takes 2 s, holds 6,
        // 3 and 5, and costs 4 gold to reach.
        std::vector<LevelRow> levels = {{3, {4, 2}, 3, 0}, {2, {6, 3}, 5, 4}};
        int yield = 1;
        // May exceed the two inputs of the recipe; the surplus zones are there to test that they
        // stay unused.
        int zones = 2;  // input zones in the scene
        std::vector<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> conditions;
    };

    // Without a state the building starts as new; with one it is restored from it. A further call
    // in the same test leaves the earlier building in the world but points building, inputs,
    // output and visual at the new one.
    Entity Spawn(const Model& model, const CraftBuildingState* state = nullptr) {
        auto levels = std::make_shared<std::vector<CraftBuildingLevel>>();
        for (std::size_t i = 0; i < model.levels.size(); ++i) {
            const LevelRow& row = model.levels[i];
            // The level number given here counts from 1, whereas currentLevelIndex and the saved
            // level count from 0.
            levels->push_back(CraftBuildingLevel{static_cast<int>(i) + 1, row.duration, row.inputLimits,
                                                 row.outputLimit,
                                                 row.price > 0 ? Items::CountedEntityItem(gold, row.price)
                                                                : Items::CountedEntityItem()});
        }
        // One cycle takes 2 wood and 1 gold. The order of the inputs decides which zone gets
        // which: zone 0 wood, zone 1 gold.
        CraftBuildingTemplate objectTemplate{{{wood, 2}, {gold, 1}}, {plank, model.yield}, levels, model.conditions};
        CraftBuilding data;
        data.dataModel = std::make_shared<CraftBuildingDataModel>();
        data.dataModel->SetName("CB_SAWMILL");
        inputs.clear();
        for (int i = 0; i < model.zones; ++i) {
            auto& object = Kestrel::Engine::GameObject::Create("Input" + std::to_string(i));
            inputs.push_back(CraftZoneRef{world->CreateEntity(), &object.GetTransform()});
        }
        auto& outputObject = Kestrel::Engine::GameObject::Create("Output");
        output = CraftZoneRef{world->CreateEntity(), &outputObject.GetTransform()};
        building = world->CreateEntity();
        // The second id is the one records are found under; the first is shared by all buildings
        // of this kind.
        world->GetStash<Stages::WorldObjectComponent>().Set(building, {"CB_SAWMILL", "CB_SAWMILL_38000"});
        world->GetStash<Stages::TileParent>().Set(building, {"Tile_1"});
        visual = &Kestrel::Engine::GameObject::Create("Visual");
        CraftBuildingView view;
        view.outputZoneVisual = visual;
        world->GetStash<CraftBuildingView>().Set(building, std::move(view));
        CraftBuildingFactory::Create(*world, data, objectTemplate, state, *settings, &conditions, building, inputs,
                                     output);
        world->GetStash<Ecs::Common::Activation::IsActive>().Set(building, {});
        world->Commit();
        return building;
    }

    // Runs in the late phase, after production has set its components and before cleanup takes
    // them away. Starts and finishes are taken from the current building alone, input frames and
    // landings from the whole world.
    void Record(World& w) {
        for (const Entity entity : w.Filter().With<ResourceStorageInputFrame>().Build()) {
            inputFrames.push_back(w.GetStash<ResourceStorageInputFrame>().Get(entity));
        }
        if (const auto* start = w.GetStash<CraftBuildingProduceStartFrame>().TryGet(building)) {
            starts += 1;
            (void)start;
        }
        if (const auto* finish = w.GetStash<CraftBuildingProduceFinishFrame>().TryGet(building)) {
            // Stores the number of units reported, not the number of finishes. Restored output is
            // reported this way too.
            finished.push_back(finish->count);
        }
        for (const Entity entity : w.Filter().With<StorageInputComplete>().Build()) {
            landings += 1;
            (void)entity;
        }
    }

    CraftBuildingComponent& Building() { return world->GetStash<CraftBuildingComponent>().Get(building); }
    // The index follows the recipe, and the zone must be one the recipe uses: surplus zones have
    // no such component.
    ResourceStorageInputZone& InputZone(std::size_t i) {
        return world->GetStash<ResourceStorageInputZone>().Get(inputs[i].entity);
    }
    Utils::LimitedResource& Input(std::size_t i, const std::string& id) {
        // The id has to be an input of this zone, because the result of the search is used without
        // a check for absence.
        return InputZone(i).limitedResources.find(id)->second;
    }
    Utils::LimitedResource& Output() {
        return world->GetStash<ResourceStorageOutputZone>().Get(output.entity).limitedResources.find("RES_PLANK")->second;
    }
    ProcessorComponent& Processor() { return world->GetStash<ProcessorComponent>().Get(building); }
    // Null when no upgrade is on offer, for instance at the last level.
    const UpgradeComponent* Offer() { return world->GetStash<UpgradeComponent>().TryGet(building); }
    // Reads the object's own active flag, whatever the state of its parents.
    static bool Shown(const CraftZoneRef& zone) { return zone.transform->GetGameObject().ActiveSelf(); }
    // Writes the counts straight into the zones, replacing what was there, with no delivery,
    // reservation or limit check involved.
    void Stock(int woodCount, int goldCount) {
        Input(0, "RES_WOOD").item.count = woodCount;
        Input(1, "RES_GOLD").item.count = goldCount;
    }
    void Frames(int count, float deltaTime) {
        for (int i = 0; i < count; ++i) {
            RunFrame(*world, deltaTime);
        }
    }

    // Declared first, so it is built before the other members and destroyed after them.
    Kestrel::Testing::EngineHarness engine;
    Events events;
    std::shared_ptr<World> world;
    std::unique_ptr<Ecs::CobbleWorld> cobble;
    std::shared_ptr<Items::InventoryModel> inventory;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<UpgradeBuildingLocalizationSettings> settings = std::make_shared<UpgradeBuildingLocalizationSettings>();
    std::shared_ptr<RecordsRepository> repository = std::make_shared<RecordsRepository>();
    std::shared_ptr<Stages::CurrentStageProvider> stage = std::make_shared<Stages::CurrentStageProvider>();
    Ecs::Conditions::ConditionsFactory conditions{nullptr};
    Entity wood;
    Entity gold;
    Entity plank;
    Entity building;
    std::vector<CraftZoneRef> inputs;
    CraftZoneRef output;
    Kestrel::Engine::GameObject* visual = nullptr;
    std::vector<ResourceStorageInputFrame> inputFrames;
    int starts = 0;
    int landings = 0;
    std::vector<int> finished;
};

// With 3 wood and 1 gold the cycle takes three frames of 1 s, the starting frame included. Its end
// leaves 3 - 2 = 1 wood, 1 - 1 = 0 gold and 1 plank.
TEST_F(CraftBuildingTest, ACycleStartsWithFullInputsConsumesThemAtItsEndAndLogs) {
    inventory->Initialize({});
    Spawn({});
    EXPECT_EQ(InputZone(0).totalLimit, 4);
    EXPECT_EQ(InputZone(1).totalLimit, 2);
    EXPECT_EQ(InputZone(0).type, Items::SpendResourceType::Craft);
    EXPECT_EQ(world->GetStash<StorageOwner>().Get(output.entity).entity, building);
    Frames(2, 1);
    EXPECT_EQ(starts, 0);  // short inputs, nothing logged: no cycle ran yet
    Stock(3, 1);
    Frames(1, 1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(Input(0, "RES_WOOD").item.count, 3);  // consumed at the end, not the start
    Frames(2, 1);
    EXPECT_EQ(finished, std::vector<int>{1});
    EXPECT_EQ(Input(0, "RES_WOOD").item.count, 1);
    EXPECT_EQ(Input(1, "RES_GOLD").item.count, 0);
    EXPECT_EQ(Output().item.count, 1);
    // The frame after the finish finds too little stock for another cycle. The log then holds one
    // start and one stop, whose reason says that resources are short.
    Frames(1, 1);
    EXPECT_EQ(logger->lines, (std::vector<std::string>{"CB_SAWMILL Tile_1 start",
                                                       "CB_SAWMILL Tile_1 stop Недостаточно ресурсов"}));
    // The test marks nothing as dirty itself, so production alone must have caused this save.
    const auto* record = repository->Get<CraftBuildingState>("CB_SAWMILL_38000");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->output, 1);
    EXPECT_EQ(record->input.find("RES_WOOD")->second, 1);
}

TEST_F(CraftBuildingTest, InputsArrivingMidCycleStartNoSecondCycleUntilTheFrameAfterTheFinish) {
    inventory->Initialize({});
    Spawn({});
    Stock(2, 1);
    Frames(1, 1);
    // Enough for two cycles, delivered while the first is still running. The finish takes 2 wood
    // and 1 gold and leaves 2 and 1, exactly what the second start needs.
    Stock(4, 2);
    Frames(1, 1);
    EXPECT_EQ(starts, 1);
    Frames(1, 1);  // the finish
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(finished.size(), 1u);
    Frames(1, 1);
    EXPECT_EQ(starts, 2);
}

TEST_F(CraftBuildingTest, AFinishIsCappedAtTheOutputLimitAndAFullZoneStopsWithItsReason) {
    inventory->Initialize({});
    Model model;
    model.yield = 3;
    model.levels = {{1, {4, 2}, 10, 0}};
    auto state = std::make_shared<CraftBuildingState>("CB_SAWMILL", "CB_SAWMILL_38000");
    // One unit of room is left below the limit of 10, while a cycle yields 3. The finish therefore
    // fills up to 10 and reports 1, the amount really added, and not 3.
    state->output = 9;
    Spawn(model, state.get());
    Stock(2, 1);
    Frames(1, 1);
    EXPECT_EQ(Output().item.count, 10);
    // The last entry is read because the restored 9 planks are output reported through the same
    // component.
    EXPECT_EQ(finished.back(), 1);
    Stock(2, 1);
    Frames(1, 1);
    EXPECT_EQ(logger->lines.back(), "CB_SAWMILL Tile_1 stop Хранилище переполнено");
    // A full output zone keeps the next cycle from starting, so the inputs stay in place. The
    // logged reason says that the storage is full.
    EXPECT_EQ(Input(0, "RES_WOOD").item.count, 2);
}

TEST_F(CraftBuildingTest, UnitsInFlightCountForFullAndTheSaveButNotForTheStart) {
    inventory->Initialize({});
    Spawn({});
    Stock(1, 1);
    // One wood has landed and three are on their way. Together they reach the limit of 4, so the
    // zone is full, but a start needs 2 landed units and finds 1.
    Input(0, "RES_WOOD").reservedCount = 3;
    EXPECT_TRUE(InputZone(0).IsFull());
    Frames(2, 1);
    EXPECT_EQ(starts, 0);
    // No cycle has run, so the save is asked for by hand. It writes 1 + 3 = 4 wood, so units still
    // in flight are not lost from the record.
    Ecs::Extensions::SetDirty(building);
    world->Commit();
    RunFrame(*world, 0);
    EXPECT_EQ(repository->Get<CraftBuildingState>("CB_SAWMILL_38000")->input.find("RES_WOOD")->second, 4);
}

TEST_F(CraftBuildingTest, ARestoreAtTheThirdOfFourLevelsUsesItsValuesAndSavesItUnchanged) {
    inventory->Initialize({});
    Model model;
    model.levels = {{3, {4, 2}, 3, 0}, {2, {6, 3}, 5, 4}, {1.5f, {8, 4}, 7, 6}, {1, {10, 5}, 9, 8}};
    auto state = std::make_shared<CraftBuildingState>("CB_SAWMILL", "CB_SAWMILL_38000");
    // The saved level is an index, so 2 means the third row: 1.5 s per cycle and limits of 8 wood
    // and 4 gold.
    state->level = 2;
    state->input["RES_WOOD"] = 4;
    state->output = 2;
    repository->AddObjectState("LOC_1", state);
    Spawn(model, state.get());
    EXPECT_EQ(InputZone(0).totalLimit, 8);
    EXPECT_EQ(Input(1, "RES_GOLD").limit, 4);
    EXPECT_EQ(Input(0, "RES_WOOD").item.count, 4);
    EXPECT_FLOAT_EQ(Processor().maxTime, 1.5f);
    ASSERT_NE(Offer(), nullptr);
    // The offer describes the next row, index 3: its price is 8 gold, and the two values are the
    // wood limits before and after, 8 and 10.
    EXPECT_EQ(Offer()->level, 3);
    EXPECT_EQ(Offer()->price.at(0).count, 8);
    EXPECT_EQ(Offer()->fromValue, 8);
    EXPECT_EQ(Offer()->toValue, 10);
    // The views are restored from frames without a player, no flights.
    RunFrame(*world, 0);
    // Wood alone has stock, so it alone gets a frame; the empty gold zone gets none.
    ASSERT_EQ(inputFrames.size(), 1u);
    EXPECT_TRUE(inputFrames[0].first.IsNull());
    EXPECT_EQ(inputFrames[0].totalInputItemCount, 4);
    EXPECT_EQ(landings, 0);
    ASSERT_FALSE(finished.empty());
    // The 2 restored planks arrive as a finish with that count, although no cycle has ended.
    EXPECT_EQ(finished.front(), 2);
    // The frame above must not alter the record: neither the restore nor its frames may count the
    // stock a second time.
    EXPECT_EQ(state->level, 2);
    EXPECT_EQ(state->output, 2);
    EXPECT_EQ(state->input.find("RES_WOOD")->second, 4);
}

TEST_F(CraftBuildingTest, SavedRecordsOutOfRangeAreBroughtIntoRange) {
    struct Case {
        const char* name;
        int level;
        std::string inputId;
        int inputCount;
        int expectedLevel;
        int expectedWood;
    };
    // The default model has level indexes 0 and 1, so a level of 5 becomes 1 and -2 becomes 0. A
    // count of -3 becomes 0, and an id outside the recipe is dropped. Stock of 9 above the limit
    // of 4 is kept, since it is a valid amount.
    const Case cases[] = {
        {"level past the last", 5, "RES_WOOD", 1, 1, 1},
        {"negative level", -2, "RES_WOOD", 1, 0, 1},
        {"negative input count", 0, "RES_WOOD", -3, 0, 0},
        {"input outside the recipe", 0, "RES_STONE", 2, 0, 0},
        {"stock above the limit kept", 0, "RES_WOOD", 9, 0, 9},
    };
    inventory->Initialize({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each row, so that a warning from an earlier row cannot satisfy this
        // one.
        Kestrel::Testing::LogCapture log;
        CraftBuildingState state("CB_SAWMILL", "CB_SAWMILL_38000");
        state.level = c.level;
        state.input[c.inputId] = c.inputCount;
        Spawn({}, &state);
        EXPECT_EQ(Building().currentLevelIndex, c.expectedLevel);
        EXPECT_EQ(Input(0, "RES_WOOD").item.count, c.expectedWood);
        EXPECT_FALSE(InputZone(0).limitedResources.contains("RES_STONE"));
        const bool logged = log.Contains(Kestrel::Engine::LogType::Warning, "CB_SAWMILL_38000");
        // A warning naming the building is expected just where a value was corrected. The
        // expectation hangs on the text of the row's name, so renaming that row changes the
        // outcome of this check.
        EXPECT_EQ(logged, std::string(c.name) != "stock above the limit kept");
    }
}

TEST_F(CraftBuildingTest, AnUpgradeTakesTheFullPriceOrNoneAndKeepsTheOutputLimitAndDuration) {
    struct Case {
        int gold;
        int expectedLevel;
        int expectedGold;
    };
    // The next level costs 4 gold. With 4 the upgrade goes through and leaves 0; with 3 it is
    // refused and all 3 remain.
    for (const Case& c : {Case{4, 1, 0}, Case{3, 0, 3}}) {
        SCOPED_TRACE(c.gold);
        // The second row needs a building at level 0 and an untouched inventory, so the world is
        // rebuilt. That also replaces the gold entity, which is why the inventory is initialized
        // after this block.
        if (c.gold != 4) {
            TearDown();
            SetUp();
        }
        inventory->Initialize({{gold, c.gold}});
        Spawn({});
        UpgradeLevelAction().DoAction(*world, building);
        RunFrame(*world, 0);
        EXPECT_EQ(Building().currentLevelIndex, c.expectedLevel);
        EXPECT_EQ(inventory->GetItemCount("RES_GOLD"), c.expectedGold);
        // The flag is gone after one frame in either case, so a refused upgrade is not tried again
        // later.
        EXPECT_FALSE(world->GetStash<UpgradeFlag>().Has(building));
        EXPECT_EQ(InputZone(0).totalLimit, c.expectedLevel == 1 ? 6 : 4);
        EXPECT_EQ(Input(1, "RES_GOLD").limit, c.expectedLevel == 1 ? 3 : 2);
        // An upgrade raises the input limits alone. The output limit stays at 3 and the duration
        // at 3 s, although the row of the new level says 5 and 2 s; a restore, by contrast, takes
        // the duration of the saved level.
        EXPECT_EQ(world->GetStash<ResourceStorageOutputZone>().Get(output.entity).totalLimit, 3);
        EXPECT_FLOAT_EQ(Processor().maxTime, 3);
        // Upgrading at the second-to-last level removes the offer; a refusal keeps it.
        EXPECT_EQ(Offer() == nullptr, c.expectedLevel == 1);
    }
}

TEST_F(CraftBuildingTest, ExtraZonesStayHiddenAndALockedBuildingShowsItsRecipeZonesOnUnlock) {
    inventory->Initialize({});
    Model model;
    model.zones = 3;
    // Nothing named CB_OTHER starts in this test, so the condition stays unmet and the building
    // spawns locked.
    model.conditions = {std::make_shared<CraftStartedConditionSpecification>(
        std::vector<std::string>{"CB_OTHER"}, std::make_shared<const Ecs::Conditions::HintData>())};
    Spawn(model);
    EXPECT_TRUE(world->GetStash<Ecs::Actions::IsLocked>().Has(building));
    EXPECT_FALSE(Shown(inputs[0]));
    EXPECT_FALSE(Shown(output));
    // The recipe has two inputs, so the third zone is never set up as storage and must stay hidden
    // even after the unlock.
    EXPECT_FALSE(world->GetStash<ResourceStorageInputZone>().Has(inputs[2].entity));
    EXPECT_TRUE(world->GetStash<Ecs::Handlers::BalloonParentComponent>().Has(building));

    // The test plays the part of the unlocking action: it removes the lock and sets the one-frame
    // signal, and the next frame shows the zones.
    world->GetStash<Ecs::Actions::IsLocked>().Remove(building);
    world->GetStash<Ecs::Actions::ObjectUnlockedFrame>().Set(building, {});
    RunFrame(*world, 0);
    EXPECT_TRUE(Shown(inputs[0]));
    EXPECT_TRUE(Shown(inputs[1]));
    EXPECT_FALSE(Shown(inputs[2]));
    EXPECT_TRUE(Shown(output));
}

TEST_F(CraftBuildingTest, APerformedActivationHandlerSpawnsUnlocked) {
    inventory->Initialize({});
    Model model;
    model.conditions = {std::make_shared<CraftStartedConditionSpecification>(
        std::vector<std::string>{"CB_OTHER"}, std::make_shared<const Ecs::Conditions::HintData>())};
    CraftBuildingState state("CB_SAWMILL", "CB_SAWMILL_38000");
    auto handler = std::make_shared<Cobbleton::World::HandlerState>();
    // The restore finds the saved activation by this id. Since it was performed, the building is
    // not locked again, even though its condition is still unmet.
    handler->id = "activation_handler";
    handler->isPerformed = true;
    state.handlers.push_back(handler);
    Spawn(model, &state);
    EXPECT_FALSE(world->GetStash<Ecs::Actions::IsLocked>().Has(building));
    EXPECT_TRUE(Shown(inputs[0]));
}

TEST_F(CraftBuildingTest, TheOutputVisualStaysWhileACycleRunsAndGoesWhenIdleAndEmpty) {
    inventory->Initialize({});
    auto state = std::make_shared<CraftBuildingState>("CB_SAWMILL", "CB_SAWMILL_38000");
    state->output = 1;
    Spawn({}, state.get());
    const Entity player = world->CreateEntity();
    // Empties the output zone and reports the taking for one frame. The output frame is removed by
    // hand because the fixture's cleanup step does not clear that component.
    const auto takeLast = [&] {
        Output().item.count = 0;
        world->GetStash<ResourceStorageOutputFrame>().Set(output.entity, ResourceStorageOutputFrame{plank, player});
        RunFrame(*world, 0.5f);
        world->GetStash<ResourceStorageOutputFrame>().Remove(output.entity);
    };
    Stock(2, 1);
    RunFrame(*world, 0.5f);  // a cycle runs
    EXPECT_TRUE(visual->ActiveSelf());
    takeLast();
    // The zone is empty, but only 1 s of the 3 s cycle has passed, so the visual stays for the
    // plank still to come.
    EXPECT_TRUE(visual->ActiveSelf());
    Frames(5, 1);  // the cycle ends with its unit, then idles without inputs
    EXPECT_EQ(Output().item.count, 1);
    // Now the zone is empty and no cycle is running, and both are needed for the visual to go.
    takeLast();
    EXPECT_FALSE(visual->ActiveSelf());
}

TEST_F(CraftBuildingTest, CraftStartedIsMetByOneStartOfARepeatedBuildingAndSavesItsState) {
    inventory->Initialize({});
    Spawn({});
    // The repeated id is kept once, in its first position, so a single start of that building
    // satisfies both mentions.
    CraftStartedConditionSpecification blueprint({"CB_SAWMILL", "CB_SAWMILL", "CB_MILL"},
                                                     std::make_shared<const Ecs::Conditions::HintData>());
    EXPECT_EQ(blueprint.CraftBuildingIds(), (std::vector<std::string>{"CB_SAWMILL", "CB_MILL"}));
    auto condition = std::dynamic_pointer_cast<CraftStartedCondition>(
        conditions.CreateCondition("QUEST", blueprint, Ecs::Conditions::SimpleConditionStateProvider()));
    ASSERT_NE(condition, nullptr);
    const Entity handler = world->CreateEntity();
    // The condition is added before the cycle begins, so that the start is there for it to track;
    // the start component lasts for one frame.
    condition->OnAdd(*world, handler);
    world->Commit();
    Stock(2, 1);
    Frames(1, 1);
    // One of the two distinct buildings has started. CB_MILL is still missing, so the condition is
    // not met, but the progress is already in its state.
    EXPECT_FALSE(condition->UpdateIsMet(*world, handler));
    const auto* saved = dynamic_cast<const CraftStartedConditionState*>(condition->GetCurrentState(handler).get());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->craftStarted, std::vector<std::string>{"CB_SAWMILL"});
    // The handler is marked for saving by this partial progress, without waiting for the condition
    // to be met.
    EXPECT_TRUE(world->GetStash<Ecs::Database::IsDirtyFlag>().Has(handler));

    // Restored with every id started: met at once, not tracking.
    auto restored = std::make_shared<CraftStartedConditionState>();
    // Both distinct ids are present, so nothing is left to wait for and the tracker is told not to
    // track from the start.
    restored->craftStarted = {"CB_SAWMILL", "CB_MILL"};
    CraftStartedCondition met(std::make_shared<const std::vector<std::string>>(blueprint.CraftBuildingIds()),
                              restored, nullptr);
    const Entity other = world->CreateEntity();
    met.OnAdd(*world, other);
    EXPECT_FALSE(world->GetStash<CraftStartedTracker>().Get(other).ShouldTrack());
    EXPECT_TRUE(met.UpdateIsMet(*world, other));
}

}  // namespace
}  // namespace Cobbleton::Testing
