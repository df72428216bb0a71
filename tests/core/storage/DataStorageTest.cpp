/*
 * Checks the chunk storage on a real temporary folder: what is written, what is cached and what
 * survives a failure. Saving goes from a chunk through JSON to a file named after its key, and
 * loading goes back the same way into a cache that later calls are served from. Because of that
 * cache, a test that wants to know what is really on disk reads the file or opens a second storage
 * over the same folder. Failing saves are provoked with stub classes or a blocked file name and
 * observed through captured log lines.
 */
#include "core/storage/DataStorage.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/storage/FileStoragePersistence.h"
#include "core/storage/RecordFile.h"
#include "core/storage/StorageExceptions.h"
#include "core/storage/StorageTestChunks.h"
#include "core/storage/StorageTestSupport.h"
#include "platform/json/JsonException.h"

namespace Kestrel {
namespace {

using namespace Testing;
namespace fs = std::filesystem;

class DataStorageTest : public ::testing::Test {
protected:
    // Each call gives a storage with an empty cache over the same folder, so a chunk loaded
    // through it must come from disk.
    std::shared_ptr<DataStorage> MakeStorage() {
        return std::make_shared<DataStorage>(std::make_shared<FileStoragePersistence>(storageFolder, "json"),
                                             std::make_shared<Json::JsonSettings>(Json::StorageSettings));
    }

    TempFolder temp;
    // These initialisers depend on the declaration order: the path needs the temporary folder, and
    // MakeStorage reads the path.
    fs::path storageFolder = temp.Path() / "Storage";
    std::shared_ptr<DataStorage> storage = MakeStorage();
};

TEST_F(DataStorageTest, ChunksAreWrittenIndentedWithoutNullsAndReadBackIntoTheirClass) {
    auto chunk = std::make_shared<GameChunk>();
    chunk->level = 3;
    chunk->name = "Тест \"quoted\"";
    chunk->items = {{"a", 2}};
    chunk->counts = {{"wood", 5}, {"iron", 1}};
    storage->SaveChunk(chunk);

    // The unset note is left out rather than written as null, "iron" comes before "wood" although
    // it was added second, and the Cyrillic letters stay as they are while the quotes are escaped.
    EXPECT_EQ(ReadFile(storageFolder / "game.json"),
              "{\n  \"level\": 3,\n  \"name\": \"Тест \\\"quoted\\\"\",\n  \"items\": [\n    {\n      "
              "\"id\": \"a\",\n"
              "      \"count\": 2\n    }\n  ],\n  \"counts\": {\n    \"iron\": 1,\n    \"wood\": 5\n  }\n}");

    auto loaded = MakeStorage()->LoadChunk<GameChunk>("game");
    EXPECT_EQ(loaded->level, 3);
    EXPECT_EQ(loaded->name, chunk->name);
    EXPECT_EQ(loaded->items[0].count, 2);
    EXPECT_EQ(loaded->counts, chunk->counts);
    EXPECT_EQ(loaded->note, std::nullopt);
}

TEST_F(DataStorageTest, LoadingFillsAFreshChunkAndCachesIt) {
    // The unknown member is skipped without an error, so a file may hold members the class does
    // not have.
    WriteFile(storageFolder / "game.json", R"({"level": 7, "unknown": true})");
    auto chunk = storage->LoadChunk<GameChunk>("game");
    EXPECT_EQ(chunk->level, 7);
    EXPECT_EQ(chunk->name, "constructed");  // absent from the file: the constructor's value
    // The cache wins over the disk from now on.
    fs::remove(storageFolder / "game.json");
    // The file is gone by now, so only the cache can answer, and it gives the same object rather
    // than an equal one.
    EXPECT_EQ(storage->LoadChunk<GameChunk>("game"), chunk);
    EXPECT_TRUE(storage->HasChunk("game"));
    // The cached object is a GameChunk; asking for it as another class throws instead of returning
    // null or reading the disk again.
    EXPECT_THROW(storage->LoadChunk<StageChunk>("game"), InvalidCastException);
}

TEST_F(DataStorageTest, SafeLoadingAMissingChunkGivesDefaultsWithoutWriting) {
    bool isNew = false;
    auto chunk = storage->SafeLoadChunk<GameChunk>("game", isNew);
    EXPECT_TRUE(isNew);
    // A chunk read from a file without a name keeps "constructed"; "fresh" shows that a chunk made
    // for an absent key gets a further step of setting defaults.
    EXPECT_EQ(chunk->name, "fresh");
    EXPECT_TRUE(storage->HasChunk("game"));
    EXPECT_FALSE(fs::exists(storageFolder / "game.json"));
    // The chunk now counts as existing although it lives in the cache alone, so the flag is reset
    // to false.
    EXPECT_EQ(storage->SafeLoadChunk<GameChunk>("game", isNew), chunk);
    EXPECT_FALSE(isNew);

    // A second storage has neither the cached chunk nor a file for it, so the plain load fails.
    EXPECT_THROW(MakeStorage()->LoadChunk<GameChunk>("game"), FileNotFoundException);
}

TEST_F(DataStorageTest, SavingAllWritesEachChunkUnderTheKeyItWasLoadedFrom) {
    auto stage = std::make_shared<StageChunk>("LOC_HOME", 2);
    storage->SaveChunk(stage);
    EXPECT_EQ(ReadFile(storageFolder / "stages" / "LOC_HOME.json"),
              "{\n  \"stageId\": \"LOC_HOME\",\n  \"visits\": 2\n}");

    // A chunk whose data names another key (or none: an empty id) is saved back where it came from;
    // the other stage's file is left alone.
    auto other = MakeStorage();
    WriteFile(storageFolder / "stages" / "OLD.json", R"({"stageId": "LOC_HOME", "visits": 5})");
    WriteFile(storageFolder / "stages" / "EMPTY.json", "{}");
    // The data says LOC_HOME, so the chunk's own key would be "stages/LOC_HOME"; the save pass has
    // to use the key given here instead.
    other->LoadChunk<StageChunk>("stages/OLD")->visits = 6;
    other->LoadChunk<StageChunk>("stages/EMPTY")->visits = 1;
    other->SaveAll();
    EXPECT_EQ(ReadFile(storageFolder / "stages" / "OLD.json"),
              "{\n  \"stageId\": \"LOC_HOME\",\n  \"visits\": 6\n}");
    EXPECT_EQ(ReadFile(storageFolder / "stages" / "EMPTY.json"), "{\n  \"stageId\": \"\",\n  \"visits\": 1\n}");
    // Had the pass gone by the chunk's own key, this file would now hold 6 visits instead of 2.
    EXPECT_EQ(ReadFile(storageFolder / "stages" / "LOC_HOME.json"),
              "{\n  \"stageId\": \"LOC_HOME\",\n  \"visits\": 2\n}");
}

TEST_F(DataStorageTest, ClearingDeletesTheFolderAndTheCache) {
    storage->SaveChunk(std::make_shared<GameChunk>());
    storage->ClearStorage();
    EXPECT_FALSE(storage->HasChunk("game"));
    EXPECT_FALSE(fs::exists(storageFolder));
    storage->SaveChunk(std::make_shared<StageChunk>("LOC_B"));
    // The next save has to create the folder again, subfolder included.
    EXPECT_TRUE(fs::exists(storageFolder / "stages" / "LOC_B.json"));
}

TEST_F(DataStorageTest, UnreadableChunksFailNamingTheChunkAndLoseNothing) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The first three are not valid JSON: cut off, empty, and with a trailing comma. The others
    // parse but have the wrong type somewhere, and the message gives the path to it, such as
    // /items/0/id; at the root there is no path to give.
    const Case cases[] = {
        {R"({"level": 3, "name": "cut)", "parse error"},
        {"", "parse error"},
        {R"({"level": 3,})", "parse error"},
        {R"({"level": "3"})", "Expected integer, found string (at /level)"},
        {R"({"items": [{"id": 1}]})", "Expected string, found number (at /items/0/id)"},
        {R"({"counts": []})", "Expected object, found array (at /counts)"},
        {R"([{"level": 3}])", "Expected object, found array"},
    };
    storage->SaveChunk(std::make_shared<StageChunk>("LOC_A", 4));
    for (const auto& c : cases) {
        WriteFile(storageFolder / "game.json", c.text);
        try {
            storage->LoadChunk<GameChunk>("game");
            // Reached only if the load did not throw. An exception of another type is not caught
            // below and fails the test as well.
            ADD_FAILURE() << c.text;
        } catch (const Json::JsonException& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("Chunk \"game\""), std::string::npos) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
        // A failed load must leave the file as it was, so its contents can still be recovered.
        EXPECT_EQ(ReadFile(storageFolder / "game.json"), c.text);
    }
    // Nothing was cached, and the other chunk is still saved whole.
    WriteFile(storageFolder / "game.json", R"({"level": 9})");
    // A half-filled chunk left in the cache by one of the failed loads would be returned here in
    // place of the 9 on disk.
    EXPECT_EQ(storage->LoadChunk<GameChunk>("game")->level, 9);
    storage->SaveAll();
    EXPECT_EQ(MakeStorage()->LoadChunk<StageChunk>("stages/LOC_A")->visits, 4);
}

TEST_F(DataStorageTest, AChunkThatHandlesItsReadErrorsSkipsTheBadMember) {
    WriteFile(storageFolder / "game.json",
              R"({"level": "bad", "name": "kept", "items": [{"count": "bad"}]})");
    auto chunk = storage->LoadChunk<TolerantChunk>("game");
    // The unreadable level keeps the value 1 it had before reading, while the name after it is
    // still read: one bad member does not end the whole read.
    EXPECT_EQ(chunk->level, 1);
    EXPECT_EQ(chunk->name, "kept");
    EXPECT_TRUE(chunk->items.empty());
}

TEST_F(DataStorageTest, KeysThatAreNotPlainNamesNeverBecomePaths) {
    // A key is one plain name, or a folder and a name joined by a slash. The list breaks this with
    // empty parts, absolute and parent paths, a third level, a backslash, a space and a control
    // character.
    const char* keys[] = {"",        "/etc/passwd", "../outside", "stages/../../x", "a/b/c",  "stages/",
                          "/stages", "a\\b",        "..",         "stages/.",       "sp ace", "nul\x01"};
    for (const char* key : keys) {
        EXPECT_THROW(storage->LoadChunk<GameChunk>(key), ArgumentException) << key;
        EXPECT_THROW(storage->HasChunk(key), ArgumentException) << key;
        // The id contains a slash and the chunk puts "stages/" before it, so the key is one level
        // too deep even where the rest of it is harmless.
        EXPECT_THROW(storage->SaveChunk(std::make_shared<StageChunk>(std::string("x/") + key)),
                     ArgumentException)
            << key;
    }
    // The explicit length keeps the zero byte inside the id; without it the string would end at
    // "a", which is a valid name.
    EXPECT_THROW(storage->SaveChunk(std::make_shared<StageChunk>(std::string("a\0b", 3))), ArgumentException);
    // Refused keys must fail before anything is created, so not one file may exist.
    EXPECT_EQ(FilesUnder(temp.Path()).size(), 0u);

    // A symbolic link inside the folder does not lead a chunk out of it.
    fs::create_directories(temp.Path() / "elsewhere");
    // The link takes the place of the "stages" folder, so the key itself is valid and only a look
    // at the real path can show that it leads outside. Creating the link needs the storage folder
    // to exist already.
    fs::create_directory_symlink(temp.Path() / "elsewhere", storageFolder / "stages");
    EXPECT_THROW(storage->SaveChunk(std::make_shared<StageChunk>("LOC_X")), ArgumentException);
    EXPECT_TRUE(fs::is_empty(temp.Path() / "elsewhere"));
}

TEST_F(DataStorageTest, OnlyExactJsonFilesOneLevelDeepAreListed) {
    WriteFile(storageFolder / "a.json", "{}");
    WriteFile(storageFolder / "b.JSON", "{}");
    WriteFile(storageFolder / "c.txt", "{}");
    WriteFile(storageFolder / "d.json.tmp", "{}");
    WriteFile(storageFolder / "stages" / "LOC_A.json", "{}");
    WriteFile(storageFolder / "stages" / "deep" / "LOC_B.json", "{}");
    // The extension is given with its dot here and without it in the fixture; both forms must find
    // the same files.
    FileStoragePersistence persistence(storageFolder, ".json");
    auto folders = persistence.GetChunks();
    // The top folder comes first under an empty name, then "stages". The upper-case extension, the
    // temporary file and the second-level folder are all left out.
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0].first, "");
    EXPECT_EQ(folders[0].second, (ChunkTexts{{"a", "{}"}}));
    EXPECT_EQ(folders[1].first, "stages");
    EXPECT_EQ(folders[1].second, (ChunkTexts{{"LOC_A", "{}"}}));
}

// A persistence whose writes fail for one key.
class FailingPersistence final : public IDataPersistence {
public:
    explicit FailingPersistence(std::string failingKey) : failingKey_(std::move(failingKey)) {}
    bool ChunkExists(const std::string&) override { return false; }
    // Forwards to SaveChunk, so the failing key throws and the others are recorded whichever of
    // the two the storage calls.
    void CreateChunk(const std::string& key, std::string_view text) override { SaveChunk(key, text); }
    void SaveChunk(const std::string& key, std::string_view) override {
        if (key == failingKey_) {
            throw IOException("No space left on device");
        }
        // Reached only when the write did not throw, so the list holds the saved keys in the order
        // of saving.
        written.push_back(key);
    }
    std::string LoadChunk(const std::string&) override { return {}; }
    std::vector<std::pair<std::string, ChunkTexts>> GetChunks() override { return {}; }
    void SetChunks(const ChunkTexts&) override {}
    void ClearChunks() override {}
    // Like SetChunks, this drops the texts without a record: a save pass that used either would
    // leave the list of written keys empty.
    void ReplaceChunks(const ChunkTexts&) override {}

    std::vector<std::string> written;

private:
    std::string failingKey_;
};

// A chunk that cannot be turned into text, as a chunk whose key comes from data it lacks.
class BrokenChunk final : public GameChunk {
public:
    std::string ContractKey() const override { return "broken"; }
    // Throws while the text is being made, before the persistence is involved, which is the other
    // point where a save can fail.
    void WriteJson(Json::Writer&) const override { throw InvalidOperationException("no state to write"); }
};

TEST_F(DataStorageTest, SavingAllReportsAndSkipsAChunkThatCannotBeWrittenAndSavesTheRest) {
    // A failing write.
    auto persistence = std::make_shared<FailingPersistence>("stages/B");
    DataStorage failing(persistence, std::make_shared<Json::JsonSettings>(Json::StorageSettings));
    for (const char* id : {"A", "B", "C"}) {
        failing.CacheChunk(std::make_shared<StageChunk>(id));
    }
    failing.CacheChunk(std::make_shared<StageChunk>("A", 1));  // replaces in place
    auto log = InstalledLogCapture::Install();
    failing.SaveAll();
    // "stages/C" comes after the failing key, so the pass went on. "stages/A" appears once and
    // first although it was cached twice, because the newer chunk took the older one's place.
    EXPECT_EQ(persistence->written, (std::vector<std::string>{"stages/A", "stages/C"}));

    // A chunk that cannot be serialized, before a changed chunk on a real folder.
    storage->CacheChunk(std::make_shared<BrokenChunk>());
    auto game = std::make_shared<GameChunk>();
    game->level = 4;
    storage->CacheChunk(game);
    storage->SaveAll();
    log->Uninstall();
    EXPECT_NE(ReadFile(storageFolder / "game.json").find("\"level\": 4"), std::string::npos);
    EXPECT_FALSE(fs::exists(storageFolder / "broken.json"));
    // One capture covers both passes: the first line comes from the failing persistence, the
    // second from the chunk that could not be serialized.
    ASSERT_EQ(log->lines.size(), 2u);
    EXPECT_NE(log->lines[0].find("\"stages/B\" was not saved: No space left on device"), std::string::npos)
        << log->lines[0];
    EXPECT_NE(log->lines[1].find("\"broken\" was not saved: no state to write"), std::string::npos)
        << log->lines[1];
}

// Files are synced and renamed into place in groups, after their texts are written: a chunk whose
// file cannot be replaced then (here a folder holds its name) is still reported by its key, its
// temporary file goes, and every other chunk of the pass, before and after it, is saved.
TEST_F(DataStorageTest, AChunkThatFailsWhenItsFileIsPutInPlaceIsReportedAndTheRestSaved) {
    constexpr int count = 150;  // more than one group
    // One blocked file near the start and one near the end, so that the failure falls into
    // different groups.
    for (const int blocked : {3, 140}) {
        // Clears the files of the previous turn. The cache still holds its chunks, but the loop
        // below replaces all of them under the same keys.
        fs::remove_all(storageFolder);
        // The folder has the chunk file's name and is not empty, so neither renaming a file onto
        // it nor a plain removal can get rid of it.
        fs::create_directories(storageFolder / "stages" / ("S" + std::to_string(blocked) + ".json") / "inside");
        for (int i = 0; i < count; ++i) {
            storage->CacheChunk(std::make_shared<StageChunk>("S" + std::to_string(i), i));
        }
        auto log = InstalledLogCapture::Install();
        storage->SaveAll();
        log->Uninstall();
        ASSERT_EQ(log->lines.size(), 1u) << blocked;
        EXPECT_NE(log->lines[0].find("\"stages/S" + std::to_string(blocked) + "\" was not saved: Cannot replace"),
                  std::string::npos)
            << log->lines[0];
        const auto files = FilesUnder(storageFolder);
        // 149 files: one per chunk, less the blocked one. A temporary file left behind would make
        // it 150.
        EXPECT_EQ(files.size(), static_cast<std::size_t>(count - 1)) << blocked;
        for (int i = 0; i < count; ++i) {
            if (i != blocked) {
                EXPECT_NE(ReadFile(storageFolder / "stages" / ("S" + std::to_string(i) + ".json"))
                              .find("\"visits\": " + std::to_string(i)),
                          std::string::npos)
                    << i;
            }
        }
    }
}

// The defaults 1 and 0 are the constructor's values that the warnings speak of: a member saved as
// null comes back with them.
struct Motion {
    float speed = 1;
    double heading = 0;
    void WriteJson(Json::Writer& writer) const {
        writer("speed", speed);
        writer("heading", heading);
    }
    void ReadJson(const Json::Reader& reader) {
        reader("speed", speed);
        reader("heading", heading);
    }
};

// Holds the numbers one level down, so the warning has to name the inner struct and its member, as
// in "Motion.speed", besides the chunk's key.
class MotionChunk final : public DataChunk {
public:
    std::string ContractKey() const override { return "motion"; }
    void WriteJson(Json::Writer& writer) const override { writer("motion", motion); }
    void ReadJson(const Json::Reader& reader) override { reader("motion", motion); }
    Motion motion;
};

TEST_F(DataStorageTest, ANonFiniteNumberIsSavedAsNullWithAWarningNamingWhereItIs) {
    auto chunk = std::make_shared<MotionChunk>();
    chunk->motion.speed = std::numeric_limits<float>::quiet_NaN();
    chunk->motion.heading = -std::numeric_limits<double>::infinity();
    auto log = InstalledLogCapture::Install();
    storage->SaveChunk(chunk);
    log->Uninstall();
    // JSON has no NaN or infinity, so null keeps the file readable; this differs from an unset
    // optional, which is left out altogether.
    EXPECT_EQ(ReadFile(storageFolder / "motion.json"),
              "{\n  \"motion\": {\n    \"speed\": null,\n    \"heading\": null\n  }\n}");
    EXPECT_EQ(log->lines, (std::vector<std::string>{
                              "Warning: Chunk \"motion\": Motion.speed is NaN, saved as null: it reads back "
                              "as the constructor's value",
                              "Warning: Chunk \"motion\": Motion.heading is infinite, saved as null: it reads "
                              "back as the constructor's value"}));
}

// What a killed or hostile write leaves behind.
TEST_F(DataStorageTest, TemporaryFilesAreFreshAndNeverFollowALink) {
    const fs::path outside = temp.Path() / "outside.txt";
    // All three links point at this file, so a write that went through any of them would change
    // its text.
    WriteFile(outside, "precious");
    fs::create_directories(storageFolder / "stages");
    // Names a write used to take for its temporary file.
    fs::create_symlink(outside, storageFolder / "game.json.tmp");
    fs::create_symlink(outside, storageFolder / "stages" / "LOC_A.json.tmp");
    fs::create_symlink(outside, temp.Path() / "data_Record.dat.tmp");

    // Three ways of writing are tried against the three links: a single save, a whole save pass
    // and a record file.
    storage->SaveChunk(std::make_shared<GameChunk>());
    storage->CacheChunk(std::make_shared<StageChunk>("LOC_A", 3));
    storage->SaveAll();
    RecordFile::Write(temp.Path() / "data_Record.dat", "{}");

    EXPECT_EQ(ReadFile(outside), "precious");
    for (const fs::path& file :
         {storageFolder / "game.json", storageFolder / "stages" / "LOC_A.json", temp.Path() / "data_Record.dat"}) {
        // symlink_status does not follow links, so a link renamed into place would show up as a
        // link and not as a regular file.
        EXPECT_EQ(fs::symlink_status(file).type(), fs::file_type::regular) << file;
    }
    EXPECT_EQ(RecordFile::Read(temp.Path() / "data_Record.dat"), "{}");
}

TEST_F(DataStorageTest, LeftoversOfAKilledWriteGoWhenTheStorageOpens) {
    // Two forms count as leftovers: a dot, the file name, eight hexadecimal digits and ".tmp", or
    // just the file name with ".tmp" added.
    const std::vector<fs::path> leftovers = {storageFolder / ".game.json.0123abcd.tmp",
                                             storageFolder / "stages" / ".LOC_A.json.89abcdef.tmp",
                                             storageFolder / "game.json.tmp"};
    // These come close but do not match: the first two have no ".json" before ".tmp", and the
    // third ends its eight characters with a "z", which is not a hexadecimal digit.
    const std::vector<fs::path> kept = {storageFolder / "notes.tmp", storageFolder / "game.tmp",
                                        storageFolder / "stages" / ".LOC_A.json.0123abcz.tmp"};
    for (const auto& file : leftovers) {
        WriteFile(file, "{\"half");
    }
    for (const auto& file : kept) {
        WriteFile(file, "theirs");
    }
    // The fixture's storage was opened before these files were written, so a new one is opened
    // here; opening it is enough and the result is not needed.
    MakeStorage();
    for (const auto& file : leftovers) {
        EXPECT_FALSE(fs::exists(file)) << file;
    }
    for (const auto& file : kept) {
        EXPECT_EQ(ReadFile(file), "theirs") << file;
    }
}

}  // namespace
}  // namespace Kestrel
