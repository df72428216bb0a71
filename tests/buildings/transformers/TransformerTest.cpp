/*
 * Exercises a transformer building from its template to its saved record: level prices, the input
 * zone, the active handler, the upgrade and a reload. Handler rows become a template, and the
 * template with a spawn state becomes a transformer and its zone; a test then edits the zone or
 * sets the upgrade flag and runs frames. Upgrades are applied ahead of the tracking and activation
 * systems and the record is written late, so one frame carries a raised level through to the
 * repository. Recorders catch what is announced to quests, analytics and the log. The helpers act
 * on the building spawned last.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "buildings/components/BuildingComponents.h"
#include "buildings/production/ProductionTestSupport.h"
#include "buildings/records/TransformerBuildingState.h"
#include "buildings/transformers/Transformer.h"
#include "buildings/transformers/TransformerConditions.h"
#include "buildings/upgrade/Upgrade.h"
#include "items/components/ItemTemplate.h"
#include "platform/engine/objects/GameObject.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "stages/CurrentStageProvider.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/worldobjects/WorldObjectRegistry.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "support/QuietAnalyticEventsSender.h"
#include "support/QuietGameLogger.h"
#include "units/interaction/InteractionComponents.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"
#include "world/common/TransformComponent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/conditions/ConditionComponents.h"
#include "world/conditions/ConditionsFactory.h"
#include "world/conditions/HintData.h"
#include "world/extensions/EntityExtensions.h"
#include "world/handlers/HandlerComponents.h"

namespace Cobbleton::Testing {
namespace {

using namespace Buildings;
using Ecs::Common::Activation::IsActive;
using Ecs::Handlers::Handler;

// Turns an upgrade event into a string such as "TB_MILL 1 started", where 1 is the level index
// reached, so that a test can compare a whole sequence at once. Events of other types are not
// recorded, but they too go on to the base Publish.
class RecordingQuestEvents final : public Quest::QuestEventHandler {
public:
    RecordingQuestEvents() { Initialize(); }
    std::vector<std::string> upgrades;

protected:
    void Publish(const Quest::QuestEvent& event) override {
        if (const auto* upgrade = dynamic_cast<const Quest::TransformerUpgradeEvent*>(&event)) {
            upgrades.push_back(upgrade->ModelId + " " + std::to_string(upgrade->UpgradedLevelIndex) +
                               (upgrade->IsAnimationDone ? " done" : " started"));
        }
        QuestEventHandler::Publish(event);
    }
};

// The sinks count differently: after an upgrade from index 0 to index 1 this one holds "TB_MILL
// 1", while the game logger's recorder holds "TB_MILL 2".
class RecordingAnalytics final : public QuietAnalyticEventsSender {
public:
    void SendBuildingUpgrade(std::string buildingId, int step) override {
        upgrades.push_back(buildingId + " " + std::to_string(step));
    }
    std::vector<std::string> upgrades;
};

class RecordingLogger final : public QuietGameLogger {
public:
    void LogUpgradeTransformer(std::string_view id, int level) override {
        lines.push_back(std::string(id) + " " + std::to_string(level));
    }
    std::vector<std::string> lines;
};

// A handler row: the level index its level condition requires (none: no level condition), its price
// and whether it asks for the upgrade.
struct HandlerRow {
    std::string id;
    std::optional<int> levelIndex;
    // An empty list adds no price condition to the handler. Its level then falls back to the
    // any-level price, if the template has one.
    std::vector<std::pair<std::string, int>> price;
    bool upgrades = true;
};

// A mill's systems in the stage's order: deliveries, upgrade, level tracking, price tracking,
// handler activation; its record late.
class TransformerTest : public ::testing::Test {
protected:
    // The items must exist before a template is built, because Price looks them up by id. The
    // upgrade system stands ahead of the tracking and activation systems so that a new index
    // reaches them in the same frame, and serialization is late so that it stores the outcome of
    // that frame.
    void SetUp() override {
        stage->SetStage("LOC_1");
        items["RES_WOOD"] = Item("RES_WOOD");
        items["RES_STONE"] = Item("RES_STONE");
        items["RES_GOLD"] = Item("RES_GOLD");
        serialization->Construct(repository, stage);
        GroupBuilder builder(Ecs::SystemGroupIds::Stage);
        builder.Update(std::make_shared<TransformerViewSystem>(nullptr, Kestrel::CancellationToken()))
            .Update(std::make_shared<TransformerUpgradeSystem>(quest, analytics, logger))
            .Update(std::make_shared<TransformerLevelConditionTrackSystem>(registry))
            .Update(std::make_shared<TransformerItemPriceConditionTrackSystem>())
            .Update(std::make_shared<TransformerHandlerActivationSystem>())
            .Late(serialization);
        cobble = std::make_unique<Ecs::CobbleWorld>(world);
        cobble->PushSystems(builder.Build());
        RunFrame(*world, 0);
    }
    void TearDown() override { world->Dispose(); }

    Entity Item(const std::string& id) {
        const Entity entity = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(entity, Items::ItemTemplate{id});
        return entity;
    }

    // Rows are carried over one to one, duplicates included, so summing them is left to the code
    // under test. An id that SetUp did not create makes at() throw.
    std::vector<Items::CountedEntityItem> Price(const std::vector<std::pair<std::string, int>>& rows) {
        std::vector<Items::CountedEntityItem> price;
        for (const auto& [id, count] : rows) {
            price.emplace_back(items.at(id), count);
        }
        return price;
    }

    // Levels are numbered from 1 but addressed from 0, so index 0 is level 1. Durations follow the
    // same index: the first entry goes to level 1, and a level past the end of the list gets 0.
    TransformerTemplate Template(int levelCount, const std::vector<HandlerRow>& rows,
                                 std::vector<float> durations = {1.5f, 1.5f, 1.5f, 1.5f}) {
        TransformerBuildingDataModel model;
        model.SetName("TB_MILL");
        model.levels.resize(static_cast<std::size_t>(levelCount));
        for (int i = 0; i < levelCount; ++i) {
            model.levels[static_cast<std::size_t>(i)].level = i + 1;
        }
        std::vector<Handler> handlers;
        for (const HandlerRow& row : rows) {
            Handler handler;
            handler.id = row.id;
            // A row without an index leaves its handler tied to no level, and its price then
            // serves as the template's any-level price.
            if (row.levelIndex) {
                handler.conditions.push_back(
                    std::make_shared<TransformerLevelConditionSpecification>("", false, *row.levelIndex, nullptr));
            }
            if (!row.price.empty()) {
                handler.conditions.push_back(
                    std::make_shared<TransformerItemPriceConditionSpecification>(Price(row.price), nullptr));
            }
            if (row.upgrades) {
                handler.actions.push_back(std::make_shared<UpgradeLevelAction>());
            }
            handlers.push_back(std::move(handler));
        }
        return TransformerFactory::BuildTemplate(model, durations, std::move(handlers));
    }

    // The mill of the pack: wood, then wood and stone, then gold.
    TransformerTemplate Mill() {
        // Index 2 is the last of the three levels, so its handler carries a price but no upgrade
        // action.
        return Template(3, {{"handler_1", 0, {{"RES_WOOD", 3}}},
                            {"handler_2", 1, {{"RES_WOOD", 2}, {"RES_STONE", 2}}},
                            {"handler_3", 2, {{"RES_GOLD", 2}}, false}});
    }

    // Overwrites objectTemplate_, zone, zoneObject and transformer, so the helpers below refer to
    // the latest building; a test with two of them saves the handles and assigns them back.
    // Without a state the building starts from Fresh. Two buildings alive at once are given
    // different unique ids.
    Entity Spawn(const TransformerTemplate& objectTemplate, std::optional<TransformerSpawnState> state = std::nullopt,
                 const std::string& uniqueId = "TB_MILL_39201") {
        objectTemplate_ = std::make_shared<TransformerTemplate>(objectTemplate);
        zone = world->CreateEntity();
        zoneObject = &Kestrel::Engine::GameObject::Create("Zone");
        world->GetStash<Ecs::Common::TransformComponent>().Set(zone, {&zoneObject->GetTransform()});
        transformer = world->CreateEntity();
        world->GetStash<Stages::WorldObjectComponent>().Set(transformer, {"TB_MILL", uniqueId});
        TransformerBuilding data;
        data.model = std::make_shared<TransformerBuildingDataModel>();
        data.model->SetName("TB_MILL");
        data.interactClip = {0, 2};
        data.transform = &Kestrel::Engine::GameObject::Create("Mill").GetTransform();
        TransformerFactory::Create(*world, data, *objectTemplate_, state ? *state : TransformerFactory::Fresh(*objectTemplate_),
                                   conditions, transformer, zone, nullptr);
        // The tag is set by hand here. Without it the delivery and tracking systems pass the
        // transformer by, as the test with an inactive transformer shows.
        world->GetStash<IsActive>().Set(transformer, {});
        // Level conditions find a transformer through this registry, by model or by unique id, and
        // the order of adding counts: a model condition follows the first one.
        registry->Add("TB_MILL", uniqueId, transformer);
        world->Commit();
        return transformer;
    }

    // The registry entry goes first, while the entity is still alive. Tests that loop over cases
    // call this so that the same unique id can be spawned again.
    void Despawn() {
        registry->Remove("TB_MILL", transformer);
        world->DisposeEntity(transformer);
    }
    TransformerComponent& Component() { return world->GetStash<TransformerComponent>().Get(transformer); }
    const ResourceStorageInputZone* Zone() { return world->GetStash<ResourceStorageInputZone>().TryGet(zone); }
    // The id must be part of the price the zone asks now, because the lookup result is
    // dereferenced directly: a fresh mill has RES_WOOD but no RES_GOLD. An upgrade changes what
    // the zone asks, so fetch the resource again after one.
    Utils::LimitedResource& Resource(const std::string& id) {
        return world->GetStash<ResourceStorageInputZone>().Get(zone).limitedResources.find(id)->second;
    }
    const UpgradeComponent* Offer() { return world->GetStash<UpgradeComponent>().TryGet(transformer); }
    Entity HandlerAt(std::size_t i) {
        return world->GetStash<Ecs::Handlers::HandlerOwnerComponent>().Get(transformer).handlers.at(i);
    }
    // Gives one value per handler in the owner's order, which is the order of the rows passed to
    // Template.
    std::vector<bool> Active() {
        std::vector<bool> active;
        for (const Entity handler : world->GetStash<Ecs::Handlers::HandlerOwnerComponent>().Get(transformer).handlers) {
            active.push_back(world->GetStash<IsActive>().Has(handler));
        }
        return active;
    }
    // T is the live condition type, not its specification. The first match is evaluated through
    // UpdateIsMet, so this asks the condition afresh and does not read a stored answer. A handler
    // without such a condition fails the test explicitly, since a plain false would satisfy an
    // EXPECT_FALSE.
    template <class T>
    bool Met(std::size_t handler) {
        const Entity entity = HandlerAt(handler);
        for (const auto& condition : world->GetStash<Ecs::Conditions::ConditionComponent>().Get(entity).conditions) {
            if (dynamic_cast<T*>(condition.get()) != nullptr) {
                return condition->UpdateIsMet(*world, entity);
            }
        }
        ADD_FAILURE() << "no such condition";
        return false;
    }
    bool ZoneShown() { return zoneObject->ActiveSelf(); }
    // Sets the flag directly instead of going through a handler's action, so an upgrade can be
    // tried without its price being met. The commit comes before the frame that has to see the
    // flag.
    void Flag() {
        world->GetStash<UpgradeFlag>().Set(transformer, {});
        world->Commit();
    }
    void Frames(int count, float deltaTime) {
        for (int i = 0; i < count; ++i) {
            RunFrame(*world, deltaTime);
        }
    }
    // The state holds no saved conditions; a test that needs a collected count adds them itself.
    std::shared_ptr<Cobbleton::World::HandlerState> Saved(const std::string& id, bool performed) {
        auto state = std::make_shared<Cobbleton::World::HandlerState>();
        state->id = id;
        state->isPerformed = performed;
        return state;
    }

    // Declared first so that the engine exists before the world's initializer runs and is
    // destroyed after the other members.
    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<World> world = MakeWorld();
    std::unique_ptr<Ecs::CobbleWorld> cobble;
    std::shared_ptr<RecordingQuestEvents> quest = std::make_shared<RecordingQuestEvents>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<Stages::WorldObjectRegistry> registry = std::make_shared<Stages::WorldObjectRegistry>();
    std::shared_ptr<RecordsRepository> repository = std::make_shared<RecordsRepository>();
    std::shared_ptr<Stages::CurrentStageProvider> stage = std::make_shared<Stages::CurrentStageProvider>();
    std::shared_ptr<TransformerBuildingSerializationSystem> serialization =
        std::make_shared<TransformerBuildingSerializationSystem>();
    Ecs::Conditions::ConditionsFactory conditions{nullptr};
    std::map<std::string, Entity> items;
    std::shared_ptr<TransformerTemplate> objectTemplate_;
    Entity zone;
    Entity transformer;
    Kestrel::Engine::GameObject* zoneObject = nullptr;
};

TEST_F(TransformerTest, TheTemplateTiesEachLevelToItsHandlersPriceAndDuration) {
    const TransformerTemplate mill =
        Template(4, {{"handler_1", 0, {{"RES_WOOD", 3}}}, {"any", std::nullopt, {{"RES_GOLD", 1}}},
                     {"handler_3", 2, {{"RES_STONE", 2}}}, {"handler_4", 2, {{"RES_WOOD", 9}}}},
                 {1.5f, 2.5f});
    ASSERT_EQ(mill.levels->size(), 4u);
    struct Row {
        int level;
        std::string item;  // empty: one empty item
        int count;
        float duration;
    };
    // Two rows require index 2 and the first one wins, so level 3 costs 2 stone and not 9 wood.
    // Levels 2 and 4 have no row of their own and hold a single empty item with count 0 rather
    // than an empty price. Two durations were given, so levels 3 and 4 get 0.
    const std::vector<Row> expected = {{1, "RES_WOOD", 3, 1.5f}, {2, "", 0, 2.5f}, {3, "RES_STONE", 2, 0}, {4, "", 0, 0}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const TransformerBuildingLevel& level = (*mill.levels)[i];
        SCOPED_TRACE(level.level);
        EXPECT_EQ(level.level, expected[i].level);
        ASSERT_EQ(level.price.size(), 1u);
        EXPECT_EQ(level.price[0].Id(), expected[i].item);
        EXPECT_EQ(level.price[0].count, expected[i].count);
        EXPECT_FLOAT_EQ(level.upgradeClipDuration, expected[i].duration);
    }
    ASSERT_NE(mill.anyLevelUpgradePrice, nullptr);
    EXPECT_EQ(mill.anyLevelUpgradePrice->at(0).Id(), "RES_GOLD");

    // A model without levels must be refused, and the message has to name the model so that the
    // broken one can be found.
    TransformerBuildingDataModel empty;
    empty.SetName("TB_EMPTY");
    try {
        TransformerFactory::BuildTemplate(empty, {}, {});
        ADD_FAILURE() << "a model without levels built a template";
    } catch (const Kestrel::InvalidOperationException& error) {
        EXPECT_NE(std::string(error.what()).find("TB_EMPTY"), std::string::npos);
    }
}

TEST_F(TransformerTest, AFreshMillAsksTheFirstPriceFromZeroWithTheFirstHandlerActive) {
    Spawn(Mill());
    EXPECT_EQ(Component().currentLevelIndex, 0);
    ASSERT_NE(Zone(), nullptr);
    EXPECT_EQ(Zone()->type, Items::SpendResourceType::Upgrade);
    EXPECT_EQ(Zone()->id, "TB_MILL");
    EXPECT_EQ(Zone()->totalLimit, 3);
    EXPECT_EQ(Resource("RES_WOOD").item.count, 0);
    EXPECT_EQ(Active(), (std::vector<bool>{true, false, false}));
    ASSERT_NE(Offer(), nullptr);
    // The offer carries a level number and not an index: index 0 gives 1, and a building resumed
    // at index 1 gives 2.
    EXPECT_EQ(Offer()->level, 1);
    EXPECT_TRUE(world->GetStash<Units::InteractClipHolder>().Has(transformer));
    // Row i of the mill requires index i, so the two halves of each pair are equal here.
    EXPECT_EQ(world->GetStash<LevelRequiredHandlersComponent>().Get(transformer).handlers,
              (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}}));
}

TEST_F(TransformerTest, TheActiveHandlerIsTheOnlyOneOrTheFirstRequiringTheLevel) {
    struct Case {
        const char* name;
        std::vector<HandlerRow> rows;
        int savedLevel;
        std::vector<bool> active;
    };
    // These cases pin the choice made at spawn. A lone handler is active although it requires
    // index 2 and the building stands at 0. With several handlers the first whose index equals the
    // level is taken, and without a match none is active.
    const std::vector<Case> cases = {
        {"one handler, whatever it requires", {{"only", 2, {{"RES_WOOD", 1}}}}, 0, {true}},
        {"two on one index: the first", {{"a", 0, {{"RES_WOOD", 1}}}, {"b", 0, {{"RES_WOOD", 1}}}}, 0, {true, false}},
        {"saved at index 1", {{"a", 0, {{"RES_WOOD", 1}}}, {"b", 1, {{"RES_WOOD", 1}}}}, 1, {false, true}},
        {"none requires the level", {{"a", 1, {{"RES_WOOD", 1}}}, {"b", 2, {{"RES_WOOD", 1}}}}, 0, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TransformerTemplate objectTemplate = Template(3, c.rows);
        TransformerSpawnState state = TransformerFactory::Fresh(objectTemplate);
        state.level = c.savedLevel;
        Spawn(objectTemplate, state);
        EXPECT_EQ(Active(), c.active);
        Despawn();
    }
}

TEST_F(TransformerTest, ARecordResumesItsLevelAndCountsAndOutOfRangeValuesAreCorrectedAndLogged) {
    struct Case {
        const char* name;
        int level;
        std::vector<std::pair<std::string, int>> input;
        int expectedLevel;
        int wood;
        int stone;
        bool logged;
    };
    // With three levels the valid indexes are 0 to 2, so -3 becomes 0 and 7 becomes 2. At index 1
    // the wood limit is 2, so a saved 9 is cut to 2, and -4 stone is raised to 0. These
    // corrections log a warning with the building's unique id; a missing item simply reads 0 and
    // logs nothing.
    const std::vector<Case> cases = {
        {"index 1 with counts", 1, {{"RES_WOOD", 1}, {"RES_STONE", 2}}, 1, 1, 2, false},
        {"an id missing reads 0", 1, {{"RES_WOOD", 1}}, 1, 1, 0, false},
        {"a level below 0", -3, {}, 0, 0, 0, true},
        {"a level past the last", 7, {}, 2, 0, 0, true},
        {"a count above the limit", 1, {{"RES_WOOD", 9}}, 1, 2, 0, true},
        {"a negative count", 1, {{"RES_STONE", -4}}, 1, 0, 0, true},
    };
    const TransformerTemplate mill = Mill();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture is opened for each case before the record is read, so a warning from an
        // earlier case cannot count for this one.
        Kestrel::Testing::LogCapture log;
        TransformerBuildingState record("TB_MILL", "TB_MILL_39201");
        record.level = c.level;
        // The input is optional and has to be created before counts can be written into it.
        record.input.emplace();
        for (const auto& [id, count] : c.input) {
            (*record.input)[id] = count;
        }
        Spawn(mill, TransformerFactory::ReadState(mill, record));
        EXPECT_EQ(Component().currentLevelIndex, c.expectedLevel);
        // Wood and stone are both asked at index 1 alone. At the other indexes the zone lacks one
        // or both, and Resource would have nothing to return.
        if (c.expectedLevel == 1) {
            EXPECT_EQ(Resource("RES_WOOD").item.count, c.wood);
            EXPECT_EQ(Resource("RES_STONE").item.count, c.stone);
            EXPECT_EQ(Offer()->level, 2);
        }
        EXPECT_EQ(log.Contains(Kestrel::Engine::LogType::Warning, "TB_MILL_39201"), c.logged);
        Despawn();
    }
}

TEST_F(TransformerTest, AtTheLastLevelWithEveryHandlerPerformedTheMillOffersNothing) {
    const TransformerTemplate mill = Mill();
    TransformerSpawnState state;
    state.level = 2;
    // Two facts close the building: index 2 is the last level, and handler_3 is performed as well.
    // The next test keeps the level but leaves handler_3 waiting, and there the zone stays open.
    state.handlers = {Saved("handler_1", true), Saved("handler_2", true), Saved("handler_3", true)};
    Spawn(mill, state);
    EXPECT_EQ(Offer(), nullptr);
    EXPECT_FALSE(world->GetStash<Units::InteractClipHolder>().Has(transformer));
    EXPECT_FALSE(ZoneShown());
    EXPECT_TRUE(world->GetStash<LevelRequiredHandlersComponent>().Get(transformer).handlers.empty());
}

TEST_F(TransformerTest, AReloadAtTheLastLevelStillAsksItsPriceWhileItsHandlerWaits) {
    const TransformerTemplate mill = Mill();
    TransformerBuildingState record("TB_MILL", "TB_MILL_39201");
    record.level = 2;
    record.input.emplace();
    (*record.input)["RES_GOLD"] = 1;
    record.handlers = {Saved("handler_1", true), Saved("handler_2", true), Saved("handler_3", false)};
    Spawn(mill, TransformerFactory::ReadState(mill, record));
    // Offer and zone part ways here. Without a next level there is no offer, yet the zone still
    // asks the rest of handler_3's price, with 1 of 2 gold already in.
    EXPECT_EQ(Offer(), nullptr);
    EXPECT_TRUE(ZoneShown());
    ASSERT_NE(Zone(), nullptr);
    EXPECT_EQ(Resource("RES_GOLD").item.count, 1);
    EXPECT_EQ(Resource("RES_GOLD").limit, 2);
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, true}));
}

TEST_F(TransformerTest, AnEmptyLevelPriceFallsBackToTheAnyLevelPrice) {
    // handler_1 owns index 0 but brings no price, so the zone asks the 4 gold of the handler that
    // is tied to no level.
    Spawn(Template(3, {{"handler_1", 0, {}}, {"any", std::nullopt, {{"RES_GOLD", 4}}, false}}));
    ASSERT_NE(Zone(), nullptr);
    EXPECT_EQ(Zone()->totalLimit, 4);
    EXPECT_EQ(Resource("RES_GOLD").item.count, 0);
}

TEST_F(TransformerTest, ADuplicatedPriceItemSumsItsCounts) {
    // The rows of 2 and 3 wood become one zone entry with a limit of 5, so 4 is not enough and 5
    // is.
    Spawn(Template(2, {{"handler_1", 0, {{"RES_WOOD", 2}, {"RES_WOOD", 3}}}, {"handler_2", 1, {}, false}}));
    EXPECT_EQ(Zone()->limitedResources.size(), 1u);
    EXPECT_EQ(Resource("RES_WOOD").limit, 5);
    Resource("RES_WOOD").item.count = 4;
    // The count was written straight into the zone. A frame has to pass before the price tracking
    // system carries it to the handler, where the condition reads it.
    Frames(1, 0.1f);
    EXPECT_FALSE(Met<TransformerItemPriceCondition>(0));
    Resource("RES_WOOD").item.count = 5;
    Frames(1, 0.1f);
    EXPECT_TRUE(Met<TransformerItemPriceCondition>(0));
}

TEST_F(TransformerTest, AnUpgradeRaisesTheIndexAtOnceAndIsAnnouncedWhenItsClipHasPlayed) {
    Spawn(Mill());
    // Two units delivered and one reserved make up the price of 3, so the condition is met before
    // the last unit lands.
    Resource("RES_WOOD").item.count = 2;
    Resource("RES_WOOD").reservedCount = 1;  // the third unit is still flying
    Frames(1, 0.1f);
    EXPECT_TRUE(Met<TransformerItemPriceCondition>(0));
    EXPECT_TRUE(Met<TransformerLevelCondition>(0));

    Flag();
    Frames(1, 0.1f);
    EXPECT_EQ(Component().currentLevelIndex, 1);
    EXPECT_EQ(quest->upgrades, (std::vector<std::string>{"TB_MILL 1 started"}));
    EXPECT_EQ(analytics->upgrades, (std::vector<std::string>{"TB_MILL 1"}));
    EXPECT_EQ(logger->lines, (std::vector<std::string>{"TB_MILL 2"}));
    EXPECT_EQ(Active(), (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(world->GetStash<UpgradeFlag>().Has(transformer));
    // The new zone asks wood and stone from 0; the flying wood lands in it.
    EXPECT_EQ(Zone()->totalLimit, 4);
    EXPECT_EQ(Resource("RES_WOOD").TotalCount(), 0);
    EXPECT_EQ(Resource("RES_STONE").TotalCount(), 0);
    // The index is already 1, but the condition of the second handler waits for the clip to
    // finish. Being the active handler is therefore not enough to go on to the next upgrade.
    EXPECT_FALSE(Met<TransformerLevelCondition>(1));
    // The record is there after the same frame because serialization runs late, behind the
    // upgrade.
    const auto* record = repository->Get<TransformerBuildingState>("TB_MILL_39201");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->level, 1);

    // Thirteen frames of 0.1 come to 1.3, short of the clip's 1.5, so nothing new is announced.
    // Two more frames bring it to the end.
    Frames(13, 0.1f);
    EXPECT_EQ(quest->upgrades.size(), 1u);
    EXPECT_FALSE(Met<TransformerLevelCondition>(1));
    Frames(2, 0.1f);
    EXPECT_EQ(quest->upgrades, (std::vector<std::string>{"TB_MILL 1 started", "TB_MILL 1 done"}));
    EXPECT_TRUE(Met<TransformerLevelCondition>(1));
    EXPECT_EQ(Offer()->level, 2);
    EXPECT_FALSE(world->GetStash<UpgradeProcess>().Has(transformer));
    EXPECT_EQ(Active(), (std::vector<bool>{false, true, false}));
}

TEST_F(TransformerTest, AZeroClipIsAnnouncedAtTheFirstAdvance) {
    Spawn(Template(3, {{"handler_1", 0, {{"RES_WOOD", 1}}}, {"handler_2", 1, {{"RES_WOOD", 1}}}}, {0, 0}));
    Flag();
    // The frame that takes the flag starts the upgrade but does not finish it, even with a clip of
    // 0. The end is announced in the following frame, although no time passes in either.
    Frames(1, 0.0f);
    EXPECT_EQ(quest->upgrades, (std::vector<std::string>{"TB_MILL 1 started"}));
    Frames(1, 0.0f);
    EXPECT_EQ(quest->upgrades, (std::vector<std::string>{"TB_MILL 1 started", "TB_MILL 1 done"}));
    EXPECT_TRUE(Met<TransformerLevelCondition>(1));
}

TEST_F(TransformerTest, IntoTheLastLevelTheZoneClosesOnlyWhenEveryHandlerIsPerformed) {
    for (const bool allPerformed : {true, false}) {
        SCOPED_TRACE(allPerformed);
        const TransformerTemplate mill = Mill();
        TransformerSpawnState state;
        state.level = 1;
        state.handlers = {Saved("handler_1", true), Saved("handler_2", true), Saved("handler_3", false)};
        Spawn(mill, state);
        // handler_3 is saved as waiting in both rounds. The flag is put on the live handler after
        // spawning, so this covers a handler performed during play and not one loaded as
        // performed.
        if (allPerformed) {
            world->GetStash<Ecs::Handlers::HandlerPerformedFlag>().Set(HandlerAt(2), {});
        }
        Flag();
        Frames(1, 0.1f);
        // The zone reacts in the frame that raises the index, while the offer stays until the clip
        // is over.
        EXPECT_EQ(ZoneShown(), !allPerformed);
        EXPECT_NE(Offer(), nullptr);  // removed when the clip has played
        // Twenty frames of 0.1 make 2.0, which is past the clip's 1.5.
        Frames(20, 0.1f);
        EXPECT_EQ(Offer(), nullptr);
        Despawn();
    }
}

TEST_F(TransformerTest, AFlagWithoutANextLevelIsDroppedAndNothingHappens) {
    TransformerSpawnState state;
    state.level = 2;
    state.handlers = {Saved("handler_1", true), Saved("handler_2", true), Saved("handler_3", false)};
    Spawn(Mill(), state);
    // The mill stands at index 2, the last one. The flag must be taken off all the same, or the
    // request would stay on the building.
    Flag();
    Frames(1, 0.1f);
    EXPECT_FALSE(world->GetStash<UpgradeFlag>().Has(transformer));
    EXPECT_EQ(Component().currentLevelIndex, 2);
    EXPECT_TRUE(quest->upgrades.empty());
}

TEST_F(TransformerTest, AShortHandlerListLeavesNoHandlerActiveAfterTheUpgrade) {
    Spawn(Template(3, {{"handler_1", 0, {{"RES_WOOD", 1}}}, {"any", std::nullopt, {{"RES_GOLD", 1}}, false}}));
    Flag();
    Frames(1, 0.1f);
    EXPECT_EQ(Component().currentLevelIndex, 1);
    // Index 1 is the fallback handler's position: it gains IsActive, and the gold price is asked.
    EXPECT_EQ(Active(), (std::vector<bool>{false, true}));
    EXPECT_EQ(Resource("RES_GOLD").limit, 1);

    // At spawn a lone handler is active whatever it requires, but after an upgrade the new index
    // is used as a position: a list of one has nothing at 1, so its handler is switched off. The
    // other unique id keeps this mill apart from the first, which is still registered.
    Spawn(Template(3, {{"handler_1", 0, {{"RES_WOOD", 1}}}}), std::nullopt, "TB_MILL_39202");
    Flag();
    Frames(1, 0.1f);
    EXPECT_EQ(Active(), (std::vector<bool>{false}));
}

TEST_F(TransformerTest, PriceConditionsCountOnlyOnTheActiveHandler) {
    const TransformerTemplate mill = Mill();
    TransformerSpawnState state = TransformerFactory::Fresh(mill);
    // The saved count equals the whole first price of 3 wood. The condition is then asked before a
    // frame runs, so no tracking pass can have supplied the answer.
    auto saved = std::make_shared<TransformerItemPriceConditionState>();
    saved->collectedCount["RES_WOOD"] = 3;
    state.handlers[0] = Saved("handler_1", false);
    state.handlers[0]->conditions = {saved};
    Spawn(mill, state);
    // A saved full count meets at once; the second handler follows the zone but is not active.
    EXPECT_TRUE(Met<TransformerItemPriceCondition>(0));
    Resource("RES_WOOD").item.count = 3;
    // No handler is active after this, since the second one belongs to index 1 and the mill is at
    // 0. The zone's count still reaches the second handler's tracker.
    world->GetStash<IsActive>().Remove(HandlerAt(0));
    Frames(1, 0.1f);
    auto& second = world->GetStash<TransformerItemPriceTracker>().Get(HandlerAt(1));
    EXPECT_EQ(second.totalCount.find("RES_WOOD")->second, 3);
    EXPECT_FALSE(Met<TransformerItemPriceCondition>(1));
}

TEST_F(TransformerTest, AnInactiveTransformerNeitherFliesNorTracks) {
    Spawn(Mill());
    world->GetStash<IsActive>().Remove(transformer);
    // On an active mill a reserved unit counts towards the price. The tracker staying at 0
    // therefore shows that tracking was skipped, and the unchanged reservation shows that the
    // delivery did not land.
    Resource("RES_WOOD").reservedCount = 1;
    const Entity frame = world->CreateEntity();
    world->GetStash<ResourceStorageInputFrame>().Set(frame, {Entity(), zone, 1, 3, {items["RES_WOOD"], 1}});
    world->Commit();
    Frames(1, 0.1f);
    int landings = 0;
    // The filter is walked just to count its entities; each would be a finished delivery.
    for (const Entity entity : world->Filter().With<StorageInputComplete>().Build()) {
        (void)entity;
        ++landings;
    }
    EXPECT_EQ(landings, 0);
    EXPECT_EQ(Resource("RES_WOOD").reservedCount, 1);
    EXPECT_EQ(world->GetStash<TransformerItemPriceTracker>().Get(HandlerAt(0)).totalCount.find("RES_WOOD")->second, 0);
}

TEST_F(TransformerTest, TheSavedRecordHoldsUnitsInFlightAndAReloadMidAnimationMeetsTheLevelAtOnce) {
    const TransformerTemplate mill = Mill();
    Spawn(mill);
    Resource("RES_WOOD").item.count = 3;
    Flag();
    Frames(1, 0.1f);
    // The zone now asks for the second price. One unit landed and one in flight are saved together
    // as 2 wood, and stone is written as 0 rather than left out.
    Resource("RES_WOOD").item.count = 1;
    Resource("RES_WOOD").reservedCount = 1;
    // The counts were changed behind the systems' back, so the test marks the transformer dirty
    // itself and commits before the frame that saves it.
    Ecs::Extensions::SetDirty(transformer);
    world->Commit();
    Frames(1, 0.1f);
    auto record = repository->Get<TransformerBuildingState>("TB_MILL_39201");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->level, 1);
    ASSERT_TRUE(record->input.has_value());
    EXPECT_EQ(record->input->find("RES_WOOD")->second, 2);
    EXPECT_EQ(record->input->find("RES_STONE")->second, 0);

    // The stage unloads mid-animation: the next load is at the new level, its condition met.
    Despawn();
    // The list still holds the "started" entry of the first upgrade; clearing it lets the last
    // check see new events alone.
    quest->upgrades.clear();
    Spawn(mill, TransformerFactory::ReadState(mill, *record), "TB_MILL_39201");
    EXPECT_EQ(Active(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(Met<TransformerLevelCondition>(1));
    // The record does not tell landed units from flying ones, so after the reload both count as
    // delivered.
    EXPECT_EQ(Resource("RES_WOOD").item.count, 2);
    // Thirty frames of 0.1 are 3.0, twice the clip. The interrupted animation is not resumed, so
    // no "done" follows.
    Frames(30, 0.1f);
    EXPECT_TRUE(quest->upgrades.empty());
}

TEST_F(TransformerTest, ALevelConditionOfAModelFollowsTheFirstTransformerAndStartsFromItsLevel) {
    const TransformerTemplate mill = Template(4, {{"handler_1", 0, {{"RES_WOOD", 1}}}, {"handler_2", 1, {{"RES_WOOD", 1}}},
                                                  {"handler_3", 2, {{"RES_WOOD", 1}}}},
                                              {0, 0, 0});
    // This building is spawned first and is therefore the one a model condition follows. Its
    // handles are saved because the second Spawn overwrites them.
    TransformerSpawnState atTwo = TransformerFactory::Fresh(mill);
    atTwo.level = 2;
    const Entity first = Spawn(mill, atTwo, "TB_MILL_1");
    const Entity firstZone = zone;
    const Entity second = Spawn(mill, std::nullopt, "TB_MILL_2");
    (void)second;

    struct Case {
        const char* name;
        bool byModel;
        std::string id;
        int requirement;
        bool metAtStart;
    };
    // The first mill stands at index 2 and the second at 0. By model, a requirement of 2 is met
    // from the start and 3 is not; by the second mill's unique id, even 1 is not met yet.
    const std::vector<Case> cases = {
        {"by model, first already at 2", true, "TB_MILL", 2, true},
        {"by model, requires 3", true, "TB_MILL", 3, false},
        {"by unique id of the second", false, "TB_MILL_2", 1, false},
    };
    std::vector<Entity> handlers;
    std::vector<std::shared_ptr<TransformerLevelCondition>> made;
    for (const Case& c : cases) {
        // The id travels by two routes: a model name is given to the specification, while a unique
        // id is handed over through Create.
        TransformerLevelConditionSpecification blueprint(c.byModel ? c.id : std::string(), c.byModel,
                                                         c.requirement, nullptr, registry);
        auto condition = std::dynamic_pointer_cast<TransformerLevelCondition>(
            blueprint.Create(c.byModel ? "QUEST" : c.id, Ecs::Conditions::SimpleConditionStateProvider()));
        const Entity handler = world->CreateEntity();
        // The condition is attached to its own handler entity and later asked with that same
        // entity, so both vectors keep the order of the cases.
        condition->OnAdd(*world, handler);
        handlers.push_back(handler);
        made.push_back(condition);
    }
    world->Commit();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(made[i]->UpdateIsMet(*world, handlers[i]), cases[i].metAtStart);
    }
    // The first transformer's upgrade to index 3 meets the model condition; the second one's own.
    transformer = first;
    zone = firstZone;
    // Flag acts on the transformer member, so the first mill has been put back there. With clips
    // of 0, one frame raises the index to 3 and the next announces it.
    Flag();
    Frames(2, 0.1f);
    EXPECT_TRUE(made[1]->UpdateIsMet(*world, handlers[1]));
    // The second mill has not moved from index 0, so the first one's upgrade must not count for a
    // condition bound to a unique id. Its own upgrade to index 1 then meets the requirement.
    EXPECT_FALSE(made[2]->UpdateIsMet(*world, handlers[2]));
    transformer = second;
    Flag();
    Frames(2, 0.1f);
    EXPECT_TRUE(made[2]->UpdateIsMet(*world, handlers[2]));
}

TEST_F(TransformerTest, StandingInTheInputZoneStandsForTheTransformer) {
    // The test keeps its own handle on the system so that it can call the lookup directly, apart
    // from the frames in which the group runs it.
    auto probe = std::make_shared<TransformerInteractionDurationConditionTrackSystem>();
    cobble->PushSystems(GroupBuilder(Ecs::SystemGroupIds::Ui).Update(probe).Build());
    Spawn(Mill());
    RunFrame(*world, 0);
    Entity target;
    EXPECT_TRUE(probe->LookupTarget(zone, target));
    EXPECT_EQ(target, transformer);
    // The lookup goes one way, from zone to transformer: the transformer's own entity is not
    // accepted as a place to stand in.
    EXPECT_FALSE(probe->LookupTarget(transformer, target));
}

}  // namespace
}  // namespace Cobbleton::Testing
