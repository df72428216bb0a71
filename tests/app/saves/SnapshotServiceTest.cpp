/*
 * Drives the snapshot service against real JSON files in a temporary folder, with fakes for the
 * backend and the reloader. A save turns the chunk files into one compact payload, which becomes
 * an upload in the fake's list; the tests end that upload by hand, and the waiting one then starts
 * inside the same call, without any frame loop. A load goes the other way: the test supplies the
 * backend's answer and then looks at the files on disk. The last test uses the queue alone.
 */
#include "app/saves/SnapshotService.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/saves/SaveFakes.h"
#include "core/storage/DataStorage.h"
#include "core/storage/DataVersionChunk.h"
#include "core/storage/FileStoragePersistence.h"
#include "core/storage/StorageTestSupport.h"
#include "platform/base/Exceptions.h"

namespace Cobbleton::App {
namespace {

using namespace Testing;
using Kestrel::Testing::ReadFile;
using Kestrel::Testing::WriteFile;
namespace fs = std::filesystem;

class TestExceptionEvents final : public Kestrel::IExceptionLogEvents {
public:
    Kestrel::Event<std::exception_ptr>& ExceptionLogged() override { return logged; }
    Kestrel::Event<std::exception_ptr> logged;
};

// Members are built in declaration order and destroyed in reverse, so the service comes last: it
// takes the objects above it and is gone before them. The log capture comes first and so is
// installed before anything that may write to it.
class SnapshotServiceTest : public ::testing::Test {
protected:
    SnapshotServiceTest() {
        // The service member already exists when these files are written, so a snapshot has to
        // come from what the folder holds at the time of the save.
        WriteFile(storageFolder / "data-version.json", "{\n  \"dataVersion\": \"3\"\n}");
        SetState(0);
    }
    ~SnapshotServiceTest() override {
        // Uploads left running end as the session's end would end them (the loop may start more).
        for (std::size_t i = 0; i < api->uploads.size(); ++i) {
            // The size is read anew on each pass, so an upload started by this End is ended in
            // turn. Uploads a test has already completed get End as well.
            api->uploads[i]->End(Kestrel::NetworkClient::Status::Cancelled);
        }
        log->Uninstall();
    }

    bool Logged(const std::string& part) const {
        return std::any_of(log->lines.begin(), log->lines.end(),
                           [&part](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    // A different local save for each step, so each snapshot can be told apart.
    void SetState(int step) {
        WriteFile(storageFolder / "game-state.json", "{\"step\": " + std::to_string(step) + "}");
    }
    // Expected payload: the file names without extension are the keys and all layout whitespace is
    // gone. Step 2 gives {"data-version":{"dataVersion":"3"},"game-state":{"step":2}}, while the
    // file itself holds a space after the colon.
    static std::string SnapshotOf(int step) {
        return R"({"data-version":{"dataVersion":"3"},"game-state":{"step":)" + std::to_string(step) + "}}";
    }
    void SaveState(int step) {
        SetState(step);
        service->Save();
    }

    std::shared_ptr<Kestrel::Testing::InstalledLogCapture> log = Kestrel::Testing::InstalledLogCapture::Install();
    Kestrel::Testing::TempFolder temp;
    fs::path storageFolder = temp.Path() / "Storage";
    std::shared_ptr<Kestrel::DataStorage> storage = std::make_shared<Kestrel::DataStorage>(
        std::make_shared<Kestrel::FileStoragePersistence>(storageFolder, "json"),
        std::make_shared<Kestrel::Json::JsonSettings>(Kestrel::Json::StorageSettings));
    std::shared_ptr<FakeStateApi> api = std::make_shared<FakeStateApi>();
    std::shared_ptr<FakeReloader> reloader = std::make_shared<FakeReloader>();
    std::shared_ptr<TestExceptionEvents> exceptions = std::make_shared<TestExceptionEvents>();
    Kestrel::CancellationTokenSource session;
    std::unique_ptr<SnapshotService> service =
        std::make_unique<SnapshotService>(reloader, storage, api, exceptions, session.Token());
};

TEST_F(SnapshotServiceTest, ASaveWithAnEmptyQueueUploadsTheCompactSnapshotAtOnce) {
    service->Save();
    ASSERT_EQ(api->uploads.size(), 1u);
    EXPECT_EQ(api->uploads[0]->payload, SnapshotOf(0));
    // The request keeps its slot while its upload runs, so the queue counts as pending until the
    // upload has ended.
    EXPECT_TRUE(service->SaveQueue().IsPending());

    api->uploads[0]->Complete();
    EXPECT_FALSE(service->SaveQueue().IsPending());
    EXPECT_TRUE(api->uploads[0]->disposed);
    EXPECT_EQ(api->uploads[0]->cancelCount, 0);
}

TEST_F(SnapshotServiceTest, SavesDuringAnUploadLeaveOnlyTheLastWaitingAndNeverCutTheUploadShort) {
    SaveState(0);
    SaveState(1);
    SaveState(2);
    SaveState(3);
    ASSERT_EQ(api->uploads.size(), 1u);
    EXPECT_EQ(api->uploads[0]->cancelCount, 0);
    // Step 0 is in flight; steps 1 and 2 each held the waiting slot for a while and were replaced,
    // so only step 3 is left in it.
    EXPECT_EQ(service->SaveQueue().Second()->Payload(), SnapshotOf(3));

    api->uploads[0]->Complete();
    ASSERT_EQ(api->uploads.size(), 2u);
    EXPECT_EQ(api->uploads[1]->payload, SnapshotOf(3));
    api->uploads[1]->Complete();
    EXPECT_EQ(api->uploads.size(), 2u);
    EXPECT_FALSE(service->SaveQueue().IsPending());
}

// However the upload in flight ends, the waiting snapshot goes next, and a later save still
// reaches the backend.
TEST_F(SnapshotServiceTest, AnUploadThatFailsOrIsCancelledLetsTheNextOnesThrough) {
    struct Case {
        const char* name;
        void (*end)(FakeUpload&);
        bool logged;
    };
    const Case cases[] = {
        {"answered 500", [](FakeUpload& upload) { upload.Fail(500); }, true},
        {"cancelled", [](FakeUpload& upload) { upload.End(Kestrel::NetworkClient::Status::Cancelled); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one service, so each has to leave the queue idle; clearing the list
        // then makes the next upload index 0 again.
        api->uploads.clear();
        log->lines.clear();
        SaveState(0);
        SaveState(1);
        c.end(*api->uploads[0]);
        EXPECT_TRUE(api->uploads[0]->disposed);
        EXPECT_EQ(Logged("500"), c.logged);
        ASSERT_EQ(api->uploads.size(), 2u);
        EXPECT_EQ(api->uploads[1]->payload, SnapshotOf(1));
        api->uploads[1]->Complete();
        EXPECT_FALSE(service->SaveQueue().IsPending());

        SaveState(2);
        ASSERT_EQ(api->uploads.size(), 3u);
        EXPECT_EQ(api->uploads[2]->payload, SnapshotOf(2));
        api->uploads[2]->Complete();
    }
}

TEST_F(SnapshotServiceTest, AnUploadEndingAfterTheServiceWentTouchesNothingOfIt) {
    SaveState(0);
    SaveState(1);
    service.reset();
    api->uploads[0]->Complete();
    // The loop carries on over what it shares with the service.
    ASSERT_EQ(api->uploads.size(), 2u);
    api->uploads[1]->Complete();
}

TEST_F(SnapshotServiceTest, LoadRequestsAReloadAndReplacesEveryChunkFileByTheBackendsCopy) {
    WriteFile(storageFolder / "stages" / "LOC_A.json", "{}");
    service->Load();
    EXPECT_EQ(reloader->reloads, 0);

    // The answer names no game-state and no stage chunk, so those files must go, even the one in a
    // subfolder, and the compact text must land on disk indented by two spaces.
    api->state.TrySetResult(R"({"data-version":{"dataVersion":"9"},"player":{"level":4}})");
    EXPECT_EQ(reloader->reloads, 1);
    EXPECT_EQ(ReadFile(storageFolder / "data-version.json"), "{\n  \"dataVersion\": \"9\"\n}");
    EXPECT_EQ(ReadFile(storageFolder / "player.json"), "{\n  \"level\": 4\n}");
    EXPECT_FALSE(fs::exists(storageFolder / "game-state.json"));
    EXPECT_FALSE(fs::exists(storageFolder / "stages" / "LOC_A.json"));
}

TEST_F(SnapshotServiceTest, ALoadWhoseFetchFailsReloadsAndAppliesNothing) {
    service->Load();
    api->state.TrySetException(std::make_exception_ptr(Kestrel::InvalidOperationException("no state")));
    EXPECT_EQ(reloader->reloads, 0);
    EXPECT_EQ(ReadFile(storageFolder / "game-state.json"), "{\"step\": 0}");
    EXPECT_TRUE(Logged("no state"));
}

TEST_F(SnapshotServiceTest, TheExceptionHookUploadsTheFilesAsWrittenOnceAndOnlyWhenArmed) {
    auto version = storage->LoadChunk<Kestrel::DataVersionChunk>("data-version");
    // Changes only the chunk in memory. The upload below still carries version 3, which shows that
    // the hook reads the files and not the cached chunks.
    version->dataVersion = "cached";
    exceptions->logged.Raise(nullptr);
    EXPECT_TRUE(api->uploads.empty());

    service->Initialize();
    exceptions->logged.Raise(nullptr);
    exceptions->logged.Raise(nullptr);
    ASSERT_EQ(api->uploads.size(), 1u);
    EXPECT_EQ(api->uploads[0]->payload, SnapshotOf(0));
    // The first upload is still running, so a second snapshot would merely wait and the upload
    // count could not show it; the empty event proves that the hook took itself off.
    EXPECT_TRUE(exceptions->logged.Empty());
}

TEST(SnapshotSaveQueueTest, PopOfARequestInNeitherSlotFails) {
    SnapshotSaveQueue queue;
    EXPECT_TRUE(queue.TrySchedule("a"));
    EXPECT_FALSE(queue.TrySchedule("b"));
    // Same payload as the first request but another object: Pop goes by identity, not by content.
    const auto stranger = std::make_shared<SaveRequest>("a");
    try {
        queue.Pop(stranger);
        FAIL() << "no failure";
    } catch (const Kestrel::ArgumentOutOfRangeException& failure) {
        EXPECT_STREQ(failure.what(), "Такого элемента не найдено в очереди");
    }
    // The waiting request can be taken out on its own.
    queue.Pop(queue.Second());
    EXPECT_EQ(queue.Second(), nullptr);
    EXPECT_EQ(queue.First()->Payload(), "a");
}

}  // namespace
}  // namespace Cobbleton::App
