/*
 * Checks how the player's saved state is made from initial editor data, kept in a JSON file and
 * changed as stages and play time move on. The converter is tested alone; the storage tests put a
 * repository over a DataStorage in a temporary folder, so they can look at the cached chunk and at
 * the file separately. The unit is converted on first request and stays in the cached chunk until
 * a save writes it. A new storage over the same folder imitates a restart, because it has to read
 * the file again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/storage/DataStorage.h"
#include "core/storage/FileStoragePersistence.h"
#include "platform/json/JsonSettings.h"
#include "platform/json/Reader.h"
#include "support/FrameHarness.h"
#include "support/TempFolder.h"
#include "units/player/PlayerStateService.h"
#include "units/player/PlayerUnitData.h"
#include "units/player/PlayerUnitDataConverter.h"
#include "units/player/PlayerUnitStateRepository.h"
#include "units/player/StageDurationSystem.h"
#include "units/records/PlayerStateChunk.h"
#include "world/WorldTestSupport.h"

namespace Cobbleton::Units {
namespace {

using Stages::EntryPoint;
using Stages::StageEntry;

// Links are converted to the name of their model, so the name is all that is set here.
std::shared_ptr<App::BaseDataModel> NamedModel(const std::string& name) {
    auto model = std::make_shared<App::BaseDataModel>();
    model->SetName(name);
    return model;
}

// The initial state as the editor data gives it, its links bound.
struct InitialState {
    // The linked models are members, so they live as long as the asset that points at them.
    std::shared_ptr<PlayerUnitDataModel> model = std::make_shared<PlayerUnitDataModel>();
    std::shared_ptr<App::BaseDataModel> sword = NamedModel("EQ_SWORD");
    std::shared_ptr<App::BaseDataModel> axe = NamedModel("TOOL_AXE");
    std::shared_ptr<PlayerUnitDataState> asset = std::make_shared<PlayerUnitDataState>();

    InitialState() {
        model->SetName("UNIT_PLAYER_NEW");
        asset->SetName("UNIT_PLAYER_STATE");
        asset->uid = "player-uid";
        asset->level = 2;
        asset->player = App::ModelLink<PlayerUnitDataModel>(model);
        // The lists are optional and start unset. An empty list has to be created before items are
        // added; an unset one is refused, as a later test shows.
        asset->equipment.emplace();
        asset->equipment->push_back({"eq-1", App::ModelLink<App::BaseDataModel>(sword), 3, true});
        asset->tools.emplace();
        // No worn value is given for the tool, and the conversion is expected to yield false.
        asset->tools->push_back({"tool-1", App::ModelLink<App::BaseDataModel>(axe), 1});
        asset->oncePickedUpEquipment.emplace();
        asset->oncePickedUpEquipment->push_back(App::ModelLink<App::BaseDataModel>(sword));
    }
};

TEST(PlayerUnitDataConverterTest, ConvertsEveryFieldOfTheInitialState) {
    InitialState initial;
    auto unit = PlayerUnitDataConverter().Convert(*initial.asset);
    EXPECT_EQ(unit->id, "player-uid");
    EXPECT_EQ(unit->model, "UNIT_PLAYER_NEW");
    EXPECT_EQ(unit->level, 2);
    ASSERT_EQ(unit->equipment.size(), 1u);
    EXPECT_EQ(unit->equipment[0].id, "eq-1");
    EXPECT_EQ(unit->equipment[0].model, "EQ_SWORD");
    EXPECT_EQ(unit->equipment[0].level, 3);
    EXPECT_TRUE(unit->equipment[0].worn);
    // Equipment from the initial state is not announced as new, yet it does count as new in the
    // workshop.
    EXPECT_FALSE(unit->equipment[0].visual.isNew);
    EXPECT_TRUE(unit->equipment[0].visual.isNewInWorkshop);
    ASSERT_EQ(unit->tools.size(), 1u);
    EXPECT_EQ(unit->tools[0].model, "TOOL_AXE");
    EXPECT_EQ(unit->tools[0].level, 1);
    EXPECT_FALSE(unit->tools[0].worn);
    EXPECT_EQ(unit->previouslyAddedEquipmentIds, std::vector<std::string>{"EQ_SWORD"});
    EXPECT_FALSE(unit->carryItemUniqueId);
    EXPECT_FALSE(unit->skinGuid);
}

class PlayerStateStorageTest : public ::testing::Test {
protected:
    // Each call gives a storage with an empty cache over the same folder. Tests that need the
    // cached chunk must keep one storage and pass it on.
    std::shared_ptr<Kestrel::DataStorage> MakeStorage() {
        return std::make_shared<Kestrel::DataStorage>(
            std::make_shared<Kestrel::FileStoragePersistence>(temp.Path() / "Storage", "json"),
            std::make_shared<Kestrel::Json::JsonSettings>(Kestrel::Json::StorageSettings));
    }
    std::shared_ptr<PlayerUnitStateRepository> MakeRepository(
        std::shared_ptr<Kestrel::IDataStorage> storage) {
        return std::make_shared<PlayerUnitStateRepository>(std::move(storage), initial.asset,
                                                           std::make_shared<PlayerUnitDataConverter>());
    }
    // The name joins the chunk key "player-state" with the extension handed to the persistence, so
    // a change to either must be repeated here.
    std::filesystem::path FilePath() const { return temp.Path() / "Storage" / "player-state.json"; }
    // ordered_json keeps the keys in file order and compares them in that order, so an equality
    // check on the result covers the order of the keys too.
    nlohmann::ordered_json ReadFile() const {
        std::ifstream in(FilePath());
        return nlohmann::ordered_json::parse(in);
    }
    void WriteFile(const std::string& text) const {
        // The storage may not have written yet, so its folder has to be made first. The stream
        // below is a temporary, closed at the end of its statement, so the text is on disk before
        // a repository reads it.
        std::filesystem::create_directories(FilePath().parent_path());
        std::ofstream(FilePath()) << text;
    }

    Kestrel::Testing::TempFolder temp;
    InitialState initial;
};

TEST_F(PlayerStateStorageTest, FirstRunWritesTheStartStageAndTheUnitOnlyAfterItIsAskedFor) {
    auto storage = MakeStorage();
    auto repository = MakeRepository(storage);
    PlayerStateService service(repository, "LOC_START");

    // With no file present, the start stage given to the service is used and written at once,
    // without a call to Save.
    StageEntry entry = service.RestoreProgressAsync({}).Result();
    EXPECT_EQ(entry, StageEntry("LOC_START", EntryPoint::Default));
    EXPECT_EQ(ReadFile(), nlohmann::ordered_json::parse(R"({"stage": {"id": "LOC_START", "entry": "Default"},
                                                         "stageGameTimeDuration": 0.0})"));

    // A second instance over the same folder reads the stage back and writes nothing new.
    {
        // The different start stage LOC_OTHER would come back if the file were ignored; LOC_START
        // proves that the saved stage wins.
        auto again = MakeRepository(MakeStorage());
        StageEntry restored = PlayerStateService(again, "LOC_OTHER").RestoreProgressAsync({}).Result();
        EXPECT_EQ(restored, StageEntry("LOC_START", EntryPoint::Default));
    }

    auto unit = repository->GetPlayerUnitState();
    EXPECT_EQ(repository->GetPlayerUnitState(), unit);  // stored in the cached chunk
    // Asking for the unit converts it in memory only; the file gains it with the Save below.
    EXPECT_FALSE(ReadFile().contains("unit"));
    repository->Save();
    const auto file = ReadFile();
    ASSERT_TRUE(file.contains("unit"));
    EXPECT_EQ(file["unit"]["model"], "UNIT_PLAYER_NEW");
    // Optional values that are not set are left out of the file instead of being written as null.
    EXPECT_FALSE(file["unit"].contains("carryItemUniqueId"));
    EXPECT_FALSE(file["unit"].contains("skinGuid"));
    EXPECT_FALSE(file["unit"].contains("type"));
}

TEST_F(PlayerStateStorageTest, SaveWithAStageButNoUnitKeepsTheStageAndGainsTheConvertedUnit) {
    // A save without a unit. Point3 and 12.5 differ from the values of a first run, so a reset of
    // the stage or time would be seen.
    WriteFile(R"({"stage": {"id": "LOC_MINE", "entry": "Point3"}, "stageGameTimeDuration": 12.5})");
    auto repository = MakeRepository(MakeStorage());
    EXPECT_EQ(*repository->GetCurrentStageEntry(), StageEntry("LOC_MINE", EntryPoint::Point3));
    // Compares pointers: repeated calls return the same cached object.
    EXPECT_EQ(repository->GetCurrentStageEntry(), repository->GetCurrentStageEntry());
    EXPECT_FLOAT_EQ(repository->GetCurrentStageGameTimeDuration(), 12.5f);
    EXPECT_EQ(repository->GetPlayerUnitState()->id, "player-uid");
    // Read again after the unit was added, to show that the conversion did not replace the chunk
    // that holds the stage.
    EXPECT_EQ(repository->GetCurrentStageEntry()->id, "LOC_MINE");

    PlayerStateService service(repository, "LOC_START");
    EXPECT_EQ(service.RestoreProgressAsync({}).Result(), StageEntry("LOC_MINE", EntryPoint::Point3));
}

TEST_F(PlayerStateStorageTest, SettingTheEntryTwiceKeepsTheFirstAsPreviousAndResetsTheTimeEachTime) {
    auto storage = MakeStorage();
    auto repository = MakeRepository(storage);
    // Loaded through the repository's own storage, so it is the same cached chunk, and a time
    // written here is what the repository reports.
    auto chunk = storage->SafeLoadChunk<PlayerStateChunk>("player-state");
    EXPECT_FALSE(repository->GetPreviousStageEntry());

    // The time is set to 5 here and to 7 before the second change, as a reset to 0 could not be
    // seen if it were already 0.
    chunk->stageGameTimeDuration = 5;
    repository->SetCurrentStageEntry(std::make_shared<StageEntry>("LOC_A", EntryPoint::Point1));
    EXPECT_FLOAT_EQ(repository->GetCurrentStageGameTimeDuration(), 0);
    chunk->stageGameTimeDuration = 7;
    // LOC_A moves to the previous entry while LOC_B becomes current.
    repository->SetCurrentStageEntry(std::make_shared<StageEntry>("LOC_B", EntryPoint::Default));
    EXPECT_FLOAT_EQ(repository->GetCurrentStageGameTimeDuration(), 0);
    EXPECT_EQ(*repository->GetCurrentStageEntry(), StageEntry("LOC_B", EntryPoint::Default));
    EXPECT_EQ(*repository->GetPreviousStageEntry(), StageEntry("LOC_A", EntryPoint::Point1));

    repository->Save();
    EXPECT_EQ(ReadFile()["previousStage"],
              nlohmann::ordered_json::parse(R"({"id": "LOC_A", "entry": "Point1"})"));
}

TEST_F(PlayerStateStorageTest, RefusedInitialStateNamesTheAssetAndFieldAndStoresNothing) {
    struct Case {
        const char* field;
        // The lambdas below capture nothing, so they convert to plain function pointers.
        void (*breakIt)(PlayerUnitDataState&);
    };
    const Case cases[] = {
        {"player", [](PlayerUnitDataState& s) { s.player = {}; }},
        {"player",
         [](PlayerUnitDataState& s) {
             // A link read from a file but never bound: its model is not known.
             auto text = nlohmann::ordered_json::parse(R"({"player": "UNIT_NOBODY"})");
             // Reading the name fills the link but does not bind it to a model, so this differs
             // from the empty link in the case above and must be refused all the same.
             Kestrel::Json::Reader(text, Kestrel::Json::DefaultSettings).Populate(s);
         }},
        {"oncePickedUpEquipment", [](PlayerUnitDataState& s) { s.oncePickedUpEquipment.reset(); }},
        {"equipment", [](PlayerUnitDataState& s) { s.equipment.reset(); }},
        {"tools[0].model", [](PlayerUnitDataState& s) { (*s.tools)[0].model = {}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Built anew for each case, so one broken field does not carry over to the next.
        InitialState broken;
        c.breakIt(*broken.asset);
        auto storage = MakeStorage();
        PlayerUnitStateRepository repository(storage, broken.asset,
                                             std::make_shared<PlayerUnitDataConverter>());
        // Caught by hand because the message is checked as well as the exception type.
        try {
            repository.GetPlayerUnitState();
            ADD_FAILURE() << "converted";
        } catch (const Kestrel::InvalidOperationException& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("UNIT_PLAYER_STATE"), std::string::npos) << message;
            // The quotes force a match of the complete path, for example "tools[0].model" with its
            // index.
            EXPECT_NE(message.find(std::string("\"") + c.field + "\""), std::string::npos) << message;
        }
        // Asks the same storage, so it would also find a half-converted unit that was cached but
        // not saved.
        EXPECT_FALSE(storage->SafeLoadChunk<PlayerStateChunk>("player-state")->unit);
    }
}

TEST_F(PlayerStateStorageTest, StageTimeCountsScaledGameTime) {
    // Four frames of 0.25 seconds add up to the 1.0 expected below.
    Kestrel::Testing::FrameHarness harness(0.25f);
    auto storage = MakeStorage();
    auto world = Testing::MakeWorld();
    // Lets the engine's frames step the world, so RunFrames is enough and the test makes no Update
    // calls.
    world->SetDrivenByEngine(true);
    auto group = world->CreateSystemsGroup();
    group->AddSystem(std::make_shared<StageDurationSystem>(storage));
    world->AddSystemsGroup(0, group);

    harness.RunFrames(4);
    const float counted = storage->SafeLoadChunk<PlayerStateChunk>("player-state")->stageGameTimeDuration;
    EXPECT_NEAR(counted, 1.0f, 1e-4f);
    // With a time scale of 0 the frames still run but no game time passes, so the counted value
    // must stay as it was.
    harness.Time().SetTimeScale(0);
    harness.RunFrames(4);
    EXPECT_FLOAT_EQ(storage->SafeLoadChunk<PlayerStateChunk>("player-state")->stageGameTimeDuration, counted);
    world->Dispose();
}

}  // namespace
}  // namespace Cobbleton::Units
