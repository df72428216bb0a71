/*
 * Exercises a storage that keeps one record per type in its own file, as JSON behind a length
 * prefix. Saving and clearing raise events that are static per record type, so handlers outlive
 * the storage object and the fixture has to remove them after each test. Loading undoes the
 * framing first and converts the JSON second, and each stage fails with its own exception type.
 * Purging through the manager goes by file name and raises no clear event.
 */
#include "core/storage/PersistentStorage.h"

#include <gtest/gtest.h>

#include "core/storage/PersistentStorageManager.h"
#include "core/storage/StorageTestSupport.h"

namespace Kestrel {
namespace {

using namespace Testing;
using namespace std::string_literals;
namespace fs = std::filesystem;

struct SessionData {
    std::string userId;
    std::optional<std::string> authToken;
    std::int64_t accessTokenExpireData = 0;

    friend bool operator==(const SessionData&, const SessionData&) = default;
    // The order of these calls is the order of members in the file, which the round-trip test
    // compares byte for byte.
    void WriteJson(Json::Writer& writer) const {
        writer("userId", userId);
        writer("authToken", authToken);
        writer("accessTokenExpireData", accessTokenExpireData);
    }
    void ReadJson(const Json::Reader& reader) {
        reader("userId", userId);
        reader("authToken", authToken);
        reader("accessTokenExpireData", accessTokenExpireData);
    }
};

class PersistentStorageTest : public ::testing::Test {
protected:
    // Handlers capture test locals by reference. One left behind would write to a dead variable
    // when a later test saves or clears.
    void TearDown() override {
        PersistentStorage<SessionData>::OnDataSaved().Clear();
        PersistentStorage<SessionData>::OnDataCleared().Clear();
    }

    TempFolder temp;
    PersistentStorage<SessionData> storage{temp.Path()};
};

TEST_F(PersistentStorageTest, RecordsRoundTripBehindALengthPrefix) {
    EXPECT_EQ(storage.File(), temp.Path() / "data_SessionData.dat");
    int saved = 0;
    PersistentStorage<SessionData>::OnDataSaved().Add(
        [&](const SessionData& record) { saved += record.userId == "u1"; });

    SessionData record{"u1", std::nullopt, 1700000000000};
    storage.SaveData(record);
    const std::string payload = R"({"userId":"u1","authToken":null,"accessTokenExpireData":1700000000000})";
    // One prefix byte is enough because the payload is 70 bytes long, below the 128 at which a
    // second byte starts.
    EXPECT_EQ(ReadFile(storage.File()), std::string(1, static_cast<char>(payload.size())) + payload);
    EXPECT_EQ(*storage.LoadData(), record);
    EXPECT_EQ(saved, 1);
    // Only the owner may read or write the file, which can hold an auth token.
    EXPECT_EQ(fs::status(storage.File()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(PersistentStorageTest, LeftoversOfAKilledWriteGoWhenTheStorageIsMade) {
    const fs::path leftovers[] = {temp.Path() / ".data_SessionData.dat.0123abcd.tmp",
                                  temp.Path() / "data_SessionData.dat.tmp"};
    const fs::path kept[] = {temp.Path() / ".data_Other.dat.0123abcd.tmp", temp.Path() / "data_SessionData.dat"};
    for (const auto& file : leftovers) {
        WriteFile(file, "half");
    }
    for (const auto& file : kept) {
        WriteFile(file, "whole");
    }
    // The fixture's storage was made before these files existed, so a second one has to run the
    // cleanup. It matches its own record's file name: the temporary file of data_Other.dat stays,
    // and so does the finished record.
    PersistentStorage<SessionData> reopened{temp.Path()};
    for (const auto& file : leftovers) {
        EXPECT_FALSE(fs::exists(file)) << file;
    }
    for (const auto& file : kept) {
        EXPECT_TRUE(fs::exists(file)) << file;
    }
}

TEST_F(PersistentStorageTest, LengthsAreWrittenInSevenBitGroups) {
    struct Case {
        std::size_t length;
        std::string prefix;
    };
    // Low bits go first, and the high bit says another byte follows: 200 is 72 plus 128, so 0x48
    // with the high bit gives 0xC8, then 0x01. The s suffix on the zero case keeps its null byte,
    // which a plain literal would drop as a terminator.
    const Case cases[] = {
        {0, "\x00"s}, {127, "\x7F"}, {128, "\x80\x01"}, {200, "\xC8\x01"}, {16384, "\x80\x80\x01"}};
    for (const auto& c : cases) {
        const std::string payload(c.length, 'x');
        EXPECT_EQ(RecordFile::Encode(payload), c.prefix + payload) << c.length;
        EXPECT_EQ(RecordFile::Decode(c.prefix + payload + "trailing"), payload) << c.length;
    }
    // In order: no prefix at all, a prefix cut off after its first byte, five bytes promised but
    // three present, a huge length with no data, and a prefix running into a sixth byte. "\x05"
    // stands apart from "abc" because those letters would otherwise be read as hex digits of the
    // escape.
    for (std::string bad : {""s, "\x80"s,
                            "\x05"
                            "abc"s,
                            "\xFF\xFF\xFF\xFF\x7F"s, "\x80\x80\x80\x80\x80\x01"s}) {
        EXPECT_THROW(RecordFile::Decode(bad), IOException);
    }
}

TEST_F(PersistentStorageTest, MissingAndUnreadableFiles) {
    auto log = InstalledLogCapture::Install();
    EXPECT_EQ(storage.LoadData(), nullptr);
    log->Uninstall();
    EXPECT_EQ(log->lines, std::vector<std::string>{"Log: No file " + storage.File().string()});

    WriteFile(storage.File(), "\x20{\"userId\":");  // the length runs past the data
    EXPECT_THROW(storage.LoadData(), IOException);
    // 0x0C is 12, the exact length of this JSON, so the framing passes and the failure comes from
    // a number where userId needs a string.
    WriteFile(storage.File(), "\x0C{\"userId\":1}");
    EXPECT_THROW(storage.LoadData(), Json::JsonException);

    int cleared = 0;
    PersistentStorage<SessionData>::OnDataCleared().Add([&] { ++cleared; });
    storage.ClearData();
    // Clearing with no file left is not an error and still raises the event, hence two.
    storage.ClearData();
    EXPECT_FALSE(fs::exists(storage.File()));
    EXPECT_EQ(cleared, 2);
}

TEST_F(PersistentStorageTest, PurgingRemovesOnlyRecordFilesDirectlyInTheFolder) {
    storage.SaveData(SessionData{"u", "secret", 1});
    WriteFile(temp.Path() / "Storage" / "game-state.json", "{}");
    WriteFile(temp.Path() / "Storage" / "data_Nested.dat", "x");
    WriteFile(temp.Path() / "notes.txt", "x");
    WriteFile(temp.Path() / "data_Other.DAT", "x");
    int cleared = 0;
    PersistentStorage<SessionData>::OnDataCleared().Add([&] { ++cleared; });
    PersistentStorageManager(temp.Path()).PurgeData();
    // The match is case-sensitive and does not descend into subfolders, so data_Other.DAT and the
    // nested .dat file survive.
    EXPECT_EQ(FilesUnder(temp.Path()), (std::map<std::string, std::string>{{"Storage/game-state.json", "{}"},
                                                                           {"Storage/data_Nested.dat", "x"},
                                                                           {"data_Other.DAT", "x"},
                                                                           {"notes.txt", "x"}}));
    EXPECT_EQ(cleared, 0);
    // A folder that does not exist must be accepted without throwing.
    PersistentStorageManager(temp.Path() / "missing").PurgeData();
}

}  // namespace
}  // namespace Kestrel
