/*
 * Pins the JSON form of saved game state: which class each "type" name makes, the exact text
 * written back, and the errors for bad input. The fixture attaches the converters before each test
 * and detaches them after it, since reading through a base pointer depends on them. The first
 * tests pass literal records through one round-trip helper, and the middle ones cover map order,
 * quest progress, failures and dates. The last two run whole stage chunks through a storage on a
 * temporary folder, where file names, caching and saving come into play.
 */
#include "app/converters/SaveStateConverters.h"

#include <typeinfo>

#include <gtest/gtest.h>

#include "analytics/records/Config.h"
#include "buildings/records/BuildObjectConditionState.h"
#include "buildings/records/CraftBuildingState.h"
#include "buildings/records/CraftStartedConditionState.h"
#include "buildings/records/ResourceGetterState.h"
#include "buildings/records/ShowMeObjectState.h"
#include "buildings/records/TransformerBuildingState.h"
#include "buildings/records/TransformerItemPriceConditionState.h"
#include "buildings/records/TransformerLevelConditionState.h"
#include "buildings/records/WorkshopState.h"
#include "combat/records/KillEnemyConditionState.h"
#include "combat/records/SpawnPointState.h"
#include "combat/records/TurretBuildingState.h"
#include "combat/records/TurretUsageConditionState.h"
#include "content/records/ChestState.h"
#include "content/records/ChoiceDoneConditionState.h"
#include "content/records/ChoiceObjectState.h"
#include "content/records/TreasureMarkState.h"
#include "core/storage/DataStorage.h"
#include "core/storage/DataVersionChunk.h"
#include "core/storage/FileStoragePersistence.h"
#include "core/storage/StorageTestSupport.h"
#include "home/records/FactoryState.h"
#include "home/records/InhabitantHomeState.h"
#include "home/records/ReceptionState.h"
#include "home/records/WarehouseState.h"
#include "home/records/WorkshopCarriageState.h"
#include "items/records/CarryItemState.h"
#include "items/records/ResourceContainerState.h"
#include "items/records/ResourceGatherConditionState.h"
#include "platform/json/Json.h"
#include "quests/records/QuestCompleteConditionState.h"
#include "quests/records/QuestObjectState.h"
#include "stages/records/DisposedWorldObjectState.h"
#include "stages/records/ExplorationStageState.h"
#include "stages/records/GetToTileConditionState.h"
#include "stages/records/HomeStageState.h"
#include "stages/records/StageStateChunk.h"
#include "stages/records/TeleportState.h"
#include "stages/records/TilesBuildingConditionState.h"
#include "units/records/InhabitantState.h"
#include "world/records/InteractionDurationConditionState.h"
#include "world/records/RescueConditionState.h"
#include "world/records/SignalConditionState.h"

namespace Cobbleton::App {
namespace {

using Kestrel::Json::Formatting;
using Kestrel::Json::JsonException;
using Kestrel::Json::StorageSettings;
namespace Progress = Quest::Progress;

// The expected texts have no spaces or line breaks, so they can be compared as strings only with
// formatting off. Everything else stays as in the settings the storage tests use, which write
// indented text.
const auto Compact = StorageSettings.With(Formatting::None);

class SaveStateConvertersTest : public ::testing::Test {
protected:
    // The converters are attached outside the fixture object, so each attach needs its matching
    // detach or they would still be there for the next test.
    void SetUp() override { AttachSaveStateConverters(); }
    void TearDown() override { DetachSaveStateConverters(); }
};

// Reads `text` as a value of `Base`, checks the class that came out, and writes it back.
template <class Base>
void ExpectRoundTrip(const std::string& text, const std::type_info& expected) {
    // The requested type is a pointer to the base, so the class has to come from the "type" member
    // in the text.
    auto record = Kestrel::Json::Deserialize<std::shared_ptr<Base>>(text, StorageSettings);
    // This assertion leaves the helper and not the calling test, so a loop over cases goes on with
    // the next text.
    ASSERT_NE(record, nullptr) << text;
    // Dereferencing gives the dynamic type, and the comparison is exact: a class derived from the
    // expected one would fail too.
    EXPECT_EQ(typeid(*record), expected) << text;
    // Comparing the whole string pins member order, number format and which members are left out,
    // not just the values. A text given to this helper must therefore list its members in the
    // order they are written.
    EXPECT_EQ(Kestrel::Json::Serialize(record, Compact), text);
}

// The members shared by the carriage records. It is a macro because adjacent string literals are
// joined at compile time, which a variable could not take part in. It has no comma at either end:
// the text before it must end with one, and a record with more members, such as the factory,
// starts its next piece with one.
#define CARRIAGE                                                       \
    R"("handlers":[],"levelIndex":1,"lineIndex":0,"carriageIndex":2,)" \
    R"("constructionStartTimeDate":"2024-05-01T12:00:00Z","isBuilt":true,"isLocked":false)"

// One text for each condition class. The names must match exactly, and they do not follow one
// style: "transformer_level" has an underscore where "transformerItemPrice" has none.
TEST_F(SaveStateConvertersTest, EveryConditionStateReadsBackToItsClass) {
    struct Case {
        const char* text;
        // A type_info cannot be copied, so the case holds a reference. The object that typeid
        // refers to lives until the program ends, so the reference stays valid.
        const std::type_info& type;
    };
    // Repeated entries count here: "used":["t","t"] has to come back with both, so it cannot be
    // held as a set. A record may also consist of its type alone, as "interactionDuration" does.
    const Case cases[] = {
        {R"({"type":"getToTile","visitedTiles":["t1","t2"]})", typeid(Stages::GetToTileConditionState)},
        {R"({"type":"tilesBuilding","built":["t3"]})", typeid(Stages::TilesBuildingConditionState)},
        {R"({"type":"buildObject","built":["m1","m2"]})", typeid(Buildings::BuildObjectConditionState)},
        {R"({"type":"questComplete","isComplete":true})", typeid(Quest::QuestCompleteConditionState)},
        {R"({"type":"turretUsage","used":["t","t"]})", typeid(Combat::TurretUsageConditionState)},
        {R"({"type":"transformer_level","levelIndex":2})", typeid(Buildings::TransformerLevelConditionState)},
        {R"({"type":"interactionDuration"})", typeid(World::InteractionDurationConditionState)},
        {R"({"type":"killEnemy","killed":{"boar":2,"wolf":1}})", typeid(Combat::KillEnemyConditionState)},
        {R"({"type":"choiceDone","isCompleted":true})", typeid(Content::ChoiceDoneConditionState)},
        {R"({"type":"signal","received":[{"id":"k","value":2}]})", typeid(World::SignalConditionState)},
        {R"({"type":"craftStarted","craftStarted":["c1"]})", typeid(Buildings::CraftStartedConditionState)},
        {R"({"type":"rescue","counters":[{"modelId":"m","count":1}]})", typeid(World::RescueConditionState)},
        {R"({"type":"resourceGather","gathered":5})", typeid(Items::ResourceGatherConditionState)},
        {R"({"type":"transformerItemPrice","collectedCount":{"wood":3}})",
         typeid(Buildings::TransformerItemPriceConditionState)},
    };
    for (const auto& c : cases) {
        ExpectRoundTrip<World::ConditionState>(c.text, c.type);
    }
}

// Several of these records hold handlers whose conditions are polymorphic themselves, so one read
// goes through two families of converters. The spawn point, for example, contains a "killEnemy"
// condition.
TEST_F(SaveStateConvertersTest, EveryWorldObjectStateReadsBackToItsClass) {
    struct Case {
        const char* text;
        const std::type_info& type;
    };
    // The texts also fix some edge values: a date keeps all seven digits of its fraction, the
    // earliest date is written out in full, and an empty "pricePaid" stays as {}. Records without
    // handlers, such as the chest, do not gain an empty list when written.
    const Case cases[] = {
        {R"({"type":"turretBuilding","modelId":"turret","uniqueId":"u1","isRepaired":true,"pricePaid":{"iron":2},)"
         R"("remainShots":7})",
         typeid(Combat::TurretBuildingState)},
        {R"({"type":"spawnPoint","modelId":"sp","uniqueId":"u2","handlers":[{"id":"spawn_handler",)"
         R"("isPerformed":false,"conditions":[{"type":"killEnemy","killed":{"boar":1}}]}],"cycle":3,"isCompleted":false})",
         typeid(Combat::SpawnPointState)},
        {R"({"type":"inhabitant","modelId":"inh","uniqueId":"u3","conditions":[{"type":"interactionDuration"}],)"
         R"("isPerformed":true})",
         typeid(Units::InhabitantState)},
        {R"({"type":"reception","modelId":"rec","uniqueId":"u4",)" CARRIAGE "}",
         typeid(Home::ReceptionState)},
        {R"({"type":"disposedWorldObject","modelId":"item","uniqueId":"u5"})",
         typeid(Stages::DisposedWorldObjectState)},
        {R"({"type":"craftBuilding","modelId":"craft","uniqueId":"u6","handlers":[{"id":"activation_handler",)"
         R"("isPerformed":true,"conditions":[]}],"level":1,"input":{"ore":4},"output":2})",
         typeid(Buildings::CraftBuildingState)},
        {R"({"type":"workshopCarriage","modelId":"wc","uniqueId":"u7",)" CARRIAGE "}",
         typeid(Home::WorkshopCarriageState)},
        {R"({"type":"warehouse","modelId":"wh","uniqueId":"u8",)" CARRIAGE "}", typeid(Home::WarehouseState)},
        {R"({"type":"transformerBuilding","modelId":"tr","uniqueId":"u9","handlers":[{"id":"level_1",)"
         R"("isPerformed":false,"conditions":[{"type":"transformerItemPrice","collectedCount":{"wood":1}},)"
         R"({"type":"transformer_level","levelIndex":0}]}],"level":0,"input":{"wood":1}})",
         typeid(Buildings::TransformerBuildingState)},
        {R"({"type":"resourceContainer","modelId":"tree","uniqueId":"u10","stage":2,)"
         R"("respawnTimeDate":"2024-05-01T12:00:00.1234567Z"})",
         typeid(Items::ResourceContainerState)},
        {R"({"type":"resourceGetter","modelId":"g","uniqueId":"u11","level":2,"output":9})",
         typeid(Buildings::ResourceGetterState)},
        {R"({"type":"inhabitantHome","modelId":"ih","uniqueId":"u12","level":1,"isNew":true})",
         typeid(Home::InhabitantHomeState)},
        {R"({"type":"factory","modelId":"f","uniqueId":"u13",)" CARRIAGE
         R"(,"items":{"bread":3},"productionStartTimeDate":"0001-01-01T00:00:00Z"})",
         typeid(Home::FactoryState)},
        {R"({"type":"carryItem","modelId":"box","uniqueId":"u14","position":{"x":1000,"y":0,"z":-2500},)"
         R"("rotation":90000,"isPlaced":false})",
         typeid(Items::CarryItemState)},
        {R"({"type":"chest","modelId":"chest","uniqueId":"u15","isOpened":false,"pricePaid":{}})",
         typeid(Content::ChestState)},
        {R"({"type":"treasureMark","modelId":"mark","uniqueId":"u16","isTreasureCollected":false,"isDugMark":true,)"
         R"("isCurrentMark":true,"tick":3})",
         typeid(Content::TreasureMarkState)},
        {R"({"type":"showMeObject","modelId":"sm","uniqueId":"u17","handlers":[{"id":"h","isPerformed":false,)"
         R"("conditions":[{"type":"signal","received":[]}]}]})",
         typeid(Buildings::ShowMeObjectState)},
        {R"({"type":"teleport","modelId":"tp","uniqueId":"u18","handlers":[{"id":"activation_handler",)"
         R"("isPerformed":true,"conditions":[{"type":"getToTile","visitedTiles":[]}]}]})",
         typeid(Stages::TeleportState)},
        {R"({"type":"workshop","modelId":"ws","uniqueId":"u19","isRepaired":true,"repairPricePaid":{"iron":5}})",
         typeid(Buildings::WorkshopState)},
        {R"({"type":"choiceObject","modelId":"co","uniqueId":"u20","isRemoved":true})",
         typeid(Content::ChoiceObjectState)},
    };
    for (const auto& c : cases) {
        ExpectRoundTrip<World::WorldObjectState>(c.text, c.type);
    }
}

TEST_F(SaveStateConvertersTest, StageStatesAndConfigsReadBackToTheirClass) {
    // The transaction inside has a "type" of its own, the number 7, which is plain data and must
    // not be taken for a class name. Tile "t1" has conditions and "t2" has none, and the missing
    // list must not come back as an empty one.
    ExpectRoundTrip<Stages::StageState>(
        R"({"type":"exploration","id":"LOC_A","shownComicsId":["intro"],"startedComics":{"comicsId":"c",)"
        R"("comicsRef":"ref","musicCueRef":"cue","totalSteps":4,"shouldFadeOut":true},"transactions":[{)"
        R"("transactionId":"0f8fad5b-d9cb-469f-a165-70867728950e","receiverId":"r","itemId":"wood","count":2,"type":7}],)"
        R"("playtime":12.5,"navigatorState":{"treasureMarkId":"m1"},"tiles":[{"id":"t1","isPerformed":false,)"
        R"("isEnabled":true,"costPaid":{"wood":1},"conditions":[{"type":"tilesBuilding","built":[]}]},{"id":"t2",)"
        R"("isPerformed":true,"isEnabled":true,"costPaid":{}}],"worldObjectStates":[{"type":"choiceObject",)"
        R"("modelId":"co","uniqueId":"u20","isRemoved":false}],"pickups":[{"uniqueId":"a1b2c","itemId":"wood",)"
        R"("count":3,"position":{"x":1,"y":2,"z":3},"sourceType":2,"originId":"boar"}],"dynamicObjects":[{"id":"d1",)"
        R"("position":{"x":0,"y":-5,"z":0},"rotationY":45,"tileParentId":"t1","prefabRef":"p"}],)"
        R"("droppedCarryItems":["u14"]})",
        typeid(Stages::ExplorationStageState));
    // The playtime 0.1 has no exact binary form, so it returns unchanged only if the writer does
    // not print the surplus digits of the nearest double. The carriage and the inhabitant home sit
    // in separate lists, each with its own "type".
    ExpectRoundTrip<Stages::StageState>(
        R"({"type":"home","id":"LOC_HOME","shownComicsId":[],"transactions":[],"playtime":0.1,)"
        R"("lockHandlerState":{"id":"lock","isPerformed":false,"conditions":[{"type":"rescue","counters":[]}]},)"
        R"("inhabitants":[{"type":"inhabitantHome","modelId":"ih","uniqueId":"u12","level":0,"isNew":false}],)"
        R"("locomotiveState":{"levelIndex":2,"isLocked":true,"constructionTimeDate":"2024-05-01T12:00:00Z"},)"
        R"("carriages":[{"type":"warehouse","modelId":"wh","uniqueId":"u8",)" CARRIAGE R"(}]})",
        typeid(Stages::HomeStageState));
    // Analytics configs are another family with their own base, read by the same helper.
    ExpectRoundTrip<Analytics::Config>(R"({"type":"analyticsConfig","sendPerformance":true})",
                                       typeid(Analytics::AnalyticsConfig));
}

// Paid and counted maps are written in the order the game filled them, where an item added after a
// removal takes the place of the item removed last.
TEST_F(SaveStateConvertersTest, SavedMapsKeepTheDictionaryOrderAfterRemovals) {
    Stages::TileState tile("t1", true);
    tile.costPaid["wood"] = 1;
    tile.costPaid["stone"] = 2;
    tile.costPaid["iron"] = 3;
    // Trace: wood, stone and iron fill places 0, 1 and 2. Erasing stone and then wood frees 1 and
    // then 0. Gold takes the place freed last, 0, and clay takes 1, which gives gold, clay, iron.
    // A map that appends or sorts would write another order and change the save.
    tile.costPaid.erase("stone");
    tile.costPaid.erase("wood");
    tile.costPaid["gold"] = 4;
    tile.costPaid["clay"] = 5;
    const std::string written = Kestrel::Json::Serialize(tile, Compact);
    EXPECT_EQ(written,
              R"({"id":"t1","isPerformed":false,"isEnabled":true,"costPaid":{"gold":4,"clay":5,"iron":3}})");
    // Reading keeps the file's order, so a load and save changes nothing.
    EXPECT_EQ(Kestrel::Json::Serialize(
                  Kestrel::Json::Deserialize<Stages::TileState>(written, StorageSettings), Compact),
              written);

    auto chest = std::make_shared<Content::ChestState>();
    // Zinc goes in before amber, so a map sorted by key would show itself by swapping them.
    chest->pricePaid["zinc"] = 1;
    chest->pricePaid["amber"] = 2;
    const std::string chestText =
        Kestrel::Json::Serialize(std::shared_ptr<World::WorldObjectState>(chest), Compact);
    // Only the map is looked for, because the chest's other members do not matter here.
    EXPECT_NE(chestText.find(R"("pricePaid":{"zinc":1,"amber":2})"), std::string::npos) << chestText;
}

// Unlike the other families, progress records put "type" after their own members. Their names use
// hyphens, so "kill-enemy" here and "killEnemy" among the conditions are different names.
TEST_F(SaveStateConvertersTest, QuestProgressIsWrittenWithItsTypeLast) {
    struct Case {
        const char* progress;
        const std::type_info& type;
    };
    // Several classes share one shape, such as a lone "count" or "isComplete", so the type name
    // alone tells them apart. The ids of "craft-started" may repeat and both are kept, while
    // "build-object" treats its ids as a set.
    const Case cases[] = {
        {R"({"isInitialized":true,"previousCount":2,"count":3,"type":"get-resource"})",
         typeid(Progress::GetResourceProgress)},
        {R"({"isComplete":true,"type":"get-equipment"})", typeid(Progress::GetEquipmentProgress)},
        {R"({"objectIds":["a","b"],"type":"build-object"})", typeid(Progress::BuildObjectProgress)},
        {R"({"count":3,"type":"kill-enemy"})", typeid(Progress::KillEnemyProgress)},
        {R"({"count":1,"type":"inhabitant-saved"})", typeid(Progress::InhabitantSavedProgress)},
        {R"({"count":4,"type":"count-progress"})", typeid(Progress::CountProgress)},
        {R"({"count":0,"type":"exchange-complete"})", typeid(Progress::ExchangeCompleteProgress)},
        {R"({"isComplete":false,"type":"upgrade-transformer"})",
         typeid(Progress::UpgradeTransformerProgress)},
        {R"({"isComplete":true,"type":"find-object"})", typeid(Progress::FindObjectProgress)},
        {R"({"isComplete":true,"type":"true-condition"})", typeid(Progress::TrueConditionProgress)},
        {R"({"isComplete":false,"type":"teleport-to-location"})",
         typeid(Progress::TeleportToLocationProgress)},
        {R"({"isComplete":true,"type":"turret-seat"})", typeid(Progress::TurretSeatProgress)},
        {R"({"isComplete":true,"type":"open-chest"})", typeid(Progress::OpenChestProgress)},
        {R"({"craftStartedIds":["c","c"],"type":"craft-started"})", typeid(Progress::CraftStartedProgress)},
        {R"({"isComplete":false,"type":"upgrade-item"})", typeid(Progress::UpgradeItemProgress)},
        {R"({"isComplete":true,"type":"complete-progress"})", typeid(Progress::CompleteProgress)},
    };
    for (const auto& c : cases) {
        // A progress is read as a member of a quest, so each case is wrapped in the same quest
        // text, with the progress last because that is where it is written.
        const std::string text =
            std::string(R"({"id":"q1","isCompleted":false,"isInstantRewardCollected":true,)") +
            R"("completionProgress":)" + c.progress + "}";
        auto quest = Kestrel::Json::Deserialize<Quest::QuestObjectState>(text, StorageSettings);
        // An ASSERT in the test body ends the whole test, so the cases after a failing one are not
        // tried. It has to come before the dereference below.
        ASSERT_NE(quest.completionProgress, nullptr) << text;
        EXPECT_EQ(typeid(*quest.completionProgress), c.type) << text;
        // The text has no activation progress, so the pointer stays null. The comparison below
        // then shows that a null progress is left out and not written as null.
        EXPECT_EQ(quest.activationProgress, nullptr);
        EXPECT_EQ(Kestrel::Json::Serialize(quest, Compact), text);
    }
    // The "type" may come anywhere when read, and repeated ids of a set are dropped.
    auto quest = Kestrel::Json::Deserialize<Quest::QuestObjectState>(
        R"({"completionProgress":{"type":"build-object","objectIds":["a","b","a"]}})", StorageSettings);
    // The first occurrence decides the place: a, b, a becomes a, b. The type moves from the front
    // to the end.
    EXPECT_EQ(Kestrel::Json::Serialize(quest.completionProgress, Compact),
              R"({"objectIds":["a","b"],"type":"build-object"})");
}

TEST_F(SaveStateConvertersTest, QuestProgressWithoutAUsableTypeIsLoggedAndReadAsNone) {
    // The capture has to be in place before the reads, because the log lines are the only sign of
    // what went wrong: both reads return normally.
    auto log = Kestrel::Testing::InstalledLogCapture::Install();
    auto missing =
        Kestrel::Json::Deserialize<Quest::QuestObjectState>(R"({"completionProgress":{"count":3}})");
    auto number = Kestrel::Json::Deserialize<Quest::QuestObjectState>(R"({"activationProgress":{"type":5}})");
    // Capturing stops before the checks, so the lines compared below come from the two reads
    // alone.
    log->Uninstall();
    EXPECT_EQ(missing.completionProgress, nullptr);
    EXPECT_EQ(number.activationProgress, nullptr);
    // One line per read, in order. The first quotes the whole progress object indented by two
    // spaces, and the second names the kind of value found in place of a string.
    EXPECT_EQ(
        log->lines,
        (std::vector<std::string>{
            "Error: Отсутствует тип объекта, не возможно десериализовать QuestProgress: {\n  \"count\": 3\n}",
            "Error: Поле type должно быть строкой, но фактически Integer"}));
    // A type that is a string but not a known name throws, where a missing or non-string one is
    // logged and read as null. The underscore is enough to make "kill_enemy" unknown.
    try {
        Kestrel::Json::Deserialize<Quest::QuestObjectState>(
            R"({"completionProgress":{"type":"kill_enemy"}})");
        ADD_FAILURE();
    } catch (const JsonException& error) {
        EXPECT_EQ(error.Reason(), "Неподдерживаемый тип QuestProgress: kill_enemy");
        // The path leads to the progress object and not to the "type" member inside it.
        EXPECT_EQ(error.Path(), "/completionProgress");
    }
}

// Each case breaks one record at some depth and checks that the error leads back to it. Names are
// case-sensitive: "Chest" and "Home" are unknown although "chest" and "home" are read elsewhere.
TEST_F(SaveStateConvertersTest, UnknownTypesFailWithTheNameAndThePath) {
    struct Case {
        const char* text;
        const char* reason;
        const char* path;
    };
    // A bad type is reported at the object that carries it, with list indexes counted from 0, and
    // at the root that path is empty. A bad member value is reported at the member itself, as in
    // "/worldObjectStates/0/isOpened". The "chest" among the carriages is a known name, but its
    // class does not fit the list, so it gets a different reason.
    const Case cases[] = {
        {R"({"type":"exploration","worldObjectStates":[{"type":"Chest","uniqueId":"u"}]})",
         "Тип объекта не поддерживается: Chest", "/worldObjectStates/0"},
        {R"({"type":"exploration","tiles":[{"id":"t","conditions":[{"built":[]}]}]})",
         "Тип объекта не поддерживается: ", "/tiles/0/conditions/0"},
        {R"({"type":"exploration","tiles":[{"id":"t","conditions":[{"type":"kill_enemy"}]}]})",
         "Тип объекта не поддерживается: kill_enemy", "/tiles/0/conditions/0"},
        {R"({"type":"Home"})", "Тип объекта не поддерживается: Home", ""},
        {R"({"type":"home","carriages":[{"type":"chest"}]})", "not of the kind declared", "/carriages/0"},
        {R"({"type":"exploration","worldObjectStates":[{"type":"chest","isOpened":"yes"}]})",
         "Expected boolean, found string", "/worldObjectStates/0/isOpened"},
        {R"({"type":"home","locomotiveState":{"constructionTimeDate":"soon"}})",
         "Text \"soon\" is not a date", "/locomotiveState/constructionTimeDate"},
    };
    for (const auto& c : cases) {
        try {
            Kestrel::Json::Deserialize<std::shared_ptr<Stages::StageState>>(c.text, StorageSettings);
            // Reached only when the text was read without an error. The loop then goes on with the
            // next case.
            ADD_FAILURE() << c.text;
        } catch (const JsonException& error) {
            // The reason is searched for as a part, because some cases give only a fragment of the
            // message. The path is compared in full.
            EXPECT_NE(error.Reason().find(c.reason), std::string::npos) << error.what();
            EXPECT_EQ(error.Path(), c.path) << c.text;
        }
    }
    EXPECT_THROW(Kestrel::Json::Deserialize<std::shared_ptr<Analytics::Config>>(R"({"type":"adsConfig"})"),
                 JsonException);
}

TEST_F(SaveStateConvertersTest, DatesAreWrittenInUniversalTime) {
    auto carriage = Kestrel::Json::Deserialize<std::shared_ptr<World::WorldObjectState>>(
        R"({"type":"warehouse","constructionStartTimeDate":"2024-05-01T14:00:00+02:00"})");
    const auto written = Kestrel::Json::Serialize(carriage, Compact);
    // 14:00 at an offset of +02:00 is 12:00 in universal time. The offset is not kept, so the text
    // differs from the one read although the moment is the same.
    EXPECT_NE(written.find(R"("constructionStartTimeDate":"2024-05-01T12:00:00Z")"), std::string::npos)
        << written;
    // The value in memory is already in universal time, so the conversion happens on reading and
    // not just on writing. The cast works because a warehouse is a carriage.
    EXPECT_EQ(std::dynamic_pointer_cast<Home::CarriageState>(carriage)->constructionStartTimeDate,
              *Kestrel::Json::ParseUtcDateTime("2024-05-01T12:00:00Z"));
}

TEST_F(SaveStateConvertersTest, StageChunksRoundTripThroughTheStorageAndFailAlone) {
    Kestrel::Testing::TempFolder temp;
    // Each call gives a new storage over the same folder. The second one has nothing cached, so
    // what it returns has come from the files.
    auto makeStorage = [&] {
        return std::make_shared<Kestrel::DataStorage>(
            std::make_shared<Kestrel::FileStoragePersistence>(temp.Path() / "Storage", "json"),
            std::make_shared<Kestrel::Json::JsonSettings>(StorageSettings));
    };
    auto home = std::make_shared<Stages::StageStateChunk>();
    auto homeState = std::make_shared<Stages::HomeStageState>();
    auto factory = std::make_shared<Home::FactoryState>("factory_1", "u1");
    factory->items = {{"bread", 2}};
    homeState->AddObjectState(factory);
    // A home state accepts the factory as a carriage but has no list for a chest. The chest is
    // dropped without an error, and its id appears neither in the file nor in the lookup further
    // down.
    homeState->AddObjectState(std::make_shared<Content::ChestState>("chest", "ignored"));
    home->state = homeState;
    auto storage = makeStorage();
    // No key is passed: the chunk takes it from its state, whose id is "LOC_HOME" without being
    // set here, so the file is stages/LOC_HOME.json.
    storage->SaveChunk(home);
    const std::string homeText =
        Kestrel::Testing::ReadFile(temp.Path() / "Storage" / "stages" / "LOC_HOME.json");
    // The full indented text fixes the layout of a save: two spaces per level and no line break at
    // the end. Empty lists are written, while the unset lock handler and locomotive are left out.
    EXPECT_EQ(
        homeText,
        "{\n  \"state\": {\n    \"type\": \"home\",\n    \"id\": \"LOC_HOME\",\n    \"shownComicsId\": [],\n"
        "    \"transactions\": [],\n    \"playtime\": 0.0,\n    \"inhabitants\": [],\n    \"carriages\": [\n"
        "      {\n        \"type\": \"factory\",\n        \"modelId\": \"factory_1\",\n        \"uniqueId\": "
        "\"u1\",\n"
        "        \"handlers\": [],\n        \"levelIndex\": 0,\n        \"lineIndex\": 0,\n        "
        "\"carriageIndex\": 0,\n"
        "        \"constructionStartTimeDate\": \"0001-01-01T00:00:00Z\",\n        \"isBuilt\": false,\n"
        "        \"isLocked\": false,\n        \"items\": {\n          \"bread\": 2\n        },\n"
        "        \"productionStartTimeDate\": \"0001-01-01T00:00:00Z\"\n      }\n    ]\n  }\n}");

    // A second stage file with an unknown type, to show that one unreadable chunk does not affect
    // the one beside it.
    Kestrel::Testing::WriteFile(
        temp.Path() / "Storage" / "stages" / "LOC_A.json",
        R"({"state":{"type":"exploration","id":"LOC_A","worldObjectStates":[{"type":"Chest"}]}})");
    auto reader = makeStorage();
    auto loaded = reader->LoadChunk<Stages::StageStateChunk>("stages/LOC_HOME");
    std::shared_ptr<World::WorldObjectState> found;
    ASSERT_TRUE(loaded->state->TryGetObjectState("u1", found));
    EXPECT_EQ(std::dynamic_pointer_cast<Home::FactoryState>(found)->items.at("bread"), 2);
    // The chest is not in the loaded state either, and asking for an absent id returns false and
    // does not throw.
    EXPECT_FALSE(loaded->state->TryGetObjectState("ignored", found));
    try {
        reader->LoadChunk<Stages::StageStateChunk>("stages/LOC_A");
        ADD_FAILURE();
    } catch (const JsonException& error) {
        // The storage puts the chunk's key in front of the reason. The path starts at the chunk,
        // so it begins with /state, unlike the paths of a stage state read alone.
        EXPECT_EQ(
            std::string(error.what()),
            "Chunk \"stages/LOC_A\": Тип объекта не поддерживается: Chest (at /state/worldObjectStates/0)");
    }
    // The failed load must not stop this save. The home stage was not changed after loading, so
    // its file has to come out identical to the first save.
    reader->SaveAll();
    EXPECT_EQ(Kestrel::Testing::ReadFile(temp.Path() / "Storage" / "stages" / "LOC_HOME.json"), homeText);
}

// Stage chunks that load but whose state names no usable key of their own: each is saved back to the
// file it came from, and the chunks cached after it are saved too.
TEST_F(SaveStateConvertersTest, EveryStageChunkThatLoadsIsSavedBackUnderItsOwnKeyAndTheRestAfterIt) {
    Kestrel::Testing::TempFolder temp;
    const auto folder = temp.Path() / "Storage";
    // In turn: no state, a null state, an empty id, an id that climbs out of the folder, and the
    // id of another stage. In all of them the key used for loading has to win over whatever the
    // state says.
    const char* texts[] = {
        "{}",
        R"({"state":null})",
        R"({"state":{"type":"exploration","id":""}})",
        R"({"state":{"type":"exploration","id":"../../escape"}})",
        R"({"state":{"type":"exploration","id":"LOC_OTHER"}})",
    };
    // Written in compact form, while the storage writes indented text. Any save that went to this
    // file by mistake would therefore change it, even with the same content.
    const std::string other = R"({"state":{"type":"exploration","id":"LOC_OTHER","keep":1}})";
    Kestrel::Testing::WriteFile(folder / "stages" / "LOC_OTHER.json", other);
    for (const char* text : texts) {
        // Both files are written anew in each pass, because the save of the previous pass has
        // replaced them and left the version at "2".
        Kestrel::Testing::WriteFile(folder / "stages" / "LOC_A.json", text);
        Kestrel::Testing::WriteFile(folder / "data-version.json", R"({"dataVersion":"1"})");
        Kestrel::DataStorage storage(std::make_shared<Kestrel::FileStoragePersistence>(folder, "json"),
                                     std::make_shared<Kestrel::Json::JsonSettings>(StorageSettings));
        // The stage is loaded before the version chunk, so a save that stopped at the stage would
        // leave the version unsaved.
        auto stage = storage.LoadChunk<Stages::StageStateChunk>("stages/LOC_A");
        // The change is made through the pointer the load returns, and SaveAll has to pick it up
        // from there. The new value marks that the save got this far.
        storage.LoadChunk<Kestrel::DataVersionChunk>("data-version")->dataVersion = "2";
        storage.SaveAll();
        const auto saved = Kestrel::Json::Parse(Kestrel::Testing::ReadFile(folder / "stages" / "LOC_A.json"));
        // Both sides are parsed, so layout does not count. The comparison is with the loaded chunk
        // and not with the original text, because saving may write members that the text left out.
        EXPECT_EQ(saved, Kestrel::Json::Parse(Kestrel::Json::Serialize(*stage, StorageSettings))) << text;
        EXPECT_NE(Kestrel::Testing::ReadFile(folder / "data-version.json").find("\"2\""), std::string::npos)
            << text;
        // The fifth text carries this stage's id, so a save keyed by the state's id would have
        // overwritten the file.
        EXPECT_EQ(Kestrel::Testing::ReadFile(folder / "stages" / "LOC_OTHER.json"), other) << text;
        // From Storage/stages, "../../escape" leads to the temporary folder itself, so that is
        // where a file would appear if the id were used as a path.
        EXPECT_FALSE(std::filesystem::exists(temp.Path() / "escape.json")) << text;
    }
}

}  // namespace
}  // namespace Cobbleton::App
