#include "core/storage/Snapshot.h"

#include <gtest/gtest.h>

#include "core/storage/DataStorage.h"
#include "core/storage/DataVersionChunk.h"
#include "core/storage/FileStoragePersistence.h"
#include "core/storage/StorageTestChunks.h"
#include "core/storage/StorageTestSupport.h"

namespace Kestrel {
namespace {

using namespace Testing;
namespace fs = std::filesystem;

class SnapshotTest : public ::testing::Test {
protected:
    SnapshotTest() {
        WriteFile(storageFolder / "data-version.json", "{\n  \"dataVersion\": \"3\"\n}");
        WriteFile(storageFolder / "game-state.json",
                  R"({"settings": {"isSoundActive": true, "volume": 0.5}})");
        WriteFile(storageFolder / "stages" / "LOC_HOME.json",
                  R"({"state": {"type": "home", "id": "LOC_HOME"}})");
    }

    std::shared_ptr<DataStorage> MakeStorage() {
        return std::make_shared<DataStorage>(std::make_shared<FileStoragePersistence>(storageFolder, "json"),
                                             std::make_shared<Json::JsonSettings>(Json::StorageSettings));
    }

    TempFolder temp;
    fs::path storageFolder = temp.Path() / "Storage";
    std::shared_ptr<DataStorage> storage = MakeStorage();
};

constexpr const char* SnapshotText =
    R"({"data-version":{"dataVersion":"3"},"game-state":{"settings":{"isSoundActive":true,"volume":0.5}},)"
    R"("stages":{"isDirectory":true,"LOC_HOME":{"state":{"type":"home","id":"LOC_HOME"}}}})";

TEST_F(SnapshotTest, IsTakenFromTheChunkFilesCompactOrIndented) {
    EXPECT_EQ(storage->TakeSnapshotJson(false, false), SnapshotText);
    EXPECT_EQ(storage->TakeSnapshotJson(false, true).substr(0, 49),
              "{\n  \"data-version\": {\n    \"dataVersion\": \"3\"\n  },");
    // With the cache saved first, the cached chunks' current state is in it.
    auto version = storage->LoadChunk<DataVersionChunk>("data-version");
    version->dataVersion = "4";
    EXPECT_NE(storage->TakeSnapshotJson(false, false).find("\"3\""), std::string::npos);
    EXPECT_NE(storage->TakeSnapshotJson(true, false).find("{\"dataVersion\":\"4\"}"), std::string::npos);
}

TEST_F(SnapshotTest, AppliedBackItGivesTheSameChunkFiles) {
    const std::string taken = storage->TakeSnapshotJson(false, false);
    auto before = FilesUnder(storageFolder);
    WriteFile(storageFolder / "stages" / "deep" / "LOC_X.json", "{}");  // never part of a snapshot
    WriteFile(storageFolder / "player-state.json", "{}");

    auto cached = storage->LoadChunk<DataVersionChunk>("data-version");
    storage->ApplySnapshotJson(taken);

    // Same files, re-indented by the writer; the cache is empty afterwards.
    auto after = FilesUnder(storageFolder);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after["data-version.json"], before["data-version.json"]);
    EXPECT_EQ(after["stages/LOC_HOME.json"],
              "{\n  \"state\": {\n    \"type\": \"home\",\n    \"id\": \"LOC_HOME\"\n  }\n}");
    EXPECT_EQ(storage->TakeSnapshotJson(false, false), taken);
    EXPECT_NE(storage->LoadChunk<DataVersionChunk>("data-version"), cached);
}

TEST_F(SnapshotTest, AnyMemberNamedIsDirectoryMarksAFolderAndNullMakesAnEmptyFile) {
    storage->ApplySnapshotJson(
        R"({"odd":{"isDirectory":false,"one":{"a":1}},"empty":null,"plain":{"b":[]}})");
    auto files = FilesUnder(storageFolder);
    EXPECT_EQ(files, (std::map<std::string, std::string>{{"odd/one.json", "{\n  \"a\": 1\n}"},
                                                         {"empty.json", ""},
                                                         {"plain.json", "{\n  \"b\": []\n}"}}));
    storage->ApplySnapshotJson("{}");
    EXPECT_FALSE(fs::exists(storageFolder));
}

TEST_F(SnapshotTest, BadSnapshotsFailBeforeTheSaveIsTouched) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"game-state": {"a": 1})", "parse error"},
        {R"([{"a": 1}])", "must be a JSON object"},
        {R"({"game-state": 5})", "Expected object or null, found number (at /game-state)"},
        {R"({"../escape": {"a": 1}})", "Invalid chunk key \"../escape\""},
        {R"({"stages": {"isDirectory": true, "../../etc": {}}})", "Invalid chunk key \"stages/../../etc\""},
        {R"({"stages": {"isDirectory": true, "a/b": {}}})", "Invalid chunk key \"stages/a/b\""},
        {R"({"/abs": {}})", "Invalid chunk key"},
        {R"({"back\\slash": {}})", "Invalid chunk key"},
        {R"({"nul\u0000": {}})", "Invalid chunk key \"nul?\""},
        {R"({"ok": {}, "a/b/c": {}})", "Invalid chunk key"},
    };
    auto cached = storage->LoadChunk<DataVersionChunk>("data-version");
    const auto before = FilesUnder(temp.Path());
    for (const auto& c : cases) {
        try {
            storage->ApplySnapshotJson(c.text);
            ADD_FAILURE() << c.text;
        } catch (const Exception& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        EXPECT_EQ(FilesUnder(temp.Path()), before) << c.text;
    }
    EXPECT_EQ(storage->LoadChunk<DataVersionChunk>("data-version"), cached);
}

TEST_F(SnapshotTest, AFailedWriteDuringAnApplyLeavesTheOldSaveWhole) {
    const auto before = FilesUnder(temp.Path());
    // Passes the key check, but no file system takes a name this long.
    const std::string longName(300, 'n');
    EXPECT_THROW(storage->ApplySnapshotJson(R"({"first": {"a": 1}, ")" + longName + R"(": {}})"),
                 IOException);
    EXPECT_EQ(FilesUnder(temp.Path()), before);
}

TEST_F(SnapshotTest, TakingFailsOnChunksThatAreNotObjectsOrClashWithAFolder) {
    WriteFile(storageFolder / "stages.json", "{}");
    EXPECT_THROW(storage->TakeSnapshotJson(false, false), ArgumentException);
    fs::remove(storageFolder / "stages.json");
    WriteFile(storageFolder / "stages" / "LOC_A.json", "[1]");
    try {
        storage->TakeSnapshotJson(false, false);
        ADD_FAILURE();
    } catch (const Json::JsonException& error) {
        EXPECT_NE(std::string(error.what()).find("Chunk \"stages/LOC_A\""), std::string::npos)
            << error.what();
    }
}

TEST_F(SnapshotTest, EntriesConvertToAndFromRecords) {
    auto snapshot = Snapshot::Create(SnapshotText, Json::StorageSettings);
    EXPECT_EQ(snapshot->GetValue<DataVersionChunk>("data-version").dataVersion, "3");
    EXPECT_THROW(snapshot->GetValue<DataVersionChunk>("missing"), KeyNotFoundException);

    DataVersionChunk chunk;
    chunk.dataVersion = "5-rc1";
    snapshot->SetValue("data-version", chunk);
    snapshot->SetValue("zz", chunk);
    EXPECT_EQ(snapshot->Keys(), (std::vector<std::string>{"data-version", "game-state", "stages", "zz"}));
    EXPECT_EQ(snapshot->ToJson(Json::Formatting::None).substr(0, 40),
              R"({"data-version":{"dataVersion":"5-rc1"},)");

    EXPECT_THROW(
        SnapshotUtils::ToSnapshot({Snapshot::Entry::Create("a", "{}"), Snapshot::Entry::Create("a", "{}")},
                                  Json::StorageSettings),
        ArgumentException);
}

}  // namespace
}  // namespace Kestrel
