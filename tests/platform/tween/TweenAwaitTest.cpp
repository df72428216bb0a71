#include "platform/tween/TweenAwait.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/OperationCanceledException.h"

namespace Kestrel::Tween {
namespace {

TEST_F(TweenTest, CompletionWaitEndsWhenTheTweenCompletesOrCancelledWhenItIsKilled) {
    auto completing = TweenValue(1, 0.2f);
    auto completion = AwaitCompletion(completing);
    auto killed = TweenValue(1, 1);
    auto cancelled = AwaitCompletion(killed);
    auto endOfKilled = AwaitEnd(killed);
    harness.RunFrames(2);
    EXPECT_TRUE(completion.IsCompletedSuccessfully());
    EXPECT_FALSE(cancelled.IsCompleted());

    killed.Kill();
    EXPECT_TRUE(cancelled.IsCanceled());
    EXPECT_TRUE(endOfKilled.IsCompletedSuccessfully());

    // Waits on tweens that have ended, or on nothing, end at once as those ended.
    EXPECT_TRUE(AwaitCompletion(completing).IsCompletedSuccessfully());
    EXPECT_TRUE(AwaitCompletion(killed).IsCanceled());
    EXPECT_TRUE(AwaitCompletion(Handle{}).IsCanceled());
    EXPECT_TRUE(AwaitEnd(killed).IsCompletedSuccessfully());
}

TEST_F(TweenTest, KillAllEndsEveryWait) {
    std::vector<Task<>> waits;
    for (int i = 0; i < 3; ++i) {
        auto endless = TweenValue(1, 0.5f).SetLoops(-1, LoopType::Yoyo);
        waits.push_back(AwaitCompletion(endless));
        waits.push_back(AwaitEnd(endless));
    }
    harness.RunFrames(3);
    EXPECT_EQ(KillAll(), 3);
    for (std::size_t i = 0; i < waits.size(); ++i) {
        EXPECT_EQ(waits[i].Status(), i % 2 == 0 ? TaskStatus::Canceled : TaskStatus::Succeeded) << i;
    }
}

TEST_F(TweenTest, CancelledTokenKillsTheTweenOrOnlyEndsTheWait) {
    CancellationTokenSource source;
    auto flight = TweenValue(1, 1);
    Record(flight, "flight");
    auto wait = AwaitCompletion(flight, source.Token());
    harness.RunFrames(3);
    source.Cancel();
    ASSERT_TRUE(wait.IsCanceled());
    try {
        wait.Result();
        ADD_FAILURE() << "no cancellation";
    } catch (const OperationCanceledException& e) {
        EXPECT_EQ(e.Token(), source.Token());
    }
    EXPECT_FALSE(flight.IsActive());
    EXPECT_FLOAT_EQ(value, 0.3f);  // killed where it stands
    EXPECT_EQ(calls.back(), "flight.kill");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "flight.complete"), 0);

    CancellationTokenSource other;
    auto fade = TweenValue(0, 0.5f);
    auto fadeWait = AwaitCompletion(fade, other.Token(), TokenBehaviour::LeaveTween);
    other.Cancel();
    EXPECT_TRUE(fadeWait.IsCanceled());
    harness.RunFrames(5);
    EXPECT_TRUE(fade.IsComplete());

    // A token cancelled before the wait begins.
    auto late = TweenValue(5, 1);
    EXPECT_TRUE(AwaitEnd(late, source.Token()).IsCanceled());
    EXPECT_FALSE(late.IsActive());
}

TEST_F(TweenTest, KillOnCancelLinksATweenToAToken) {
    CancellationTokenSource stage;
    auto open = TweenValue(1, 1);
    KillOnCancel(open, stage.Token());
    auto finished = TweenValue(1, 0.1f);
    KillOnCancel(finished, stage.Token());
    harness.RunFrames(2);
    stage.Cancel();
    EXPECT_FALSE(open.IsActive());
    EXPECT_FALSE(open.IsComplete());
    EXPECT_TRUE(finished.IsComplete());
}

}  // namespace
}  // namespace Kestrel::Tween
