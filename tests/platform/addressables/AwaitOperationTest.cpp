/*
 * Drives Await over handles from a fake content system and checks a result, a provider failure, a
 * release during the wait, a cancellation and a handle that is already done. Frames are run by
 * hand, so the test decides when a delayed load finishes. SetBehaviour shapes loads started after
 * it, so it has to come before the load it is meant for.
 */
#include "platform/addressables/AwaitOperation.h"

#include <gtest/gtest.h>

#include "platform/addressables/ContentExceptions.h"
#include "platform/addressables/FakeContentSystem.h"
#include "platform/async/OperationCanceledException.h"
#include "support/FrameHarness.h"

namespace Kestrel::Content {
namespace {

struct Model {
    int id = 0;
};

class AwaitOperationTest : public testing::Test {
protected:
    AwaitOperationTest() {
        fake.AddAsset("Model", std::make_shared<Model>(Model{3}));
        fake.SetFailedOperationHandler(nullptr);
    }
    Kestrel::Testing::FrameHarness harness;
    // Built from harness.loop, so it must stay declared after the harness; it is then also
    // destroyed first.
    FakeContentSystem fake{harness.loop};
};

// Awaits a load and notes where it resumed.
Task<int> LoadId(FakeContentSystem* fake, CancellationToken token, bool* atUpdate, Engine::FrameLoop* loop) {
    auto load = Await(fake->LoadAssetAsync<Model>("Model"), token);
    // A failed load throws here, so the flag keeps its old value and the exception ends up in the
    // returned task.
    const std::shared_ptr<Model> model = co_await load;
    *atUpdate = loop->IsServing(Engine::FramePoint::Update);
    co_return model->id;
}

TEST_F(AwaitOperationTest, ResultsFailuresReleasesAndCancellations) {
    bool atUpdate = false;
    fake.SetBehaviour(ContentOperationKind::LoadAsset, FakeBehaviour{.delayFrames = 2});
    auto loaded = LoadId(&fake, {}, &atUpdate, &harness.loop);
    harness.RunFrame();
    EXPECT_FALSE(loaded.IsCompleted());
    harness.RunFrame();
    ASSERT_TRUE(loaded.IsCompletedSuccessfully());
    EXPECT_EQ(loaded.Result(), 3);
    EXPECT_TRUE(atUpdate);

    fake.SetBehaviour(ContentOperationKind::LoadAsset,
                      FakeBehaviour{.failure = ContentFailure::RemoteProvider});
    auto failed = LoadId(&fake, {}, &atUpdate, &harness.loop);
    harness.RunFrame();
    ASSERT_TRUE(failed.IsFaulted());
    EXPECT_THROW(std::rethrow_exception(failed.Exception()), RemoteProviderException);

    fake.SetBehaviour(ContentOperationKind::LoadAsset, FakeBehaviour{.delayFrames = 5});
    const auto handle = fake.LoadAssetAsync<Model>("Model");
    auto released = Await(handle);
    // This drops the only reference while the load still has frames to go; the waiter must fault
    // rather than wait forever.
    handle.Release();
    harness.RunFrame();
    ASSERT_TRUE(released.IsFaulted());
    EXPECT_THROW(std::rethrow_exception(released.Exception()), InvalidOperationException);

    CancellationTokenSource source;
    const auto kept = fake.LoadAssetAsync<Model>("Model");
    auto canceled = Await(kept, source.Token());
    // Cancelling ends the wait without a frame being run, but not the load: the handle stays valid
    // and its owner still has to release it.
    source.Cancel();
    EXPECT_TRUE(canceled.IsCanceled());
    EXPECT_TRUE(kept.IsValid());
    kept.Release();

    // A done handle is not waited on.
    const auto locations = fake.LoadResourceLocationsAsync("Model");
    auto atOnce = Await(locations);
    EXPECT_TRUE(atOnce.IsCompletedSuccessfully());
}

}  // namespace
}  // namespace Kestrel::Content
