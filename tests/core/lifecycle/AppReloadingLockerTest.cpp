/*
 * Holds and reloads exclude one another: many holds may be out together, a reload waits until they
 * are gone, and holds asked for meanwhile wait for the reload to finish. Both are given as tasks
 * that yield a disposable handle, and disposing the handle releases the lock. Frames have to run
 * before a granted handle can be collected.
 */
#include "core/lifecycle/AppReloadingLocker.h"

#include <memory>

#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"
#include "support/FrameHarness.h"

namespace Kestrel {
namespace {

using Handle = std::shared_ptr<IDisposable>;

struct AppReloadingLockerTest : ::testing::Test {
    Testing::FrameHarness harness;
    AppReloadingLocker locker;

    // For requests that should be granted within one frame. A request that is not gives a reported
    // failure and a null handle.
    Handle Take(Task<Handle> task) {
        harness.RunFrame();
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        return task.IsCompletedSuccessfully() ? task.Result() : nullptr;
    }
};

TEST_F(AppReloadingLockerTest, AReloadWaitsForTheHoldsAndNewHoldsWaitForTheReload) {
    Handle first = Take(locker.Hold());
    Handle second = Take(locker.Hold());
    EXPECT_EQ(locker.HoldCount(), 2u);

    auto obtain = locker.Obtain();
    // One of two holds is gone, which leaves a count of 1 and keeps the reload waiting.
    first->Dispose();
    harness.RunFrames(3);
    EXPECT_FALSE(obtain.IsCompleted());
    second->Dispose();
    harness.RunFrame();
    ASSERT_TRUE(obtain.IsCompletedSuccessfully());
    const Handle reload = obtain.Result();
    EXPECT_EQ(locker.InternalLock(), reload.get());

    // While the reload's handle is out: another reload fails at once, a hold waits.
    auto again = locker.Obtain();
    ASSERT_TRUE(again.IsFaulted());
    EXPECT_THROW(again.Result(), InvalidOperationException);
    auto hold = locker.Hold();
    harness.RunFrames(3);
    EXPECT_FALSE(hold.IsCompleted());
    // The lock is cleared inside the call, while the waiting hold gets its handle in the next
    // frame.
    reload->Dispose();
    EXPECT_EQ(locker.InternalLock(), nullptr);
    harness.RunFrame();
    EXPECT_TRUE(hold.IsCompletedSuccessfully());
    EXPECT_EQ(locker.HoldCount(), 1u);
}

TEST_F(AppReloadingLockerTest, DisposingAHandleTwiceOrLateChangesNothingElse) {
    Handle first = Take(locker.Hold());
    Handle second = Take(locker.Hold());
    first->Dispose();
    // A handle counts once. If this took another hold off, the count would reach 0 while the
    // second handle is still out.
    first->Dispose();
    EXPECT_EQ(locker.HoldCount(), 1u);
    second->Dispose();
    EXPECT_EQ(locker.HoldCount(), 0u);

    Handle old = Take(locker.Obtain());
    old->Dispose();
    Handle current = Take(locker.Obtain());
    // The old handle must not release a lock that has since passed to another one.
    old->Dispose();
    EXPECT_EQ(locker.InternalLock(), current.get());
}

// A reload counts as pending from the moment it is asked for, not from the moment it gets its
// handle.
TEST_F(AppReloadingLockerTest, ASecondReloadAskedForWhileTheFirstWaitsFailsAtOnce) {
    Handle hold = Take(locker.Hold());
    auto first = locker.Obtain();
    auto second = locker.Obtain();
    EXPECT_TRUE(second.IsFaulted());
    (void)second.Exception();
    hold->Dispose();
    harness.RunFrame();
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_EQ(locker.InternalLock(), first.Result().get());
}

TEST_F(AppReloadingLockerTest, HandlesOutlivingTheLockerDoNothing) {
    Handle hold;
    {
        AppReloadingLocker shortLived;
        auto task = shortLived.Hold();
        harness.RunFrame();
        hold = task.Result();
    }
    // The locker is destroyed by now, so there is no state to compare; the test passes if the call
    // returns without touching it.
    hold->Dispose();
}

}  // namespace
}  // namespace Kestrel
