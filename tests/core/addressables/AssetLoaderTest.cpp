/*
 * Exercises the asset loader together with its handle cache and the download check that runs ahead
 * of a load. A load asks for the download size, fetches the bundle if it is not on the device,
 * then loads the asset through a cached handle that later loads of the key share. The tests count
 * content calls, cache entries and live operations to see when work is shared, repeated or
 * released. Failed and cancelled loads must leave no cache entry, or the next load of the key
 * would meet the dead handle.
 */
#include <gtest/gtest.h>

#include "core/addressables/AddressablesFixture.h"
#include "platform/addressables/ContentExceptions.h"

namespace Kestrel::AddressableAssets {
namespace {

using Content::ContentFailure;
using Content::ContentOperationKind;
using Content::FakeBehaviour;
using Content::TextAsset;
using Testing::FailureAs;
using Testing::RunUntilDone;

struct Hero : DataAsset {
    int level = 3;
};
struct Villain : DataAsset {};

class AssetLoaderTest : public Testing::AddressablesFixture {
protected:
    // The members below are initialised before this body runs, so `intro` already points to its
    // asset here.
    AssetLoaderTest() {
        content->AddBundle("heroes", 4096);
        content->AddBundle("core", 10, true);
        content->AddAsset("Intro", intro, "Text", "core");
        content->AddAsset("Map", std::make_shared<TextAsset>(TextAsset{"map"}), "Text", "heroes");
        // Registered under the base type, so the content double knows it as a DataAsset and the
        // loader has to check the concrete class.
        content->AddAsset<DataAsset>("Hero", std::make_shared<Hero>(), "Data", "core");
    }

    std::shared_ptr<AddressableAssetLoader> loader = Get<AddressableAssetLoader>();
    std::shared_ptr<HandleMemoryCache> cache = Get<HandleMemoryCache>();
    // Kept by the fixture so that tests can compare pointers and see that they got this very
    // object, not one with equal text.
    std::shared_ptr<TextAsset> intro = std::make_shared<TextAsset>(TextAsset{"intro"});
};

// The second load starts while the first is still pending and joins its operation, and the third
// finds the finished handle. Three loads therefore make one LoadAsset call and one cache entry.
TEST_F(AssetLoaderTest, OverlappingLoadsOfAKeyShareOneOperation) {
    content->SetBehaviour(ContentOperationKind::LoadAsset, FakeBehaviour{.delayFrames = 3});
    auto first = loader->LoadAsync<TextAsset>("Intro");
    auto second = loader->LoadAsync<TextAsset>("Intro");
    ASSERT_TRUE(RunUntilDone(harness, second));
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_EQ(first.Result(), intro);
    EXPECT_EQ(second.Result(), intro);
    auto later = loader->LoadAsync<TextAsset>("Intro");
    ASSERT_TRUE(RunUntilDone(harness, later));
    EXPECT_EQ(later.Result(), intro);
    EXPECT_EQ(content->CallCount(ContentOperationKind::LoadAsset), 1u);
    // The download check runs for every call; the content was on the device, so nothing was fetched.
    EXPECT_EQ(content->CallCount(ContentOperationKind::GetDownloadSize), 3u);
    EXPECT_EQ(content->CallCount(ContentOperationKind::DownloadDependencies), 0u);
    EXPECT_TRUE(report->handles.empty());
    EXPECT_EQ(cache->Count(), 1u);

    // Disposing the cache (an application reload) releases the assets: the next load loads again.
    cache->Dispose();
    // The cache held the last live handle. It stays usable after Dispose, as the load below goes
    // through the same loader and starts a second operation.
    EXPECT_EQ(content->LiveOperationCount(), 0u);
    auto reloaded = loader->LoadAsync<TextAsset>("Intro");
    ASSERT_TRUE(RunUntilDone(harness, reloaded));
    EXPECT_EQ(content->CallCount(ContentOperationKind::LoadAsset), 2u);
}

TEST_F(AssetLoaderTest, ContentMissingOnTheDeviceIsDownloadedFirstAndShown) {
    content->SetBehaviour(ContentOperationKind::DownloadDependencies, FakeBehaviour{.delayFrames = 2});
    auto map = loader->LoadAsync<TextAsset>("Map");
    ASSERT_TRUE(RunUntilDone(harness, map));
    ASSERT_TRUE(map.IsCompletedSuccessfully());
    EXPECT_EQ(map.Result()->text, "map");
    EXPECT_TRUE(content->IsCached("heroes"));
    EXPECT_EQ(report->handles.size(), 1u);
    const auto& calls = content->Calls();
    // Guards the index below. Size check, download and load make at least three calls, and the
    // load has to be the last.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[calls.size() - 1].kind, ContentOperationKind::LoadAsset);
}

// An empty key completes at once with null and never reaches the content system, not even for the
// size check.
TEST_F(AssetLoaderTest, EmptyKeysLoadNothingAndDataClassesAreChecked) {
    auto none = loader->LoadAsync<TextAsset>("");
    ASSERT_TRUE(none.IsCompletedSuccessfully());
    EXPECT_EQ(none.Result(), nullptr);
    EXPECT_TRUE(content->Calls().empty());

    auto hero = loader->LoadAsync<Hero>("Hero");
    ASSERT_TRUE(RunUntilDone(harness, hero));
    ASSERT_TRUE(hero.IsCompletedSuccessfully());
    EXPECT_EQ(hero.Result()->level, 3);
    // The asset exists and loads, but it is a Hero. The mismatch ends the task with a cast failure
    // and not with a null result.
    auto villain = loader->LoadAsync<Villain>("Hero");
    ASSERT_TRUE(RunUntilDone(harness, villain));
    EXPECT_NE(FailureAs<InvalidCastException>(villain), nullptr);
}

// Three attempts are allowed, yet a key without content is loaded just once, since another attempt
// could not find it either. The single warning comes from the download check, which skips the key
// and lets the load itself report the failure.
TEST_F(AssetLoaderTest, AKeyWithoutContentFailsOnceAndSafeLoadAnswersFalse) {
    settings->retryCount = 3;
    Testing::ScopedLog log;
    auto ghost = loader->LoadAsync<TextAsset>("Ghost");
    ASSERT_TRUE(RunUntilDone(harness, ghost));
    const auto* failure = FailureAs<Exceptions::InvalidGuidAddressableException>(ghost);
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->Key(), "Ghost");
    EXPECT_EQ(content->CallCount(ContentOperationKind::LoadAsset), 1u);
    EXPECT_EQ(log->Of(Engine::LogType::Warning).size(), 1u);
    EXPECT_EQ(cache->Count(), 0u);

    // SafeLoadAsync turns only the missing-key failure into a false first value. Its second value
    // is the asset when the first is true.
    auto safe = loader->SafeLoadAsync<TextAsset>("Ghost");
    ASSERT_TRUE(RunUntilDone(harness, safe));
    ASSERT_TRUE(safe.IsCompletedSuccessfully());
    EXPECT_FALSE(safe.Result().first);
    auto found = loader->SafeLoadAsync<TextAsset>("Intro");
    ASSERT_TRUE(RunUntilDone(harness, found));
    EXPECT_TRUE(found.Result().first);
    EXPECT_EQ(found.Result().second, intro);
    // Other failures are no "missing": they pass on.
    content->QueueBehaviour(ContentOperationKind::LoadAsset,
                            FakeBehaviour{.failure = ContentFailure::Provider});
    auto broken = loader->SafeLoadAsync<TextAsset>("Map");
    ASSERT_TRUE(RunUntilDone(harness, broken));
    EXPECT_NE(FailureAs<Exceptions::AddressableException>(broken), nullptr);

    auto has = loader->HasAsset("Intro");
    auto hasNot = loader->HasAsset("Ghost");
    ASSERT_TRUE(RunUntilDone(harness, hasNot));
    EXPECT_TRUE(has.Result());
    EXPECT_FALSE(hasNot.Result());
}

// One failure is queued and both loads end with it, which proves they shared the operation: a
// second one would have succeeded. With a retry count of 1 there is no further attempt, and the
// failed handle leaves the cache.
TEST_F(AssetLoaderTest, AFailedSharedLoadFailsBothAndIsRetriedAfresh) {
    settings->retryCount = 1;
    content->QueueBehaviour(
        ContentOperationKind::LoadAsset,
        FakeBehaviour{.delayFrames = 2, .failure = ContentFailure::RemoteProvider, .message = "lost"});
    auto first = loader->LoadAsync<TextAsset>("Intro");
    auto second = loader->LoadAsync<TextAsset>("Intro");
    ASSERT_TRUE(RunUntilDone(harness, second));
    ASSERT_TRUE(RunUntilDone(harness, first));
    for (const auto* task : {&first, &second}) {
        const auto* failure = FailureAs<Content::RemoteProviderException>(*task);
        ASSERT_NE(failure, nullptr);
        EXPECT_STREQ(failure->what(), "lost (1)");
    }
    EXPECT_EQ(cache->Count(), 0u);
    EXPECT_EQ(content->LiveOperationCount(), 0u);

    // With attempts left, the failed handle is dropped and the next attempt loads afresh.
    settings->retryCount = 2;
    content->QueueBehaviour(ContentOperationKind::LoadAsset,
                            FakeBehaviour{.failure = ContentFailure::Operation});
    auto retried = loader->LoadAsync<TextAsset>("Intro");
    ASSERT_TRUE(RunUntilDone(harness, retried));
    ASSERT_TRUE(retried.IsCompletedSuccessfully());
    EXPECT_EQ(retried.Result(), intro);
    // Three calls in all: the shared one that failed, the first attempt here that failed, and the
    // second that succeeded. The one operation still live below is that last one, held by the
    // cache.
    EXPECT_EQ(content->CallCount(ContentOperationKind::LoadAsset), 3u);
    EXPECT_EQ(content->LiveOperationCount(), 1u);
}

// The handle enters the cache when the load starts, not when it ends, so the count is already 1
// after two of five frames. Cancelling removes and releases it before Cancel returns.
TEST_F(AssetLoaderTest, ACancelledLoadLeavesNothingCachedAndSparesALaterLoadOfTheKey) {
    content->SetBehaviour(ContentOperationKind::LoadAsset, FakeBehaviour{.delayFrames = 5});
    CancellationTokenSource source;
    auto canceled = loader->LoadAsync<TextAsset>("Intro", source.Token());
    harness.RunFrames(2);
    EXPECT_EQ(cache->Count(), 1u);
    source.Cancel();
    ASSERT_TRUE(canceled.IsCanceled());
    EXPECT_EQ(cache->Count(), 0u);
    EXPECT_EQ(content->LiveOperationCount(), 0u);

    // Must start an operation of its own. Had the cancelled handle stayed in the cache, this load
    // would have picked it up.
    auto fresh = loader->LoadAsync<TextAsset>("Intro");
    ASSERT_TRUE(RunUntilDone(harness, fresh));
    EXPECT_EQ(fresh.Result(), intro);
}

}  // namespace
}  // namespace Kestrel::AddressableAssets
