/*
 * Checks that the fake content system can be scripted to fail, wait and report progress, and that
 * it keeps count of calls, cached bundles, loaded scenes and live operations. The fixture
 * registers one bundle with an asset and a scene in it. A test sets or queues a behaviour for a
 * kind of operation, starts the operation and then runs frames one by one, since the outcome is
 * expected on an exact frame.
 */
#include "platform/addressables/FakeContentSystem.h"

#include <gtest/gtest.h>

#include "platform/addressables/ContentExceptions.h"
#include "support/FrameHarness.h"

namespace Kestrel::Content {
namespace {

struct Model {
    int id = 0;
};

class FakeContentSystemTest : public testing::Test {
protected:
    FakeContentSystemTest() {
        // A size of 1000 lets progress be read straight off as bytes: 0.25 is 250. The empty
        // handler at the end receives the failures that the tests cause on purpose.
        fake.AddBundle("stage", 1000);
        fake.AddAsset("Model", std::make_shared<Model>(Model{7}), "ItemDataModel", "stage", {"models"});
        fake.AddScene("Stage", "stage");
        fake.SetFailedOperationHandler([](AsyncOperationHandle<void>, std::exception_ptr) {});
    }

    Kestrel::Testing::FrameHarness harness;
    FakeContentSystem fake{harness.loop};
};

TEST_F(FakeContentSystemTest, FailsWithEachKindNestedAsTheRealOne) {
    struct Case {
        ContentFailure failure;
        bool operation, provider, remote, invalidKey;
    };
    // The flags say which catch clauses must match. A remote failure is also a provider failure
    // and an operation failure, while an invalid key stands apart from all three.
    const Case cases[] = {
        {ContentFailure::Operation, true, false, false, false},
        {ContentFailure::Provider, true, true, false, false},
        {ContentFailure::RemoteProvider, true, true, true, false},
        {ContentFailure::InvalidKey, false, false, false, true},
    };
    for (const Case& c : cases) {
        fake.SetBehaviour(ContentOperationKind::LoadAsset,
                          FakeBehaviour{.failure = c.failure, .message = "no"});
        const auto handle = fake.LoadAssetAsync<Model>("Model");
        harness.RunFrame();
        ASSERT_EQ(handle.Status(), AsyncOperationStatus::Failed);
        const std::exception_ptr error = handle.OperationException();
        // The pointer argument only carries the type E, so that the call can deduce it; it is null
        // and is never read. This avoids the clumsy syntax for naming a lambda's template
        // argument.
        const auto is = [&]<class E>(E*) {
            try {
                std::rethrow_exception(error);
            } catch (const E&) {
                return true;
            } catch (...) {
                return false;
            }
        };
        EXPECT_EQ(is(static_cast<OperationException*>(nullptr)), c.operation);
        EXPECT_EQ(is(static_cast<ProviderException*>(nullptr)), c.provider);
        EXPECT_EQ(is(static_cast<RemoteProviderException*>(nullptr)), c.remote);
        EXPECT_EQ(is(static_cast<InvalidKeyException*>(nullptr)), c.invalidKey);
        // Provider failures also carry a location, here that of the asset asked for.
        if (c.provider) {
            try {
                std::rethrow_exception(error);
            } catch (const ProviderException& provider) {
                ASSERT_TRUE(provider.Location());
                EXPECT_EQ(provider.Location()->PrimaryKey(), "Model");
            }
        }
        handle.Release();
    }
}

TEST_F(FakeContentSystemTest, DelaysReportProgressAndDownloadsFillTheCache) {
    const auto size = fake.GetDownloadSizeAsync({"models"});
    ASSERT_TRUE(size.IsDone());
    EXPECT_EQ(size.Result(), 1000);

    fake.SetBehaviour(ContentOperationKind::DownloadDependencies,
                      FakeBehaviour{.delayFrames = 3, .progress = {0.25f, 0.5f}});
    // With a delay of three frames the first shows 0.25 (250 of 1000 bytes), the second 0.5 (500
    // bytes), and the third ends the download with all 1000. The list needs no entry for the last
    // frame.
    const auto download = fake.DownloadDependenciesAsync({fake.LocationOf("Model")});
    harness.RunFrame();
    EXPECT_FLOAT_EQ(download.PercentComplete(), 0.25f);
    EXPECT_EQ(download.GetDownloadStatus().downloadedBytes, 250);
    harness.RunFrame();
    EXPECT_FALSE(download.IsDone());
    EXPECT_EQ(download.GetDownloadStatus().downloadedBytes, 500);
    harness.RunFrame();
    ASSERT_EQ(download.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(download.GetDownloadStatus().downloadedBytes, 1000);
    EXPECT_TRUE(fake.IsCached("stage"));
    // The asset's first dependency is its bundle, which costs nothing once it is cached.
    EXPECT_EQ(fake.ComputeDownloadSize(*fake.LocationOf("Model")->Dependencies()[0]), 0);
    // Nothing left to fetch: the next download is over at once.
    fake.SetBehaviour(ContentOperationKind::DownloadDependencies, {});
    // The three-frame delay had to be cleared first, because a behaviour that was set stays for
    // later calls. A cached bundle is left out of the total, so that is 0 and not 1000.
    const auto cached = fake.DownloadDependenciesAsync({fake.LocationOf("Model")});
    EXPECT_TRUE(cached.IsDone());
    EXPECT_EQ(cached.GetDownloadStatus().totalBytes, 0);
}

TEST_F(FakeContentSystemTest, QueuedBehavioursComeFirstAndCallsAreRecorded) {
    fake.QueueBehaviour(ContentOperationKind::LoadAsset,
                        FakeBehaviour{.failure = ContentFailure::RemoteProvider});
    // The queued failure is used up by the first call; the second falls back to the default and
    // succeeds. One frame finishes both.
    const auto first = fake.LoadAssetAsync<Model>("Model");
    const auto second = fake.LoadAssetAsync<Model>("Model");
    harness.RunFrame();
    EXPECT_EQ(first.Status(), AsyncOperationStatus::Failed);
    ASSERT_EQ(second.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(second.Result()->id, 7);
    EXPECT_EQ(fake.CallCount(ContentOperationKind::LoadAsset), 2u);
    EXPECT_EQ(fake.Calls().at(0).keys, std::vector<std::string>{"Model"});
    // Finished operations, failed ones included, count as live until their handles are released.
    EXPECT_EQ(fake.LiveOperationCount(), 2u);
    first.Release();
    second.Release();
    EXPECT_EQ(fake.LiveOperationCount(), 0u);

    const auto unknown = fake.GetDownloadSizeAsync({"Nothing"});
    EXPECT_EQ(unknown.Status(), AsyncOperationStatus::Failed);
}

TEST_F(FakeContentSystemTest, AllAssetsOfALabelAndScenesThatReleaseTheirLoad) {
    const auto locations = fake.LoadResourceLocationsAsync("models");
    std::vector<int> ids;
    const auto all = fake.LoadAssetsAsync(
        locations.Result(), [&](const LoadedAsset& asset) { ids.push_back(asset.As<Model>()->id); });
    harness.RunFrame();
    EXPECT_EQ(all.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(ids, std::vector<int>{7});

    const auto load = fake.LoadSceneAsync("Stage", LoadSceneMode::Additive, true, 100);
    harness.RunFrame();
    ASSERT_EQ(load.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(fake.LoadedScenes().size(), 1u);
    const auto unload = fake.UnloadSceneAsync(load.Result());
    harness.RunFrame();
    // Unloading ends both handles, so the test releases neither the load nor the unload itself.
    EXPECT_FALSE(unload.IsValid());
    EXPECT_FALSE(load.IsValid());
    EXPECT_TRUE(fake.LoadedScenes().empty());
}

}  // namespace
}  // namespace Kestrel::Content
