/*
 * Runs the asset downloader against bundles of known size and checks its results, the content
 * calls it makes and the statistic lines it logs. Each test sets how the content double behaves,
 * starts a task, steps frames until it ends and then reads the recordings. Most expectations
 * follow from the bundle sizes, the cached flag and the frame length of an eighth of a second.
 * Checks for live operations confirm that handles are released on success, failure and
 * cancellation alike.
 */
#include <gtest/gtest.h>

#include "core/addressables/AddressablesFixture.h"
#include "platform/addressables/ContentExceptions.h"

namespace Kestrel::AddressableAssets {
namespace {

using Content::ContentFailure;
using Content::ContentOperationKind;
using Content::FakeBehaviour;
using Keys = std::vector<std::string>;
using Testing::FailureAs;
using Testing::RunUntilDone;

class AssetDownloaderTest : public Testing::AddressablesFixture {
protected:
    // "Map" and "Song" need bundles that are not on the device, 2048 + 1536 = 3584 bytes or 3.5 KB
    // together. "Intro" sits in a bundle that is already cached, so it adds nothing to a download.
    AssetDownloaderTest() {
        content->AddBundle("stage", 2048);
        content->AddBundle("music", 1536);
        content->AddBundle("core", 100, true);
        content->AddAsset("Map", std::make_shared<Content::TextAsset>(), "Text", "stage");
        content->AddAsset("Song", std::make_shared<Content::TextAsset>(), "Text", "music");
        content->AddAsset("Intro", std::make_shared<Content::TextAsset>(), "Text", "core");
    }
    std::shared_ptr<IAssetDownloader> downloader = Get<IAssetDownloader>();
};

// A key without content fails the whole query, so the check warns about that key, drops it and
// asks again with the rest. For "Ghost" and "Phantom" that means a query for both, then one for
// "Phantom" alone, then no third query because no key is left, and the answer is false. Repeated
// keys are reduced to their first occurrence before the first query.
TEST_F(AssetDownloaderTest, TheCheckAsksOnceForTheKeysAndSkipsKeysWithoutContent) {
    struct Case {
        const char* name;
        Keys keys;
        bool required;
        std::vector<Keys> queries;
        Keys warned;
    };
    const Case cases[] = {
        {"cached", {"Intro"}, false, {{"Intro"}}, {}},
        {"repeated keys", {"Map", "Map", "Intro"}, true, {{"Map", "Intro"}}, {}},
        {"one without content",
         {"Intro", "Ghost", "Map"},
         true,
         {{"Intro", "Ghost", "Map"}, {"Intro", "Map"}},
         {"Ghost"}},
        {"none with content",
         {"Ghost", "Phantom"},
         false,
         {{"Ghost", "Phantom"}, {"Phantom"}},
         {"Ghost", "Phantom"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::ScopedLog log;
        // The content double keeps its calls across all cases, so only the queries added after
        // this count belong to the current case.
        const std::size_t before = KeysOf(ContentOperationKind::GetDownloadSize).size();
        auto check = downloader->IsRequiredDownloadAsync(c.keys);
        ASSERT_TRUE(RunUntilDone(harness, check));
        ASSERT_TRUE(check.IsCompletedSuccessfully());
        EXPECT_EQ(check.Result(), c.required);
        const auto all = KeysOf(ContentOperationKind::GetDownloadSize);
        EXPECT_EQ(std::vector<Keys>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), c.queries);
        Keys warnings;
        for (const auto& key : c.warned) {
            warnings.push_back(
                "Addressable asset " + key +
                " is not addressable or\nmissing. Skipping ShouldDownloadAssetRequest check for it.");
        }
        EXPECT_EQ(log->Of(Engine::LogType::Warning), warnings);
        // The queries that failed on a missing key must be released as well, not just the last
        // one.
        EXPECT_EQ(content->LiveOperationCount(), 0u);
    }
}

// The retry count is the total number of attempts. The queued failure applies to one operation, so
// the second attempt succeeds and reports that "Map" must be downloaded.
TEST_F(AssetDownloaderTest, AFailedCheckOfAnotherKindIsRetriedOrThrown) {
    settings->retryCount = 2;
    content->QueueBehaviour(ContentOperationKind::GetDownloadSize,
                            FakeBehaviour{.failure = ContentFailure::RemoteProvider});
    auto retried = downloader->IsRequiredDownloadAsync("Map");
    ASSERT_TRUE(RunUntilDone(harness, retried));
    ASSERT_TRUE(retried.IsCompletedSuccessfully());
    EXPECT_TRUE(retried.Result());

    // Again just one failure is queued and two attempts are allowed. A second attempt would have
    // succeeded, so the exception shows that this kind of failure is not retried.
    content->QueueBehaviour(ContentOperationKind::GetDownloadSize,
                            FakeBehaviour{.failure = ContentFailure::Provider});
    auto thrown = downloader->IsRequiredDownloadAsync("Map");
    ASSERT_TRUE(RunUntilDone(harness, thrown));
    EXPECT_NE(FailureAs<Exceptions::AddressableException>(thrown), nullptr);
    EXPECT_EQ(content->LiveOperationCount(), 0u);
}

TEST_F(AssetDownloaderTest, ARunningDownloadReportsProgressEveryFewSecondsAndFinishes) {
    // Ten seconds at eight frames a second.
    std::vector<float> progress;
    // Frame i reports i/80, and the 80th frame completes the operation, so the list holds 79
    // values.
    for (int i = 1; i < 80; ++i) {
        progress.push_back(static_cast<float>(i) / 80);
    }
    content->SetBehaviour(ContentOperationKind::DownloadDependencies,
                          FakeBehaviour{.delayFrames = 80, .progress = progress});
    auto download = downloader->DownloadAsync(Keys{"Map", "Song", "Map", "Intro"}, report);
    ASSERT_TRUE(RunUntilDone(harness, download));
    ASSERT_TRUE(download.IsCompletedSuccessfully());
    EXPECT_TRUE(download.Result());
    EXPECT_EQ(StatisticMessages(),
              (Keys{"Start download content", "Progress download content", "Progress download content",
                    "Progress download content", "Finish download content"}));
    // Figures are cut to whole numbers, not rounded. After 24 of 80 frames, 0.3 * 3584 gives 1075
    // bytes, 1075 / 3 gives 358 bytes a second, and 1075 of 3584 is 29.99 %, shown as 29%. Both
    // bundles on the way are counted, but not the cached one of "Intro", although its key is
    // listed.
    const auto statistics = Statistics();
    EXPECT_EQ(
        statistics.front().json,
        R"({"keys":["Map","Song","Intro"],"total_size":"3.5 KB","retry":1,"operation_percent":0,"bundles_count":2})");
    // Three seconds in: 30 % of the operation, 1075 of 3584 bytes, 358 bytes a second.
    EXPECT_EQ(
        statistics[1].json,
        R"({"keys":["Map","Song","Intro"],"downloaded_size":"1.0 KB","total_size":"3.5 KB","retry":1,)"
        R"("operation_percent":30,"bundles_count":2,"speed":"358.0 bytes/s","time":"00:00:03","progress":"29%"})");
    // At the end 3584 / 10 again gives 358 bytes a second. The progress text is absent because it
    // is left out once the downloaded bytes equal the total.
    EXPECT_EQ(statistics.back().json,
              R"({"keys":["Map","Song","Intro"],"downloaded_size":"3.5 KB","total_size":"3.5 KB","retry":1,)"
              R"("operation_percent":100,"bundles_count":2,"speed":"358.0 bytes/s","time":"00:00:10"})");
    ASSERT_EQ(report->handles.size(), 1u);
    EXPECT_FALSE(report->handles[0].IsValid());  // the request was disposed
    EXPECT_TRUE(content->IsCached("stage"));
    EXPECT_EQ(content->LiveOperationCount(), 0u);
}

// With everything cached the task completes inside the call, before any frame runs, and no handle
// reaches the report.
TEST_F(AssetDownloaderTest, ADownloadDoneAtOnceReportsNothingButItsFinish) {
    auto download = downloader->DownloadAsync("Intro", report);
    ASSERT_TRUE(download.IsCompletedSuccessfully());
    EXPECT_TRUE(download.Result());
    EXPECT_EQ(StatisticMessages(), (Keys{"Start download content", "Finish download content"}));
    EXPECT_TRUE(report->handles.empty());

    // The downloader sees this change because it shares the settings object. The count of two
    // below is what the first download left, so the second one logged nothing.
    settings->collectStatistic = false;
    auto quiet = downloader->DownloadAsync("Map", report);
    ASSERT_TRUE(RunUntilDone(harness, quiet));
    EXPECT_TRUE(quiet.Result());
    EXPECT_EQ(Statistics().size(), 2u);
}

// Each attempt logs its own start and its own end. Index 2 is the start line of the second
// attempt, and its "retry" value is the number of the attempt, counted from 1.
TEST_F(AssetDownloaderTest, FailedAttemptsLogTheirStatisticAndAreRetried) {
    settings->retryCount = 2;
    content->QueueBehaviour(ContentOperationKind::DownloadDependencies,
                            FakeBehaviour{.delayFrames = 2, .failure = ContentFailure::RemoteProvider});
    auto download = downloader->DownloadAsync("Map", report);
    ASSERT_TRUE(RunUntilDone(harness, download));
    ASSERT_TRUE(download.IsCompletedSuccessfully());
    EXPECT_EQ(StatisticMessages(), (Keys{"Start download content", "Fail download content",
                                         "Start download content", "Finish download content"}));
    EXPECT_NE(Statistics()[2].json.find(R"("retry":2)"), std::string::npos);
    EXPECT_EQ(content->LiveOperationCount(), 0u);
}

// Cancelling ends the task within the Cancel call, with no further frame, and releases both live
// operations. It still logs a fail line, as a failed attempt does.
TEST_F(AssetDownloaderTest, ACancelledDownloadEndsWithTheCancellationAndReleasesBothHandles) {
    settings->retryCount = 3;
    content->SetBehaviour(ContentOperationKind::DownloadDependencies, FakeBehaviour{.delayFrames = 50});
    CancellationTokenSource source;
    auto download = downloader->DownloadAsync("Map", report, source.Token());
    harness.RunFrames(5);
    EXPECT_EQ(content->LiveOperationCount(), 2u);
    source.Cancel();
    ASSERT_TRUE(download.IsCanceled());
    EXPECT_EQ(StatisticMessages(), (Keys{"Start download content", "Fail download content"}));
    EXPECT_EQ(content->LiveOperationCount(), 0u);
    // Three attempts are allowed, so these extra frames would give a retry time to start. The call
    // count of one shows that cancellation ends the attempts.
    harness.RunFrames(20);
    EXPECT_EQ(content->CallCount(ContentOperationKind::DownloadDependencies), 1u);
    EXPECT_FALSE(content->IsCached("stage"));
}

}  // namespace
}  // namespace Kestrel::AddressableAssets
