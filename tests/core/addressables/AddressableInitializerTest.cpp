/*
 * Tests the initializer that starts the content system and updates its catalogs, against a fake
 * content system whose steps can be told to fail. The fake records its calls and counts live
 * operations, so the tests can check the order of the steps, the failure that reaches the caller,
 * and that handles are released on success and failure alike.
 */
#include <gtest/gtest.h>

#include "core/addressables/AddressablesFixture.h"
#include "platform/addressables/ContentExceptions.h"

namespace Kestrel::AddressableAssets {
namespace {

using Content::ContentFailure;
using Content::ContentOperationKind;
using Content::FakeBehaviour;
using Testing::FailureAs;
using Testing::RunUntilDone;

class AddressableInitializerTest : public Testing::AddressablesFixture {};

TEST_F(AddressableInitializerTest, InitializationClearsTheGlobalFailureHandlerOnlyWhenItSucceeds) {
    int reported = 0;
    content->SetFailedOperationHandler(
        [&](Content::AsyncOperationHandle<void>, std::exception_ptr) { ++reported; });
    // The queued failure serves one operation: it fails the first initialization, and the second
    // one runs normally.
    content->QueueBehaviour(ContentOperationKind::Initialize,
                            FakeBehaviour{.failure = ContentFailure::Provider});
    auto failed = Get<IAddressableInitializer>()->InitializeAsync();
    ASSERT_TRUE(RunUntilDone(harness, failed));
    EXPECT_NE(FailureAs<Exceptions::AddressableException>(failed), nullptr);
    EXPECT_TRUE(content->HasFailedOperationHandler());
    EXPECT_EQ(content->LiveOperationCount(), 0u);

    auto initialize = Get<IAddressableInitializer>()->InitializeAsync();
    ASSERT_TRUE(RunUntilDone(harness, initialize));
    ASSERT_TRUE(initialize.IsCompletedSuccessfully());
    EXPECT_FALSE(content->HasFailedOperationHandler());
    EXPECT_EQ(content->LiveOperationCount(), 0u);

    // From now on a failing load reaches only whoever awaits it.
    reported = 0;
    const auto load = content->LoadAssetAsync<Content::TextAsset>("Missing");
    harness.RunFrame();
    EXPECT_EQ(load.Status(), Content::AsyncOperationStatus::Failed);
    EXPECT_EQ(reported, 0);
    // The test loaded this directly and holds the handle, so it has to release it.
    load.Release();
}

TEST_F(AddressableInitializerTest, CatalogUpdatesAreAppliedThenTheWholeBundleCacheIsCleaned) {
    struct Case {
        const char* name;
        std::vector<std::string> updates;
        std::size_t updateCalls;
        std::size_t cleanCalls;
    };
    const Case cases[] = {
        {"nothing to update", {}, 0, 0},
        {"two catalogs", {"cobbleton", "extra"}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        content->SetCatalogUpdates(c.updates);
        // The call list grows across the cases; counting from here leaves out the calls of earlier
        // ones.
        const std::size_t before = content->Calls().size();
        auto update = Get<IAddressableInitializer>()->UpdateContentAsync();
        ASSERT_TRUE(RunUntilDone(harness, update));
        ASSERT_TRUE(update.IsCompletedSuccessfully());
        std::vector<Content::FakeContentSystem::Call> calls(content->Calls().begin() + before,
                                                            content->Calls().end());
        // Two catalogs give 1 + 1 + 1 = 3 calls, as a single update call takes both keys; with
        // none, the check stands alone. Stopping on a wrong size also keeps calls[1] and calls[2]
        // in range.
        ASSERT_EQ(calls.size(), 1 + c.updateCalls + c.cleanCalls);
        EXPECT_EQ(calls[0].kind, ContentOperationKind::CheckForCatalogUpdates);
        if (c.updateCalls != 0) {
            EXPECT_EQ(calls[1].kind, ContentOperationKind::UpdateCatalogs);
            EXPECT_EQ(calls[1].keys, c.updates);
            EXPECT_EQ(calls[2].kind, ContentOperationKind::CleanBundleCache);
            // No keys means the whole cache, not only the bundles of the updated catalogs.
            EXPECT_TRUE(calls[2].keys.empty());
        }
        EXPECT_EQ(content->LiveOperationCount(), 0u);
    }
}

TEST_F(AddressableInitializerTest, AFailedUpdateReleasesItsHandlesBeforeTheFailureArrives) {
    content->SetCatalogUpdates({"cobbleton"});
    // Only the update step is told to fail, so the catalog check before it succeeds and leaves a
    // handle to release as well.
    content->QueueBehaviour(
        ContentOperationKind::UpdateCatalogs,
        FakeBehaviour{.failure = ContentFailure::RemoteProvider, .message = "catalog lost"});
    auto update = Get<IAddressableInitializer>()->UpdateContentAsync();
    harness.RunFrames(2);
    // Both handles went back at the clean-up, before the client's pause.
    EXPECT_FALSE(update.IsCompleted());
    EXPECT_EQ(content->LiveOperationCount(), 0u);
    ASSERT_TRUE(RunUntilDone(harness, update));
    const auto* failure = FailureAs<Content::RemoteProviderException>(update);
    ASSERT_NE(failure, nullptr);
    EXPECT_STREQ(failure->what(), "catalog lost (1)");
    // The failure ends the run before the cache is cleaned.
    EXPECT_EQ(content->CallCount(ContentOperationKind::CleanBundleCache), 0u);
}

}  // namespace
}  // namespace Kestrel::AddressableAssets
