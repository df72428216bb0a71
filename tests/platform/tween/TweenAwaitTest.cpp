/*
 * Checks how waiting on a tween ends: as a task from AwaitCompletion or AwaitEnd, or as an awaiter
 * held inside a coroutine by Completion. A tween is started through the fixture, a wait is
 * attached, and frames of 0.1 s, a kill or a token cancellation then end it. A kill cancels a
 * completion wait but lets an end wait succeed, and most checks here turn on that difference.
 * Cancelling a token also kills the tween unless the wait asks to leave it running.
 */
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

    // No frame runs between the kill and the checks, so both waits have to end inside Kill itself.
    killed.Kill();
    EXPECT_TRUE(cancelled.IsCanceled());
    EXPECT_TRUE(endOfKilled.IsCompletedSuccessfully());

    // Waits on tweens that have ended, or on nothing, end at once as those ended.
    EXPECT_TRUE(AwaitCompletion(completing).IsCompletedSuccessfully());
    EXPECT_TRUE(AwaitCompletion(killed).IsCanceled());
    // An empty handle has no completion to report, so its wait is cancelled instead of staying
    // open.
    EXPECT_TRUE(AwaitCompletion(Handle{}).IsCanceled());
    EXPECT_TRUE(AwaitEnd(killed).IsCompletedSuccessfully());
}

TEST_F(TweenTest, KillAllEndsEveryWait) {
    std::vector<Task<>> waits;
    for (int i = 0; i < 3; ++i) {
        // Endless loops never complete by themselves, so only KillAll can end these waits.
        auto endless = TweenValue(1, 0.5f).SetLoops(-1, LoopType::Yoyo);
        waits.push_back(AwaitCompletion(endless));
        waits.push_back(AwaitEnd(endless));
    }
    harness.RunFrames(3);
    // The result counts tweens, not waits: three tweens carry six waits.
    EXPECT_EQ(KillAll(), 3);
    for (std::size_t i = 0; i < waits.size(); ++i) {
        // Waits were pushed in pairs, so even indices hold completion waits, which a kill cancels,
        // and odd ones hold end waits, which succeed.
        EXPECT_EQ(waits[i].Status(), i % 2 == 0 ? TaskStatus::Canceled : TaskStatus::Succeeded) << i;
    }
}

TEST_F(TweenTest, CancelledTokenKillsTheTweenOrOnlyEndsTheWait) {
    CancellationTokenSource source;
    auto flight = TweenValue(1, 1);
    Record(flight, "flight");
    auto wait = AwaitCompletion(flight, source.Token());
    // Three frames of 0.1 s bring the one-second tween to 0.3, the value that must remain after
    // the cancellation.
    harness.RunFrames(3);
    source.Cancel();
    ASSERT_TRUE(wait.IsCanceled());
    try {
        wait.Result();
        ADD_FAILURE() << "no cancellation";
    } catch (const OperationCanceledException& e) {
        // The exception carries the token that ended the wait, so a catcher can tell its own
        // cancellation from another.
        EXPECT_EQ(e.Token(), source.Token());
    }
    EXPECT_FALSE(flight.IsActive());
    EXPECT_FLOAT_EQ(value, 0.3f);  // killed where it stands
    EXPECT_EQ(calls.back(), "flight.kill");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "flight.complete"), 0);

    CancellationTokenSource other;
    // Starts from the 0.3 left by the killed flight and runs down to 0 in five frames, which it
    // can do only if the cancellation left it alone.
    auto fade = TweenValue(0, 0.5f);
    auto fadeWait = AwaitCompletion(fade, other.Token(), TokenBehaviour::LeaveTween);
    other.Cancel();
    EXPECT_TRUE(fadeWait.IsCanceled());
    harness.RunFrames(5);
    EXPECT_TRUE(fade.IsComplete());

    // A token cancelled before the wait begins.
    auto late = TweenValue(5, 1);
    // The source was cancelled further up. The end wait is cancelled here, although a plain kill
    // would let it succeed, because the token decides the result; the tween is killed without
    // waiting for a frame.
    EXPECT_TRUE(AwaitEnd(late, source.Token()).IsCanceled());
    EXPECT_FALSE(late.IsActive());
}

TEST_F(TweenTest, KillOnCancelLinksATweenToAToken) {
    CancellationTokenSource stage;
    auto open = TweenValue(1, 1);
    KillOnCancel(open, stage.Token());
    // Completes in the first frame, so the later cancellation finds it ended and must not take
    // away its completed state.
    auto finished = TweenValue(1, 0.1f);
    KillOnCancel(finished, stage.Token());
    harness.RunFrames(2);
    stage.Cancel();
    EXPECT_FALSE(open.IsActive());
    EXPECT_FALSE(open.IsComplete());
    EXPECT_TRUE(finished.IsComplete());
}

// Keeps the awaiter as a local of the coroutine, so that it lives in the coroutine frame across
// the suspension. The token is taken by value because the coroutine can outlive the caller's
// argument.
Task<> AwaitInPlace(Handle tween, CancellationToken token) {
    auto completion = Completion(tween, std::move(token));
    co_await completion;
}

// The awaiter that lives in the coroutine ends every way the completion task does.
TEST_F(TweenTest, TheInPlaceCompletionWaitEndsAsTheCompletionTask) {
    struct Case {
        const char* name;
        bool cancelFirst;  // the token is cancelled before the wait begins
        bool endFirst;     // the tween has completed before the wait begins
        void (*act)(Handle& tween, CancellationTokenSource& source);
    };
    const Case cases[] = {
        {"runs to its end", false, false, [](Handle&, CancellationTokenSource&) {}},
        {"killed", false, false, [](Handle& tween, CancellationTokenSource&) { tween.Kill(); }},
        {"killed completing", false, false,
         [](Handle& tween, CancellationTokenSource&) { tween.Kill(true); }},
        {"token cancelled", false, false, [](Handle&, CancellationTokenSource& source) { source.Cancel(); }},
        {"kill all", false, false, [](Handle&, CancellationTokenSource&) { KillAll(); }},
        {"token cancelled before", true, false, [](Handle&, CancellationTokenSource&) {}},
        {"ended before", false, true, [](Handle&, CancellationTokenSource&) {}},
    };
    // Runs two equal tweens per case, index 0 awaited through the task and index 1 through the
    // in-place awaiter, and compares the outcomes with each other instead of with fixed values.
    // Both have their own value and token source, so an action on one leaves its twin alone,
    // except for KillAll, whose second call finds nothing left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float values[2] = {0, 0};
        CancellationTokenSource sources[2];
        Handle tweens[2];
        Task<> waits[2];
        for (int i = 0; i < 2; ++i) {
            // The setters write into `values`, which ends with the case, so both tweens must be
            // over by then.
            float* target = &values[i];
            tweens[i] = To([target] { return *target; }, [target](float v) { *target = v; }, 1.0f, 1.0f);
            if (c.cancelFirst) {
                sources[i].Cancel();
            }
            if (c.endFirst) {
                tweens[i].Kill(true);
            }
        }
        // The waits begin after three frames, so they join a tween already at 0.3 unless it was
        // ended first. A token cancelled earlier has no effect until a wait receives it.
        harness.RunFrames(3);
        waits[0] = AwaitCompletion(tweens[0], sources[0].Token());
        waits[1] = AwaitInPlace(tweens[1], sources[1].Token());
        for (int i = 0; i < 2; ++i) {
            c.act(tweens[i], sources[i]);
        }
        // Seven frames finish the remaining 0.7 s; ten leave some room.
        harness.RunFrames(10);
        EXPECT_TRUE(waits[1].IsCompleted());
        EXPECT_EQ(waits[1].Status(), waits[0].Status());
        EXPECT_EQ(tweens[1].IsActive(), tweens[0].IsActive());
        EXPECT_EQ(tweens[1].IsComplete(), tweens[0].IsComplete());
        EXPECT_FLOAT_EQ(values[1], values[0]);
        if (waits[1].IsCanceled()) {
            try {
                waits[1].Result();
            } catch (const OperationCanceledException& e) {
                // The exception names the source's token only where that token caused the
                // cancellation. After a plain kill or KillAll the tokens must differ.
                EXPECT_EQ(e.Token() == sources[1].Token(),
                          c.cancelFirst || std::string(c.name) == "token cancelled");
            }
        }
    }
    EXPECT_TRUE(AwaitInPlace(Handle{}, {}).IsCanceled());
}

// Restarts the tween from the code that resumes on its completion, then waits anew. The first
// awaiter is still alive during the second wait, so the two must not share an end.
Task<> WaitTwice(Tweener<float> tween, TweenManager* manager, int* ends) {
    auto first = Completion(tween);
    co_await first;
    ++*ends;
    tween.Restart(2.0f, 1.0f, *manager);
    auto second = Completion(tween);
    co_await second;
    ++*ends;
}

TEST_F(TweenTest, AWaiterThatRestartsTheTweenAndWaitsAgainGetsTheNextEnd) {
    int ends = 0;
    auto tween = TweenValue(1, 0.5f);
    auto waits = WaitTwice(tween, &manager, &ends);
    // The first run takes five frames and the restarted one ten, so after six frames exactly one
    // end has been seen.
    harness.RunFrames(6);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(waits.IsCompleted());
    harness.RunFrames(11);
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(waits.IsCompletedSuccessfully());
    EXPECT_FLOAT_EQ(value, 2.0f);
}

}  // namespace
}  // namespace Kestrel::Tween
