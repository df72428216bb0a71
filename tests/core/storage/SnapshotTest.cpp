/*
 * Pins how a folder of chunk files and a single JSON snapshot turn into each other, where a
 * subfolder becomes an entry marked by "isDirectory". DataStorage keeps a cache of loaded chunks
 * between callers and files: taking a snapshot reads the files, while applying one replaces them
 * and empties the cache. A snapshot is checked as a whole before anything is written. Many tests
 * therefore compare the complete folder contents before and after, since a failed apply must leave
 * the files as they were.
 */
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
    // The member initializers run before this body, so the storage is created over a folder still
    // without files. The tests depend on it reading chunks when asked, not at construction.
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

    // storageFolder is derived from temp, and MakeStorage reads storageFolder, so these three must
    // stay in this order.
    TempFolder temp;
    fs::path storageFolder = temp.Path() / "Storage";
    std::shared_ptr<DataStorage> storage = MakeStorage();
};

constexpr const char* SnapshotText =
    R"({"data-version":{"dataVersion":"3"},"game-state":{"settings":{"isSoundActive":true,"volume":0.5}},)"
    R"("stages":{"isDirectory":true,"LOC_HOME":{"state":{"type":"home","id":"LOC_HOME"}}}})";

TEST_F(SnapshotTest, IsTakenFromTheChunkFilesCompactOrIndented) {
    // The first argument saves the cache before the files are read, the second indents the result.
    EXPECT_EQ(storage->TakeSnapshotJson(false, false), SnapshotText);
    EXPECT_EQ(storage->TakeSnapshotJson(false, true).substr(0, 49),
              "{\n  \"data-version\": {\n    \"dataVersion\": \"3\"\n  },");
    // With the cache saved first, the cached chunks' current state is in it.
    auto version = storage->LoadChunk<DataVersionChunk>("data-version");
    // LoadChunk returns the cached object itself, so this edit changes the cache but not the file.
    // The unsaved snapshot below therefore still holds "3".
    version->dataVersion = "4";
    EXPECT_NE(storage->TakeSnapshotJson(false, false).find("\"3\""), std::string::npos);
    EXPECT_NE(storage->TakeSnapshotJson(true, false).find("{\"dataVersion\":\"4\"}"), std::string::npos);
}

TEST_F(SnapshotTest, AppliedBackItGivesTheSameChunkFiles) {
    const std::string taken = storage->TakeSnapshotJson(false, false);
    auto before = FilesUnder(storageFolder);
    WriteFile(storageFolder / "player-state.json", "{}");  // a chunk the snapshot does not hold

    auto cached = storage->LoadChunk<DataVersionChunk>("data-version");
    storage->ApplySnapshotJson(taken);

    // Same files, re-indented by the writer; the cache is empty afterwards.
    auto after = FilesUnder(storageFolder);
    // Three files, not four: the apply deleted player-state.json because the snapshot has no such
    // entry.
    ASSERT_EQ(after.size(), 3u);
    // This file was seeded in the writer's own layout and comes back identical. LOC_HOME.json was
    // seeded compact, so it is compared with its indented form instead.
    EXPECT_EQ(after["data-version.json"], before["data-version.json"]);
    EXPECT_EQ(after["stages/LOC_HOME.json"],
              "{\n  \"state\": {\n    \"type\": \"home\",\n    \"id\": \"LOC_HOME\"\n  }\n}");
    EXPECT_EQ(storage->TakeSnapshotJson(false, false), taken);
    // Holding the old pointer keeps that object alive, so a new chunk cannot reuse its address and
    // the comparison is meaningful. Code that keeps a chunk across an apply is editing a detached
    // object.
    EXPECT_NE(storage->LoadChunk<DataVersionChunk>("data-version"), cached);
}

TEST_F(SnapshotTest, FilesThatAreNotChunksStayThroughAnApply) {
    // Each name misses the chunk pattern in some way: another extension or an upper-case one, a
    // space in the name, or a file nested two folders deep.
    const std::map<std::string, std::string> foreign = {
        {"notes.txt", "mine"},          {"UPPER.JSON", "{}"},  {"bad name.json", "{}"},
        {"stages/deep/LOC_X.json", "{}"}, {"stages/readme.md", "hi"}, {"other/a.json.bak", "old"},
        {"cache dir/blob", "bytes"}};
    for (const auto& [name, text] : foreign) {
        WriteFile(storageFolder / name, text);
    }
    fs::create_symlink("notes.txt", storageFolder / "link");
    auto expected = foreign;
    // FilesUnder reads through the link and sees the text of notes.txt; the read_symlink check
    // further down proves it is still a link and not a copy.
    expected["link"] = "mine";
    storage->ApplySnapshotJson(R"({"game-state": {"a": 1}})");
    auto files = FilesUnder(storageFolder);
    // Erasing confirms that the new chunk was written and leaves only foreign files, so the
    // equality below also proves that the seeded chunks are gone.
    EXPECT_EQ(files.erase("game-state.json"), 1u);
    EXPECT_EQ(files, expected);
    EXPECT_EQ(fs::read_symlink(storageFolder / "link"), "notes.txt");

    // An empty snapshot drops every chunk, and still no file of someone else's.
    storage->ApplySnapshotJson("{}");
    EXPECT_EQ(FilesUnder(storageFolder), expected);
}

TEST_F(SnapshotTest, AnyMemberNamedIsDirectoryMarksAFolder) {
    // Only the marker's presence counts: with false, "odd" still becomes a folder holding
    // one.json, and the marker itself is not written as a chunk. "plain" has no marker and becomes
    // a file.
    storage->ApplySnapshotJson(R"({"odd":{"isDirectory":false,"one":{"a":1}},"plain":{"b":[]}})");
    auto files = FilesUnder(storageFolder);
    EXPECT_EQ(files, (std::map<std::string, std::string>{{"odd/one.json", "{\n  \"a\": 1\n}"},
                                                         {"plain.json", "{\n  \"b\": []\n}"}}));
    storage->ApplySnapshotJson("{}");
    // Folders left empty are removed too, up to the storage folder itself.
    EXPECT_FALSE(fs::exists(storageFolder));
}

TEST_F(SnapshotTest, BadSnapshotsFailBeforeTheSaveIsTouched) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Messages are matched as substrings. A key may be a single name, or a folder and a name when
    // it comes from a marked folder, so parent paths, absolute paths, further slashes, backslashes
    // and control characters are refused. The null character is shown as "?" in the message. Cases
    // that begin with a good "ok" entry show that nothing is written before every entry has
    // passed.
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
        // Values that would be written as files no later snapshot can read.
        {R"({"ok": {}, "empty": null})", "A chunk must be a JSON object, found null (at /empty)"},
        {R"({"stages": {"isDirectory": true, "LOC_A": {}, "LOC_B": 5}})",
         "A chunk must be a JSON object, found number (at /stages/LOC_B)"},
        {R"({"stages": {"isDirectory": true, "LOC_A": "text"}})",
         "A chunk must be a JSON object, found string (at /stages/LOC_A)"},
        {R"({"stages": {"isDirectory": true, "LOC_A": null}})",
         "A chunk must be a JSON object, found null (at /stages/LOC_A)"},
    };
    auto cached = storage->LoadChunk<DataVersionChunk>("data-version");
    // Taken from the parent of the storage folder, so a file written outside it, as "../escape"
    // would be, also shows up as a difference.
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
    // A snapshot built in code is checked the same way.
    auto built = Snapshot::Create(Json::StorageSettings);
    built->Set("game-state", Json::OrderedJson::object());
    // Set accepts a bare string without complaint; the check happens when the snapshot is applied.
    built->Set("player-state", "text");
    EXPECT_THROW(storage->ApplySnapshot(*built), Json::JsonException);
    EXPECT_EQ(FilesUnder(temp.Path()), before);
    // The same pointer as before means the failed applies did not empty the cache either.
    EXPECT_EQ(storage->LoadChunk<DataVersionChunk>("data-version"), cached);
}

TEST_F(SnapshotTest, AFailedWriteDuringAnApplyLeavesTheOldSaveWhole) {
    const auto before = FilesUnder(temp.Path());
    // Passes the key check, but no file system takes a name this long.
    const std::string longName(300, 'n');
    // "first" is valid and comes ahead of the long name, so the failure strikes during writing,
    // after validation. The comparison below then shows that neither first.json nor any temporary
    // file remains.
    EXPECT_THROW(storage->ApplySnapshotJson(R"({"first": {"a": 1}, ")" + longName + R"(": {}})"),
                 IOException);
    EXPECT_EQ(FilesUnder(temp.Path()), before);
}

TEST_F(SnapshotTest, TakingFailsOnChunksThatAreNotObjectsOrClashWithAFolder) {
    // A file stages.json beside the folder stages would need the same snapshot key twice, so
    // taking fails instead of dropping one of them.
    WriteFile(storageFolder / "stages.json", "{}");
    EXPECT_THROW(storage->TakeSnapshotJson(false, false), ArgumentException);
    fs::remove(storageFolder / "stages.json");
    // Valid JSON, but an array at the top level. The error has to name the chunk by its key so the
    // bad file can be found.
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
    // A missing key throws; it does not yield a default record.
    EXPECT_THROW(snapshot->GetValue<DataVersionChunk>("missing"), KeyNotFoundException);

    DataVersionChunk chunk;
    chunk.dataVersion = "5-rc1";
    // SetValue replaces an entry that exists and adds one that does not: "data-version" keeps its
    // first place, and "zz" appears at the end.
    snapshot->SetValue("data-version", chunk);
    snapshot->SetValue("zz", chunk);
    EXPECT_EQ(snapshot->Keys(), (std::vector<std::string>{"data-version", "game-state", "stages", "zz"}));
    EXPECT_EQ(snapshot->ToJson(Json::Formatting::None).substr(0, 40),
              R"({"data-version":{"dataVersion":"5-rc1"},)");

    // Duplicate keys are refused even when both entries hold the same text, so neither silently
    // wins.
    EXPECT_THROW(
        SnapshotUtils::ToSnapshot({Snapshot::Entry::Create("a", "{}"), Snapshot::Entry::Create("a", "{}")},
                                  Json::StorageSettings),
        ArgumentException);
}

}  // namespace
}  // namespace Kestrel
