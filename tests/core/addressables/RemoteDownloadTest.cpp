/*
 * Published content is served over HTTP by a test backend and pulled through the real content
 * system and curl into the addressable layer, so downloads, retries and cache use are checked end
 * to end. The fixture publishes and serves the folder, fills and starts the container, and waits
 * for initialization before a test body runs. A test then scripts the backend's replies, starts a
 * task and steps frames on a manual clock until the task ends. The verdict comes from the requests
 * the backend saw, the client log, the download report and the bundle cache on disk.
 */
#include <gtest/gtest.h>

#include "core/addressables/AddressableAssetLoader.h"
#include "core/addressables/AddressableInstaller.h"
#include "core/addressables/AddressablesTestSupport.h"
#include "core/addressables/IAddressableInitializer.h"
#include "core/addressables/IAssetDownloader.h"
#include "platform/addressables/ContentExceptions.h"
#include "platform/addressables/ContentFolder.h"
#include "platform/addressables/ContentSystem.h"
#include "platform/di/Container.h"
#include "platform/web/CurlWebTransport.h"
#include "support/backend/RunUntil.h"
#include "support/backend/TestBackend.h"

namespace Kestrel::AddressableAssets {
namespace {

using Kestrel::Testing::Reply;
using Kestrel::Testing::RunFramesUntil;
using Testing::FailureAs;

// The addressable layer over the real content system, whose "stage" bundle lives on the test
// backend, with two attempts per request.
class RemoteDownloadTest : public testing::Test {
protected:
    // The order matters: the folder is complete before it is published and served, and the
    // bindings are complete before the container starts. Initialization needs frames to finish, so
    // it is driven to its end here and no test begins with a half-ready catalogue.
    RemoteDownloadTest() {
        folder.AddBundle("core");
        folder.AddBundle("stage", true);
        folder.AddEntry("Intro", "Text", "core", "intro.txt", "local text");
        folder.AddEntry("Map", "Text", "stage", "map.txt", mapText, {"stage"});
        folder.AddEntry("Notes", "Text", "stage", "notes/notes.txt", "notes", {"stage"});
        folder.Publish();
        backend.ServeFolder("/content", folder.root);

        settings->retryCount = 2;
        container->Bind<Content::IContentSystem>().FromInstance(content).AsSingle();
        container->Bind<IClientLogger>().FromInstance(clientLog).AsSingle();
        container->Bind<IDownloadReport>().FromInstance(report).AsSingle();
        container->Install<AddressableInstaller>(settings);
        container->Bind<HandleMemoryCache>().AsSingle();
        container->Bind<AddressableAssetLoader>().AsSingle();
        container->Start(&harness.loop);

        auto initialize = container->Resolve<IAddressableInitializer>()->InitializeAsync();
        // A constructor cannot use ASSERT, which returns from the function, so a failed
        // initialization is reported and the test body still runs.
        EXPECT_TRUE(Finish(initialize));
    }
    ~RemoteDownloadTest() override { container->Teardown(); }

    // True means only that the task ended, and that includes a fault or a cancellation, so callers
    // check the outcome separately.
    template <class T>
    bool Finish(const Task<T>& task) {
        return RunFramesUntil(harness, [&] { return task.IsCompleted(); });
    }
    // When each statistic message was logged (scaled seconds).
    std::vector<std::pair<std::string, double>> Statistics() const {
        // Lines and times are parallel lists, matched by index. A line is cut before its JSON
        // part, so "Start download content {...}" becomes "Start download content"; a line without
        // " {" is kept whole, because substr accepts npos as a length.
        std::vector<std::pair<std::string, double>> found;
        for (std::size_t i = 0; i < clientLog->lines.size(); ++i) {
            const std::string& line = clientLog->lines[i];
            found.emplace_back(line.substr(0, line.find(" {")), clientLog->times[i]);
        }
        return found;
    }
    // An absent or empty folder here means that nothing of the remote bundle was kept.
    std::filesystem::path StageCache() const { return folder.cache / "bundles" / "stage"; }

    const std::string mapText = std::string(300'000, 'm');
    Content::Testing::ContentFolder folder;
    // A frame is an eighth of a second, which binary floating point holds exactly, so 40 frames
    // make 5 seconds without rounding.
    Kestrel::Testing::FrameHarness harness{0.125f};
    Kestrel::Testing::TestBackend backend;
    // Declared before the content system, which is given its address, and after the harness whose
    // loop it uses. Members are destroyed in reverse, so the container and the content system's
    // own pointer go before this service does.
    Engine::WebRequestService web{harness.loop, std::make_shared<Engine::CurlWebTransport>()};
    std::shared_ptr<Content::ContentSystem> content = std::make_shared<Content::ContentSystem>(
        harness.loop, Content::ContentSettings{folder.root, backend.Url("/content"), folder.cache, 10}, &web,
        nullptr);
    // The installer gets this same object, so a test can still change the retry delay after the
    // container has started, as the first test does.
    std::shared_ptr<Settings::AddressableSettings> settings =
        std::make_shared<Settings::AddressableSettings>();
    std::shared_ptr<Testing::RecordingClientLogger> clientLog =
        std::make_shared<Testing::RecordingClientLogger>();
    std::shared_ptr<Testing::RecordingDownloadReport> report =
        std::make_shared<Testing::RecordingDownloadReport>();
    std::shared_ptr<Di::Container> container = Di::Container::Create();
};

// The first attempt gets a 503 and the second gets the text. The test follows both attempts
// through the log, the report and the second handle's progress.
TEST_F(RemoteDownloadTest, ARemoteFailureIsRetriedAfterThePauseAndProgressReachesOne) {
    // On a manual clock frames run far faster than the network, so an attempt lasts an unknown number
    // of frames: a long pause outlasts it, and progress entries are left out.
    settings->retryDelay = 600;
    // A million seconds is far beyond the 600 or so that pass here, so just the start, fail and
    // finish messages are expected, four lines in total.
    settings->sendStatisticDelay = 1e6f;
    // The replies are handed out in order, one per request, and this route stands in front of the
    // served folder for the one file.
    backend.Route("GET", "/content/stage/map.txt",
                  std::vector<Reply>{Reply::Text("busy", 503), Reply::Text(mapText)});
    auto download =
        container->Resolve<IAssetDownloader>()->DownloadAsync(std::vector<std::string>{"stage"}, report);
    std::vector<float> seen;
    // The condition is evaluated as frames run, which makes it a sampling point too. The report
    // gets one handle per attempt, so index 1 is the second attempt; validity is checked first
    // because a handle may not be readable at every sample.
    ASSERT_TRUE(RunFramesUntil(harness, [&] {
        if (report->handles.size() == 2 && report->handles[1].IsValid()) {
            seen.push_back(report->handles[1].PercentComplete());
        }
        return download.IsCompleted();
    }));
    ASSERT_TRUE(download.IsCompletedSuccessfully());
    EXPECT_TRUE(download.Result());
    EXPECT_EQ(backend.RequestsTo("/content/stage/map.txt").size(), 2u);

    const auto statistics = Statistics();
    ASSERT_EQ(statistics.size(), 4u);
    EXPECT_EQ(statistics[0].first, "Start download content");
    EXPECT_EQ(statistics[1].first, "Fail download content");
    EXPECT_EQ(statistics[2].first, "Start download content");
    EXPECT_EQ(statistics[3].first, "Finish download content");
    // The second attempt began once the retry delay had passed since the first began (or at once,
    // had the attempt outlasted it).
    const double first = statistics[0].second;
    const double failed = statistics[1].second;
    const double second = statistics[2].second;
    // The small allowance absorbs rounding in the summed clock. With a start at 0 and a failure at
    // 3, the second attempt must fall between 600 and 600.25, two frames of slack; with a failure
    // at 700 it may come as late as 700.25.
    EXPECT_GE(second - first, 600.0 - 1e-6);
    EXPECT_LE(second, std::max(failed, first + 600.0) + 2 * 0.125);
    // The raw line is searched, since the JSON part is what Statistics() cuts away.
    EXPECT_NE(clientLog->lines[3].find(R"("operation_percent":100)"), std::string::npos);
    ASSERT_FALSE(seen.empty());
    // Equal neighbours are allowed; what must not happen is progress going backwards within the
    // attempt.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // The failed attempt's download ended with its failure, the second at 1.
    EXPECT_EQ(report->completedPercents, (std::vector<float>{1.0f, 1.0f}));

    // The content is on the device now: the check answers false and a load fetches nothing.
    backend.ClearRequests();
    auto check = container->Resolve<IAssetDownloader>()->IsRequiredDownloadAsync("Map");
    ASSERT_TRUE(Finish(check));
    EXPECT_FALSE(check.Result());
    auto map = container->Resolve<AddressableAssetLoader>()->LoadAsync<Content::TextAsset>("Map");
    ASSERT_TRUE(Finish(map));
    ASSERT_TRUE(map.IsCompletedSuccessfully());
    EXPECT_EQ(map.Result()->text.size(), mapText.size());
    EXPECT_EQ(backend.RequestCount(), 0u);
}

// The reply is held back so that the transfer is still open when the token is cancelled.
TEST_F(RemoteDownloadTest, ACancellationIsNeverRetried) {
    backend.Route("GET", "/content/stage/map.txt", Reply::Text(mapText).Delayed(30));
    CancellationTokenSource source;
    auto download = container->Resolve<IAssetDownloader>()->DownloadAsync(std::vector<std::string>{"Map"},
                                                                          report, source.Token());
    // Waiting until the backend has seen the request makes sure the cancellation meets a running
    // transfer and not one that has yet to start.
    ASSERT_TRUE(
        RunFramesUntil(harness, [&] { return backend.RequestsTo("/content/stage/map.txt").size() == 1; }));
    source.Cancel();
    // No frame runs after Cancel(), so the task and the web request must both have ended inside
    // that call.
    ASSERT_TRUE(download.IsCanceled());
    EXPECT_EQ(web.ActiveCount(), 0u);
    harness.RunFrames(40);  // five seconds: more than any pause
    EXPECT_EQ(backend.RequestsTo("/content/stage/map.txt").size(), 1u);
    EXPECT_EQ(content->RunningOperationCount(), 0u);
    // The existence check comes first because is_empty throws for a path that does not exist.
    EXPECT_FALSE(std::filesystem::exists(StageCache()) && !std::filesystem::is_empty(StageCache()));
}

// "Ghost" is unknown and "Map" is not downloaded yet, so the answer true must come from "Map"
// alone and one bad key must not fail the whole check.
TEST_F(RemoteDownloadTest, AnInvalidKeyIsSkippedWithAWarning) {
    Testing::ScopedLog log;
    auto check = container->Resolve<IAssetDownloader>()->IsRequiredDownloadAsync(
        std::vector<std::string>{"Ghost", "Map"});
    ASSERT_TRUE(Finish(check));
    ASSERT_TRUE(check.IsCompletedSuccessfully());
    EXPECT_TRUE(check.Result());
    EXPECT_EQ(log->Of(Engine::LogType::Warning),
              std::vector<std::string>{"Addressable asset Ghost is not addressable or\nmissing. Skipping "
                                       "ShouldDownloadAssetRequest check for it."});
    // The answer is worked out without contacting the backend.
    EXPECT_EQ(backend.RequestCount(), 0u);
}

TEST_F(RemoteDownloadTest, ABundleThatFailsItsHashIsNotUsed) {
    // Written after publishing, so the published hash still describes the old bytes and a size
    // comparison alone would let the file through.
    folder.WriteFile("stage/notes/notes.txt", "NOTES");  // the same size, other bytes
    auto notes = container->Resolve<AddressableAssetLoader>()->LoadAsync<Content::TextAsset>("Notes");
    ASSERT_TRUE(Finish(notes));
    // Retried once as a remote failure, then given up.
    EXPECT_NE(FailureAs<Content::RemoteProviderException>(notes), nullptr);
    EXPECT_EQ(backend.RequestsTo("/content/stage/notes/notes.txt").size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(StageCache()) && !std::filesystem::is_empty(StageCache()));
    // The failed load must not leave its handle behind, or a later load could be given the failure
    // again.
    EXPECT_EQ(container->Resolve<HandleMemoryCache>()->Count(), 0u);
    auto check = container->Resolve<IAssetDownloader>()->IsRequiredDownloadAsync("Notes");
    ASSERT_TRUE(Finish(check));
    // With nothing accepted into the cache, the content still counts as missing.
    EXPECT_TRUE(check.Result());
}

}  // namespace
}  // namespace Kestrel::AddressableAssets
