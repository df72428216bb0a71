/*
 * Pins how a data version string is parsed, compared with the build's version, committed through
 * the storage cache and used to choose the patches that migrate a snapshot. The controller tests
 * work on real files in a temporary folder, so a stored version reaches the controller only
 * through a DataStorage reading that folder. The patcher tests need no folder and build their
 * snapshots in memory. Patches there append the steps they run to the snapshot's own "log" entry,
 * so selection and order can be checked after Patch returns.
 */
#include <gtest/gtest.h>

#include "core/storage/DataStorage.h"
#include "core/storage/DataVersionChunk.h"
#include "core/storage/DataVersionController.h"
#include "core/storage/DataVersionException.h"
#include "core/storage/DataVersionPatcher.h"
#include "core/storage/FileStoragePersistence.h"
#include "core/storage/Snapshot.h"
#include "core/storage/StorageTestSupport.h"

namespace Kestrel {
namespace {

using namespace Testing;

TEST(DataVersionStringTest, ReadsTheLeadingNumberAndAnOptionalCandidate) {
    struct Case {
        const char* text;
        int major;
        int rc;
        bool valid;
        bool isRc;
    };
    // An RC of -1 means no candidate was found, so "5-rc" without digits reads as plain 5, while
    // "12-rc0x" gives candidate 0 and ignores the tail. Zero parses but is not a valid major:
    // "0-rc1" still reports RC 1, yet IsRC is false. String keeps the input whole, ignored tail
    // included.
    const Case cases[] = {{"5", 5, -1, true, false},     {"5-rc2", 5, 2, true, true},
                          {"5abc", 5, -1, true, false},  {"5-rc", 5, -1, true, false},
                          {"0", 0, -1, false, false},    {"0-rc1", 0, 1, false, false},
                          {"12-rc0x", 12, 0, true, true}};
    for (const auto& c : cases) {
        auto version = DataVersionString::Create(c.text);
        EXPECT_EQ(version.Major(), c.major) << c.text;
        EXPECT_EQ(version.RC(), c.rc) << c.text;
        EXPECT_EQ(version.IsValid(), c.valid) << c.text;
        EXPECT_EQ(version.IsRC(), c.isRc) << c.text;
        EXPECT_EQ(version.String(), c.text);
    }
    // These throw instead of giving an invalid version: the text must begin with a digit, and its
    // number must fit a 32-bit int, which eleven nines do not.
    for (const char* bad : {"", "v5", "-1", " 5", "99999999999"}) {
        try {
            DataVersionString::Create(bad);
            ADD_FAILURE() << bad;
        } catch (const FormatException& error) {
            EXPECT_EQ(std::string(error.what()), std::string("Некорректно заданаая версия данных ") + bad);
        }
    }
}

class DataVersionControllerTest : public ::testing::Test {
protected:
    // Declaration order matters: storage's initializer reads temp's path, and controller takes
    // both storage and settings, so each must be constructed before its user.
    TempFolder temp;
    std::shared_ptr<DataStorage> storage = std::make_shared<DataStorage>(
        std::make_shared<FileStoragePersistence>(temp.Path() / "Storage", "json"),
        std::make_shared<Json::JsonSettings>(Json::StorageSettings));
    std::shared_ptr<DataVersionSettings> settings = std::make_shared<DataVersionSettings>();
    DataVersionController controller{storage, settings};
};

TEST_F(DataVersionControllerTest, AnyDifferenceFromTheBuildCountsAsAnUpdate) {
    EXPECT_FALSE(controller.HasVersionUpdate());  // a fresh installation
    struct Case {
        const char* stored;
        const char* build;
        bool update;
    };
    // The versions are compared as text, not by number or rank: "05" against "5" is an update
    // although both have major 5, and so is a build older than the stored data.
    const Case cases[] = {
        {"4", "4", false}, {"4", "5", true}, {"5", "4", true}, {"5-rc1", "5", true}, {"05", "5", true}};
    for (const auto& c : cases) {
        WriteFile(temp.Path() / "Storage" / "data-version.json",
                  std::string(R"({"dataVersion": ")") + c.stored + "\"}");
        // The file was just rewritten behind the fixture's storage, so each case reads it through
        // a new DataStorage whose cache cannot hold an earlier version.
        auto fresh = std::make_shared<DataStorage>(
            std::make_shared<FileStoragePersistence>(temp.Path() / "Storage", "json"),
            std::make_shared<Json::JsonSettings>(Json::StorageSettings));
        settings->dataVersion = c.build;
        EXPECT_EQ(DataVersionController(fresh, settings).HasVersionUpdate(), c.update)
            << c.stored << " " << c.build;
    }
}

TEST_F(DataVersionControllerTest, CommittingCachesTheBuildVersionForTheNextSave) {
    // The controller was built before this assignment and still commits "7-rc3", because it shares
    // the settings object and reads it at commit time.
    settings->dataVersion = "7-rc3";
    controller.CommitDataVersion();
    // Committing changes the cached chunk only. Without a later SaveAll the disk keeps its former
    // state, here no file at all.
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "Storage" / "data-version.json"));
    storage->SaveAll();
    EXPECT_EQ(ReadFile(temp.Path() / "Storage" / "data-version.json"), "{\n  \"dataVersion\": \"7-rc3\"\n}");
}

// Holds just what the patcher tests need: the version entry and an empty steps array for
// RecordingPatch. The version is pasted in unescaped, so it must not contain quotes or
// backslashes.
std::shared_ptr<Snapshot> SnapshotAt(const std::string& version) {
    return Snapshot::Create(R"({"data-version":{"dataVersion":")" + version + R"("},"log":{"steps":[]}})",
                            Json::StorageSettings);
}

TEST(DataVersionPatcherTest, TellsUpgradesFromDowngrades) {
    struct Case {
        const char* build;
        const char* snapshot;
        bool required;
        bool downgrade;
    };
    // Majors are compared first, then candidates, and a plain version ranks below its own
    // candidates: from "5" to "5-rc2" is an upgrade, from "5-rc1" to "5" a downgrade. Only
    // identical text needs no patch. "5-rc2x" has the same numbers as "5-rc2" but different text,
    // and ends up as a downgrade.
    const Case cases[] = {
        {"5", "5", false, false},        {"6", "4", true, false},          {"5-rc2", "5", true, false},
        {"5-rc2", "5-rc1", true, false}, {"5-rc2", "5-rc2x", false, true}, {"5-rc2", "5-rc3", false, true},
        {"5", "5-rc1", false, true},     {"4", "5", false, true},          {"5-rc1", "4-rc9", true, false},
    };
    auto settings = std::make_shared<DataVersionSettings>();
    for (const auto& c : cases) {
        DataVersionPatcher patcher(settings, DataVersionString::Create(c.build));
        DataVersionString found;
        try {
            EXPECT_EQ(patcher.IsPatchRequired(*SnapshotAt(c.snapshot), found), c.required)
                << c.build << " " << c.snapshot;
            // Reached only when the call returned, so a downgrade that failed to throw is caught
            // here, and the handler below catches the opposite mistake.
            EXPECT_FALSE(c.downgrade) << c.build << " " << c.snapshot;
            EXPECT_EQ(found.String(), c.snapshot);
        } catch (const DataVersionException& error) {
            EXPECT_TRUE(c.downgrade) << c.build << " " << c.snapshot;
            EXPECT_TRUE(error.IsDowngrade());
            EXPECT_EQ(error.DataVersion().String(), c.snapshot);
            EXPECT_EQ(std::string(error.what()),
                      std::string("Даунгрейд версии не поддерживется. Версия в проекте ") + c.build +
                          ", версия снэпшота " + c.snapshot);
        }
    }
}

// Records which steps ran into the snapshot's "log" entry.
class RecordingPatch final : public BasePatch {
public:
    RecordingPatch(int from, int to, bool withRcSteps) : from_(from), to_(to), withRcSteps_(withRcSteps) {}
    int FromDataVersion() const override { return from_; }
    int ToDataVersion() const override { return to_; }
    // With candidate steps the base class does the work and calls back into ApplyRcPatch with a
    // number below 1, which is why a snapshot at "4" logs both "5-rc1" and "5-rc2".
    void ApplyFullPatch(Snapshot& snapshot) override {
        if (withRcSteps_) {
            BasePatch::ApplyFullPatch(snapshot);
        } else {
            Log(snapshot, std::to_string(from_) + "->" + std::to_string(to_));
        }
    }
    // Runs only the steps newer than rcVersion: with 1, step 1 is skipped and "5-rc2" is logged.
    // Without candidate steps the loop condition is false at once.
    void ApplyRcPatch(Snapshot& snapshot, int rcVersion) override {
        for (int step = 1; step <= 2 && withRcSteps_; ++step) {
            if (step > rcVersion) {
                Log(snapshot, std::to_string(to_) + "-rc" + std::to_string(step));
            }
        }
    }

private:
    static void Log(Snapshot& snapshot, const std::string& step) {
        // Relies on Value returning a reference into the snapshot; pushing to a copy would lose
        // the step.
        snapshot.Value("log")["steps"].push_back(step);
    }
    int from_, to_;
    bool withRcSteps_;
};

std::vector<std::string> Steps(const Snapshot& snapshot) {
    return snapshot.Value("log")["steps"].get<std::vector<std::string>>();
}

TEST(DataVersionPatcherTest, PatchesStepByStepUpToTheBuild) {
    auto log = InstalledLogCapture::Install();
    auto settings = std::make_shared<DataVersionSettings>();
    settings->dataVersion = "6";
    // Listed newest first, so the expected log proves that Patch chains by version, 4 to 5 to 6,
    // and not by position in the list.
    settings->patches = {std::make_shared<RecordingPatch>(5, 6, false),
                         std::make_shared<RecordingPatch>(4, 5, true)};
    auto snapshot = SnapshotAt("4");
    DataVersionPatcher(settings, DataVersionString::Create("6")).Patch(*snapshot);
    EXPECT_EQ(Steps(*snapshot), (std::vector<std::string>{"5-rc1", "5-rc2", "5->6"}));
    EXPECT_EQ(snapshot->GetValue<DataVersionChunk>("data-version").dataVersion, "6");
    EXPECT_EQ(log->lines.back(), "Log: Проведена миграция снапшота");

    // Inside one major: the patch leading to it runs the candidate steps after the snapshot's.
    settings->dataVersion = "5-rc2";
    settings->patches = {std::make_shared<RecordingPatch>(4, 5, true)};
    snapshot = SnapshotAt("5-rc1");
    DataVersionPatcher(settings, DataVersionString::Create("5-rc2")).Patch(*snapshot);
    EXPECT_EQ(Steps(*snapshot), std::vector<std::string>{"5-rc2"});
    EXPECT_EQ(snapshot->GetValue<DataVersionChunk>("data-version").dataVersion, "5-rc2");

    // No patch from the snapshot's version.
    settings->patches.clear();
    // A missing patch must throw; otherwise unmigrated data could be stamped with the build's
    // version.
    EXPECT_THROW(DataVersionPatcher(settings, DataVersionString::Create("6")).Patch(*SnapshotAt("4")),
                 InvalidOperationException);
    log->Uninstall();
}

}  // namespace
}  // namespace Kestrel
