/*
 * Runs a resource getter through its systems frame by frame and checks its components, the
 * inventory, the analytics and the saved record. The fixture builds one world and one system group
 * per test. Spawn then creates a getter entity and its output zone, and the accessors read the
 * pair spawned last. A test fills the inventory, spawns, sets any flag or contact it needs and
 * runs frames, because the systems act on components and not on direct calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/components/BuildingComponents.h"
#include "buildings/getters/ResourceGetter.h"
#include "buildings/records/ResourceGetterState.h"
#include "buildings/storage/StorageSystems.h"
#include "buildings/upgrade/Upgrade.h"
#include "buildings/production/ProductionTestSupport.h"
#include "items/components/InventoryModel.h"
#include "items/components/ItemTemplate.h"
#include "stages/CurrentStageProvider.h"
#include "stages/components/WorldObjectComponent.h"
#include "support/LogCapture.h"
#include "support/QuietAnalyticEventsSender.h"
#include "support/QuietGameLogger.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"
#include "world/common/ProcessorComponent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/database/IsDirtyFlag.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Testing {
namespace {

using namespace Buildings;
using Ecs::Common::ProcessorComponent;

class RecordingAnalytics final : public QuietAnalyticEventsSender {
public:
    void SendBuildingUpgrade(std::string buildingId, int step) override {
        // Joins id and step with a space: an upgrade to index 1 reads "RG_QUARRY 1".
        upgrades.push_back(buildingId + " " + std::to_string(step));
    }
    std::vector<std::string> upgrades;
};

// One upgrade level in short form; Spawn turns its position in the list into the level number.
struct LevelRow {
    float duration;
    int limit;
    int price;  // 0: no price item
};

// A quarry's systems in the stage's order: output transfer, upgrade, produce, save.
class ResourceGetterTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = MakeWorld();
        stone = Item("RES_STONE");
        gold = Item("RES_GOLD");
        stage->SetStage("LOC_1");
        inventory = std::make_shared<Items::InventoryModel>(std::make_shared<Items::BackpackModel>(),
                                                            std::make_shared<QuietAnalyticEventsSender>(),
                                                            std::make_shared<QuietGameLogger>());
        GroupBuilder builder(Ecs::SystemGroupIds::Stage);
        // Output runs before production, so a unit taken in a frame frees room that production can
        // use in that same frame. The quest handler is null here, and the test that takes from a
        // full zone transfers a unit that way.
        builder.Update(std::make_shared<ResourceStorageOutputSystem>(inventory, nullptr))
            .Update(std::make_shared<ResourceGetterUpgradeSystem>(inventory, analytics, settings))
            .Update(std::make_shared<ResourceGetterProduceSystem>())
            .Late(std::make_shared<ResourceGetterSerializationSystem>(repository, stage))
            .Cleanup(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>());
        cobble = std::make_unique<Ecs::CobbleWorld>(world);
        cobble->PushSystems(builder.Build());
        RunFrame(*world, 0);
        // Spawn hands these settings to the factory, so the name has to be set before the first
        // spawn; the offer later shows its entry key "cap".
        settings->resourceGetterLimitName = Kestrel::Engine::LocalizedString(Kestrel::Engine::TableReference("UI"),
                                                                             Kestrel::Engine::TableEntryReference("cap"));
    }
    void TearDown() override { world->Dispose(); }

    Entity Item(const std::string& id) {
        const Entity entity = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(entity, Items::ItemTemplate{id});
        world->GetStash<Items::ResourceTemplate>().Set(entity, Items::ResourceTemplate{});
        return entity;
    }

    // A null `state` gives a new getter at level index 0 with empty stock; otherwise level and
    // stock come from the record. Another call creates new entities and points `getter` and `zone`
    // at them, so the accessors no longer reach the earlier pair.
    Entity Spawn(const std::vector<LevelRow>& rows, const ResourceGetterState* state = nullptr) {
        auto levels = std::make_shared<std::vector<ResourceGetterLevel>>();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Level numbers start at 1 while currentLevelIndex starts at 0: the first row is level
            // 1 at index 0. A price of 0 or less becomes an empty item, which means no price.
            levels->push_back(ResourceGetterLevel{static_cast<int>(i) + 1, rows[i].duration, rows[i].limit,
                                                  rows[i].price > 0 ? Items::CountedEntityItem(gold, rows[i].price)
                                                                     : Items::CountedEntityItem()});
        }
        ResourceGetter data;
        data.dataModel = std::make_shared<ResourceGetterDataModel>();
        data.dataModel->SetName("RG_QUARRY");
        // Scales the zone's hand-out interval, not the production cycle, which takes its duration
        // from the level row.
        data.timeData.modifier = 0.5f;
        zone = world->CreateEntity();
        getter = world->CreateEntity();
        // The second id is the unique one, under which the record is later looked up in the
        // repository.
        world->GetStash<Stages::WorldObjectComponent>().Set(getter, {"RG_QUARRY", "RG_QUARRY_38001"});
        ResourceGetterFactory::Create(*world, data, ResourceGetterTemplate{stone, levels}, state, *settings, getter,
                                      zone);
        world->GetStash<Ecs::Common::Activation::IsActive>().Set(getter, {});
        world->Commit();
        return getter;
    }
    // These accessors need a prior Spawn and look the component up anew on every call, so a test
    // sees the state after the latest frame.
    ResourceGetterComponent& Getter() { return world->GetStash<ResourceGetterComponent>().Get(getter); }
    ResourceStorageOutputZone& Zone() { return world->GetStash<ResourceStorageOutputZone>().Get(zone); }
    // The result of find is dereferenced unchecked, so the zone must hold "RES_STONE".
    Utils::LimitedResource& Stock() { return Zone().limitedResources.find("RES_STONE")->second; }
    ProcessorComponent& Processor() { return world->GetStash<ProcessorComponent>().Get(getter); }
    // Uses TryGet because a getter may have no offer; null is an expected answer here.
    const UpgradeComponent* Offer() { return world->GetStash<UpgradeComponent>().TryGet(getter); }
    void Frames(int count, float deltaTime) {
        for (int i = 0; i < count; ++i) {
            RunFrame(*world, deltaTime);
        }
    }

    std::shared_ptr<World> world;
    std::unique_ptr<Ecs::CobbleWorld> cobble;
    std::shared_ptr<Items::InventoryModel> inventory;
    // Created with the fixture, before SetUp passes these objects to the systems; the tests keep
    // the same pointers to inspect or seed them.
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<UpgradeBuildingLocalizationSettings> settings = std::make_shared<UpgradeBuildingLocalizationSettings>();
    std::shared_ptr<RecordsRepository> repository = std::make_shared<RecordsRepository>();
    std::shared_ptr<Stages::CurrentStageProvider> stage = std::make_shared<Stages::CurrentStageProvider>();
    Entity stone;
    Entity gold;
    Entity zone;
    Entity getter;
};

// A row's price is what it costs to reach that row, so the first row has none. Going through all
// the levels costs 3 + 6 = 9 gold.
const std::vector<LevelRow> Quarry = {{2, 3, 0}, {1.5f, 5, 3}, {1, 8, 6}};

TEST_F(ResourceGetterTest, ProducesOneUnitPerCycleUntilTheZoneIsFullAndSavesItsFirstRecord) {
    inventory->Initialize({});
    Spawn(Quarry);
    EXPECT_EQ(Zone().sourceType, Items::ItemSourceType::ResourceGetter);
    EXPECT_EQ(Zone().originId, "RG_QUARRY");
    // Four seconds at 2 s per cycle make two units.
    Frames(4, 1);
    EXPECT_EQ(Stock().item.count, 2);
    // Ten more seconds would be enough for five units, but the first level's limit stops the stock
    // at 3.
    Frames(10, 1);
    EXPECT_EQ(Stock().item.count, 3);
    EXPECT_EQ(Processor().currentTime, 0);  // full: no time accumulates
    const auto* record = repository->Get<ResourceGetterState>("RG_QUARRY_38001");
    ASSERT_NE(record, nullptr);
    // The record holds the zero-based index, not the level number.
    EXPECT_EQ(record->level, 0);
    EXPECT_EQ(record->output, 3);
}

TEST_F(ResourceGetterTest, TakingOneFromAFullZoneRestartsTheCycleInTheSameFrame) {
    inventory->Initialize({});
    ResourceGetterState state("RG_QUARRY", "RG_QUARRY_38001");
    state.output = 3;
    Spawn(Quarry, &state);
    const Entity player = world->CreateEntity();
    // The contact is set by hand, since this group has no system that turns collisions into
    // contacts.
    world->GetStash<ResourceStorageCollision>().Set(zone, {player});
    world->Commit();
    RunFrame(*world, 0.5f);  // the zone's first interval: the curve at 0 (1) times 0.5
    EXPECT_EQ(Stock().item.count, 2);
    EXPECT_EQ(inventory->GetItemCount("RES_STONE"), 1);
    // Production ran after the transfer, saw 2 of 3 units and counted this frame's 0.5 s. In the
    // reverse order it would have met a full zone and left the time at 0.
    EXPECT_FLOAT_EQ(Processor().currentTime, 0.5f);
}

TEST_F(ResourceGetterTest, ARestoredGetterOffersTheNextPriceAndSavesItsRecordUnchanged) {
    inventory->Initialize({});
    auto state = std::make_shared<ResourceGetterState>("RG_QUARRY", "RG_QUARRY_38001");
    state->level = 1;
    state->output = 3;
    repository->AddObjectState("LOC_1", state);
    // The getter is restored from the same object that the repository holds.
    Spawn(Quarry, state.get());
    EXPECT_EQ(Getter().currentLevelIndex, 1);
    EXPECT_EQ(Zone().totalLimit, 5);
    EXPECT_EQ(Stock().item.count, 3);
    // A restored getter takes the duration of its saved level, here the 1.5 s of row 1.
    EXPECT_FLOAT_EQ(Processor().maxTime, 1.5f);
    ASSERT_NE(Offer(), nullptr);
    // The offer describes the next row: index 2, its price of 6, and the limit going from 5 to 8.
    EXPECT_EQ(Offer()->level, 2);
    EXPECT_EQ(Offer()->price.at(0).count, 6);
    EXPECT_EQ(Offer()->fromValue, 5);
    EXPECT_EQ(Offer()->toValue, 8);
    EXPECT_EQ(Offer()->parameterName.Entry().Key(), "cap");

    Ecs::Extensions::SetDirty(getter);
    world->Commit();
    // A frame of zero length adds no production time, so the stock of 3 cannot grow before the
    // record is checked.
    RunFrame(*world, 0);
    EXPECT_EQ(state->level, 1);
    EXPECT_EQ(state->output, 3);
}

TEST_F(ResourceGetterTest, AnUpgradeTakesTheFullPriceRaisesTheCapacityAndKeepsTheCycleDuration) {
    inventory->Initialize({{gold, 10}});
    Spawn(Quarry);
    world->GetStash<UpgradeFlag>().Set(getter, {});
    RunFrame(*world, 0);
    EXPECT_EQ(Getter().currentLevelIndex, 1);
    EXPECT_EQ(Zone().totalLimit, 5);
    // The limit is kept both on the zone and on its resource entry, and an upgrade has to raise
    // the two together.
    EXPECT_EQ(Stock().limit, 5);
    // Still the 2 s of row 0, although row 1 says 1.5 s; a getter restored at that level starts
    // with 1.5 s instead.
    EXPECT_FLOAT_EQ(Processor().maxTime, 2);
    EXPECT_EQ(inventory->GetItemCount("RES_GOLD"), 7);
    // The request is used up, so one flag buys one level; the next upgrade needs a new flag.
    EXPECT_FALSE(world->GetStash<UpgradeFlag>().Has(getter));
    ASSERT_NE(Offer(), nullptr);
    EXPECT_EQ(Offer()->level, 2);
    EXPECT_EQ(analytics->upgrades, std::vector<std::string>{"RG_QUARRY 1"});

    // The second-to-last level's upgrade removes the offer.
    world->GetStash<UpgradeFlag>().Set(getter, {});
    RunFrame(*world, 0);
    EXPECT_EQ(Getter().currentLevelIndex, 2);
    EXPECT_EQ(Offer(), nullptr);
    // 10 - 3 - 6 = 1: both upgrades were paid from the same gold.
    EXPECT_EQ(inventory->GetItemCount("RES_GOLD"), 1);
}

TEST_F(ResourceGetterTest, AnUpgradeWithLessThanThePriceIsRefusedAndLogged) {
    // One gold short of the 3 that row 1 costs.
    inventory->Initialize({{gold, 2}});
    Spawn(Quarry);
    Kestrel::Testing::LogCapture log;
    world->GetStash<UpgradeFlag>().Set(getter, {});
    RunFrame(*world, 0);
    EXPECT_EQ(Getter().currentLevelIndex, 0);
    EXPECT_EQ(Zone().totalLimit, 3);
    EXPECT_EQ(inventory->GetItemCount("RES_GOLD"), 2);
    // A refusal also removes the flag, so the upgrade is not tried again by itself, while the
    // offer stays for a later request.
    EXPECT_FALSE(world->GetStash<UpgradeFlag>().Has(getter));
    EXPECT_NE(Offer(), nullptr);
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Warning, "RG_QUARRY"));
    // The warning names the price as count and quoted item id.
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Warning, "3 \"RES_GOLD\""));
    EXPECT_TRUE(analytics->upgrades.empty());
}

TEST_F(ResourceGetterTest, SavedRecordsOutOfRangeAreBroughtIntoRangeAndStockAboveTheLimitIsKept) {
    struct Case {
        const char* name;
        int level;
        int output;
        int expectedLevel;
        int expectedOutput;
        bool logged;
    };
    // With three rows the valid indexes are 0 to 2, so 7 becomes 2 and -1 becomes 0. Negative
    // stock becomes 0. A stock of 9 over the limit of 3 is kept and logs no warning.
    const Case cases[] = {
        {"level past the last", 7, 1, 2, 1, true},
        {"negative level", -1, 1, 0, 1, true},
        {"negative output", 0, -4, 0, 0, true},
        {"stock above the limit", 0, 9, 0, 9, false},
    };
    inventory->Initialize({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture per case keeps a warning from an earlier case from counting for this one.
        Kestrel::Testing::LogCapture log;
        ResourceGetterState state("RG_QUARRY", "RG_QUARRY_38001");
        state.level = c.level;
        state.output = c.output;
        Spawn(Quarry, &state);
        // No frame has run since the spawn, so the values were already corrected while the getter
        // was created.
        EXPECT_EQ(Getter().currentLevelIndex, c.expectedLevel);
        EXPECT_EQ(Stock().item.count, c.expectedOutput);
        EXPECT_EQ(log.Contains(Kestrel::Engine::LogType::Warning, "RG_QUARRY_38001"), c.logged);
    }
}

TEST_F(ResourceGetterTest, ALevelWithoutAPriceItemIsNotOffered) {
    inventory->Initialize({{gold, 10}});
    // A higher level exists and there is gold enough; the missing price alone withholds the offer.
    Spawn({{2, 3, 0}, {1, 5, 0}});
    EXPECT_EQ(Offer(), nullptr);
    // Without an offer the action must not set the flag, or the next frame would treat it as an
    // upgrade request.
    UpgradeLevelAction().DoAction(*world, getter);
    EXPECT_FALSE(world->GetStash<UpgradeFlag>().Has(getter));
}

}  // namespace
}  // namespace Cobbleton::Testing
