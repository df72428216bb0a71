/*
 * JSON quest records go through the Kestrel reader here, and the condition object that comes out
 * is checked field by field. Read wraps one condition in a quest, fills a QuestData from it while
 * a collector gathers the asset links, then binds those links by id to what Models supplies. As
 * casts the result to the expected class. Problems travel as exceptions: the first table turns
 * them into the failure of one row, the second expects them and searches their text. The last test
 * repeats the steps of Read because it needs the link itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/models/BaseDataModel.h"
#include "core/assets/DataAssetLink.h"
#include "items/components/ItemDataModels.h"
#include "platform/json/Json.h"
#include "platform/json/Reader.h"
#include "quests/conditions/QuestConditionData.h"
#include "quests/data/QuestData.h"

namespace Cobbleton::Testing {
namespace {

using namespace Quest::Conditions;

// Gives an id to bind where the model's content does not matter: ReadJson leaves the object as it
// is, and the name set in Models is what counts.
class AnyModel final : public App::BaseDataModel {
public:
    void ReadJson(const Kestrel::Json::Reader&) override {}
};

// The models a quest file may name, by id.
std::map<std::string, std::shared_ptr<Kestrel::DataAsset>> Models() {
    std::map<std::string, std::shared_ptr<Kestrel::DataAsset>> models;
    // The same id becomes the model's name and its map key: Read looks links up by the key, and
    // the checks compare ids after binding. SetName has to come before the move, which leaves
    // model empty.
    const auto add = [&](std::shared_ptr<Kestrel::DataAsset> model, const std::string& id) {
        model->SetName(id);
        models[id] = std::move(model);
    };
    for (const char* id : {"CAR_WAREHOUSE", "TB_MILL", "CB_SAWMILL", "CH_1", "CHO_STRANGER", "LOC_HOME", "TURRET_1",
                           "ENEMY_GOBLIN", "ENEMY_WOLF", "INH_1", "CARRY_CRATE", "SH_OBJECT"}) {
        add(std::make_shared<AnyModel>(), id);
    }
    // These three need their real classes, because Bind checks the class of the model. EQ_HELMET
    // and TOOL_AXE both go to the itemModel field of UpgradeItemConditionData, and the tests
    // expect isTool to differ between them.
    add(std::make_shared<Items::ItemDataModel>(), "RES_WOOD");
    add(std::make_shared<Items::WearableDataModel>(), "EQ_HELMET");
    add(std::make_shared<Items::ToolDataModel>(), "TOOL_AXE");
    return models;
}

// Reads one quest whose completion is the given condition, then binds its links as the models
// repository does once the label has loaded.
std::shared_ptr<const IConditionData> Read(const std::string& condition) {
    // The condition is spliced in as text, so it has to be one complete JSON value: {"type":
    // "TrueConditionData"} becomes {"completeConditionData": {"type": "TrueConditionData"}}.
    const auto document = Kestrel::Json::Parse(R"({"completeConditionData": )" + condition + "}");
    std::vector<std::shared_ptr<Kestrel::DataAssetLink>> links;
    auto quest = std::make_shared<Quest::QuestData>();
    {
        Kestrel::DataAssetLink::Collector collector(links);
        Kestrel::Json::Reader(document, Kestrel::Json::StorageSettings).Populate(*quest);
    }
    const auto models = Models();
    for (const auto& link : links) {
        const auto found = models.find(link->Id());
        // The end test comes first, so found is not dereferenced for an unknown id. An unknown id
        // and a model that Bind refuses end in the same exception, which names the id, the field
        // and the expected class.
        if (found == models.end() || !link->Bind(found->second)) {
            throw std::runtime_error("unbound " + link->Id() + " at " + link->Field() + " (" + link->ExpectedType() + ")");
        }
    }
    return quest->completeConditionData;
}

// A null pointer fails the cast just as another class does, so both throw. The reference points
// into the object that data owns and is good only while that is held; in the tables, the temporary
// returned by Read lives until the check has run.
template <class T>
const T& As(const std::shared_ptr<const IConditionData>& data) {
    const auto* typed = dynamic_cast<const T*>(data.get());
    if (typed == nullptr) {
        throw std::runtime_error("read as another kind");
    }
    return *typed;
}

// Keeps the order of the list, so a comparison with the result also checks that the reader
// preserved the order of the record.
std::vector<std::string> Ids(const std::vector<ModelRef>& models) {
    std::vector<std::string> ids;
    for (const ModelRef& model : models) {
        ids.push_back(IdOf(model));
    }
    return ids;
}

TEST(QuestConditionReaderTest, ReadsEveryKindFromItsRecord) {
    struct Case {
        std::string json;
        std::function<void(const std::shared_ptr<const IConditionData>&)> check;
    };
    using Strings = std::vector<std::string>;
    const std::string q = "Cobbleton.Quest.Conditions.";
    const std::vector<Case> cases = {
        {R"({"type": ")" + q + R"(BuildCarriageData", "target": "CAR_WAREHOUSE"})",
         [](const auto& d) { EXPECT_EQ(As<BuildCarriageData>(d).Id(), "CAR_WAREHOUSE"); }},
        {R"({"type": ")" + q + R"(BuildObjectConditionData", "models": ["SH_OBJECT", "CB_SAWMILL"]})",
         [](const auto& d) { EXPECT_EQ(Ids(As<BuildObjectConditionData>(d).models), (Strings{"SH_OBJECT", "CB_SAWMILL"})); }},
        {R"({"type": ")" + q + R"(CarryItemPickConditionData", "carryItem": "CARRY_CRATE"})",
         [](const auto& d) { EXPECT_EQ(IdOf(As<CarryItemPickConditionData>(d).carryItem), "CARRY_CRATE"); }},
        {R"({"type": ")" + q + R"(CarryItemPutConditionData", "carryItem": "CARRY_CRATE"})",
         [](const auto& d) { EXPECT_EQ(IdOf(As<CarryItemPutConditionData>(d).carryItem), "CARRY_CRATE"); }},
        {R"({"type": ")" + q + R"(ChoiceDoneConditionData", "model": "CHO_STRANGER"})",
         [](const auto& d) { EXPECT_EQ(IdOf(As<ChoiceDoneConditionData>(d).model), "CHO_STRANGER"); }},
        {R"({"type": ")" + q + R"(CraftStartedConditionData"})",
         [](const auto& d) { EXPECT_TRUE(As<CraftStartedConditionData>(d).craftBuildings.empty()); }},
        {R"({"type": ")" + q + R"(CraftStartedConditionData", "craftBuildings": ["CB_SAWMILL"]})",
         [](const auto& d) { EXPECT_EQ(Ids(As<CraftStartedConditionData>(d).craftBuildings), Strings{"CB_SAWMILL"}); }},
        {R"({"type": ")" + q + R"(ExchangeCompleteConditionData", "conditionType": 1, "item": {"itemData": "RES_WOOD", "count": 10}})",
         [](const auto& d) {
             const auto& data = As<ExchangeCompleteConditionData>(d);
             // The number 1 reads as Change; the next row gives the same key as the name Get, so
             // both spellings of the enum are covered.
             EXPECT_EQ(data.conditionType, ExchangeQuestType::Change);
             EXPECT_EQ(IdOf(data.item.item), "RES_WOOD");
             EXPECT_EQ(data.item.count, 10);
         }},
        {R"({"type": ")" + q + R"(ExchangeCompleteConditionData", "conditionType": "Get"})",
         [](const auto& d) { EXPECT_EQ(As<ExchangeCompleteConditionData>(d).conditionType, ExchangeQuestType::Get); }},
        {R"({"type": ")" + q + R"(FindObjectConditionData", "model": "SH_OBJECT"})",
         [](const auto& d) { EXPECT_EQ(As<FindObjectConditionData>(d).Id(), "SH_OBJECT"); }},
        {R"({"type": ")" + q + R"(GetEquipmentConditionData", "model": "RES_WOOD"})",
         [](const auto& d) { EXPECT_EQ(IdOf(As<GetEquipmentConditionData>(d).model), "RES_WOOD"); }},
        {R"({"type": ")" + q + R"(InhabitantSavedConditionData", "inhabitants": ["INH_1"], "count": 2})",
         [](const auto& d) {
             EXPECT_EQ(Ids(As<InhabitantSavedConditionData>(d).inhabitants), Strings{"INH_1"});
             EXPECT_EQ(As<InhabitantSavedConditionData>(d).count, 2);
         }},
        {R"({"type": ")" + q + R"(KillEnemyConditionData", "enemies": ["ENEMY_GOBLIN", "ENEMY_WOLF"], "count": 3})",
         [](const auto& d) {
             EXPECT_EQ(Ids(As<KillEnemyConditionData>(d).enemies), (Strings{"ENEMY_GOBLIN", "ENEMY_WOLF"}));
             EXPECT_EQ(As<KillEnemyConditionData>(d).count, 3);
         }},
        {R"({"type": ")" + q + R"(OpenChestConditionData", "chestDataModel": "CH_1"})",
         [](const auto& d) { EXPECT_EQ(As<OpenChestConditionData>(d).Id(), "CH_1"); }},
        {R"({"type": ")" + q + R"(ProductionCompleteConditionData", "model": "CB_SAWMILL", "goal": 4})",
         [](const auto& d) {
             EXPECT_EQ(IdOf(As<ProductionCompleteConditionData>(d).model), "CB_SAWMILL");
             EXPECT_EQ(As<ProductionCompleteConditionData>(d).goal, 4);
         }},
        {R"({"type": ")" + q + R"(TeleportToLocationConditionData", "location": "LOC_HOME"})",
         [](const auto& d) { EXPECT_EQ(As<TeleportToLocationConditionData>(d).Id(), "LOC_HOME"); }},
        {R"({"type": ")" + q + R"(TeleportToLocationConditionData", "location": null})",
         [](const auto& d) { EXPECT_EQ(As<TeleportToLocationConditionData>(d).Id(), ""); }},
        {R"({"type": ")" + q + R"(TurretUsageConditionData", "turret": "TURRET_1"})",
         [](const auto& d) { EXPECT_EQ(As<TurretUsageConditionData>(d).TurretId(), "TURRET_1"); }},
        {R"({"type": ")" + q + R"(UpgradeCarriageData", "target": "CAR_WAREHOUSE", "level": 3})",
         [](const auto& d) {
             EXPECT_EQ(As<UpgradeCarriageData>(d).Id(), "CAR_WAREHOUSE");
             // The record counts levels from one and LevelIndex from zero: 3 becomes 2.
             EXPECT_EQ(As<UpgradeCarriageData>(d).LevelIndex(), 2);
         }},
        {R"({"type": ")" + q + R"(UpgradeCarriageData", "isLocomotive": true})",
         [](const auto& d) {
             // With isLocomotive set and no target, Id has to return this fixed text instead of a
             // model's id.
             EXPECT_EQ(As<UpgradeCarriageData>(d).Id(), "LOCOMOTIVE");
             // The record has no level, so this is the value the field holds by default.
             EXPECT_EQ(As<UpgradeCarriageData>(d).level, 2);
         }},
        {R"({"type": ")" + q + R"(UpgradeItemConditionData", "itemModel": "EQ_HELMET", "level": 3})",
         [](const auto& d) {
             EXPECT_EQ(As<UpgradeItemConditionData>(d).Id(), "EQ_HELMET");
             // Level returns the record's number unchanged here, unlike LevelIndex above and the
             // transformer's Level below, which turns 2 into 1.
             EXPECT_EQ(As<UpgradeItemConditionData>(d).Level(), 3);
             // The record does not mention isTool: it follows from the model bound to itemModel,
             // false for EQ_HELMET and true for TOOL_AXE in the next row.
             EXPECT_FALSE(As<UpgradeItemConditionData>(d).isTool);
         }},
        {R"({"type": ")" + q + R"(UpgradeItemConditionData", "itemModel": "TOOL_AXE"})",
         [](const auto& d) { EXPECT_TRUE(As<UpgradeItemConditionData>(d).isTool); }},
        {R"({"type": ")" + q + R"(UpgradeTransformerConditionData", "model": "TB_MILL", "level": 2})",
         [](const auto& d) {
             EXPECT_EQ(As<UpgradeTransformerConditionData>(d).ModelId(), "TB_MILL");
             EXPECT_EQ(As<UpgradeTransformerConditionData>(d).Level(), 1);
         }},
        // The short class name reads as well.
        {R"({"type": "TrueConditionData"})", [](const auto& d) { (void)As<TrueConditionData>(d); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Read and As throw on a problem. Catching here makes that a failure of this row, and the
        // rows after it still run.
        try {
            c.check(Read(c.json));
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

TEST(QuestConditionReaderTest, ABadRecordFailsNamingWhatIsWrong) {
    struct Case {
        std::string json;
        // A piece of the error text, not the whole of it: the name of the offending field, value
        // or class.
        std::string message;
    };
    const std::string q = "Cobbleton.Quest.Conditions.";
    // In order: an unknown class, an enum number out of range, an unknown enum name, a text where
    // a list belongs, a number inside a list of ids, an object where an id belongs, and a plain id
    // where an item record belongs.
    const std::vector<Case> cases = {
        {R"({"type": ")" + q + R"(NoSuchConditionData"})", "NoSuchConditionData"},
        {R"({"type": ")" + q + R"(ExchangeCompleteConditionData", "conditionType": 2})", "conditionType"},
        {R"({"type": ")" + q + R"(ExchangeCompleteConditionData", "conditionType": "Give"})", "Give"},
        {R"({"type": ")" + q + R"(KillEnemyConditionData", "enemies": "ENEMY_GOBLIN"})", "enemies"},
        {R"({"type": ")" + q + R"(KillEnemyConditionData", "enemies": [3]})", "enemies"},
        {R"({"type": ")" + q + R"(BuildCarriageData", "target": {"id": "CAR_WAREHOUSE"}})", "target"},
        {R"({"type": ")" + q + R"(ExchangeCompleteConditionData", "item": "RES_WOOD"})", "item"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            Read(c.json);
            ADD_FAILURE() << "read without an error";
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(QuestConditionReaderTest, AnIdOfTheWrongKindIsNotBound) {
    // An item model's field given a model of another kind: the repository then fails the label.
    const auto document = Kestrel::Json::Parse(
        R"({"completeConditionData": {"type": "UpgradeItemConditionData", "itemModel": "RES_WOOD"}})");
    // Read would throw at the refused link, so its steps are repeated here to keep the link at
    // hand.
    std::vector<std::shared_ptr<Kestrel::DataAssetLink>> links;
    Quest::QuestData quest;
    {
        Kestrel::DataAssetLink::Collector collector(links);
        // Populate accepts the id: the models are not involved yet, and the mismatch shows only at
        // Bind.
        Kestrel::Json::Reader(document, Kestrel::Json::StorageSettings).Populate(quest);
    }
    ASSERT_EQ(links.size(), 1u);
    // RES_WOOD is a plain ItemDataModel, while the field wants a WearableDataModel.
    EXPECT_FALSE(links[0]->Bind(Models().at("RES_WOOD")));
    EXPECT_EQ(links[0]->ExpectedType(), "WearableDataModel");
}

}  // namespace
}  // namespace Cobbleton::Testing
