/*
 * Pins down the frame and the point of the loop at which a coroutine resumes from a frame wait,
 * and how such waits end when they are cancelled, throw or lose their loop. A typical test sets up
 * a FrameHarness, starts coroutines, which run at once up to their first suspension, then drives
 * frames by hand and inspects the tasks or a log. The harness has to exist before a wait is made,
 * because a wait without a loop throws. Several tests finish by checking that
 * Detail::FrameWaitNodesInUse() is back at zero, a count that can still be read after a harness is
 * gone.
 */
#include "platform/async/FrameWaits.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/async/AsyncTestSupport.h"
#include "platform/async/CompletionSource.h"
#include "support/FrameHarness.h"

namespace Kestrel {
namespace {

using Engine::FrameLoop;
using Testing::FrameHarness;
using Testing::Now;
using Testing::Stamp;

enum class Wait { Yield, NextFrame, EndOfFrame, Delay0, WaitUntilTrue };

// Indexes by the enumerator's value without a bounds check, so the names must stay in the order of
// the enum: Wait::Delay0 has the value 3 and picks names[3].
const char* WaitName(Wait wait) {
    static const char* const names[] = {"Yield", "NextFrame", "EndOfFrame", "Delay0", "WaitUntilTrue"};
    return names[static_cast<int>(wait)];
}

// Goes to `from` first, then waits there, then tells where it resumed.
Task<Stamp> WaitFrom(FramePoint from, Wait wait, FramePoint target) {
    // The test calls this between frames, so this first wait carries the coroutine to `from` in
    // frame 1. The wait under test then starts while that point is being served, which is what
    // decides between this frame and the next.
    co_await Yield(from);
    switch (wait) {
        case Wait::Yield:
            co_await Yield(target);
            break;
        case Wait::NextFrame:
            co_await NextFrame(target);
            break;
        case Wait::EndOfFrame:
            // Takes no point, so `target` has no effect here. The rows for this kind name Update
            // as target and still expect LastPostLateUpdate.
            co_await EndOfFrame();
            break;
        case Wait::Delay0:
            // A delay of zero is still a wait: started at Update for Update, it resumes one frame
            // later instead of running straight on.
            co_await Delay(0, DelayType::DeltaTime, {}, target);
            break;
        // This label can declare a local without braces only because it is the last one. A label
        // added below it would jump past the initialisation of `predicate`, which does not
        // compile.
        case Wait::WaitUntilTrue:
            const auto predicate = [] { return true; };
            co_await WaitUntil(predicate, {}, target);
            break;
    }
    co_return Now(FrameLoop::Current());
}

// One row of the table below. The wait starts in frame 1, so the expected stamp is {1 +
// framesLater, resumedAt}; `target` is what is asked for and `resumedAt` what is observed, and
// they differ for EndOfFrame.
struct ResumeCase {
    FramePoint from;
    Wait wait;
    FramePoint target;
    int framesLater;  // after the frame in which the wait was started
    FramePoint resumedAt;
};

// GoogleTest prints a parameter through this operator when a case fails, so the message names the
// wait and its points instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ResumeCase& c) {
    return out << WaitName(c.wait) << "(" << Testing::PointName(c.target) << ") from "
               << Testing::PointName(c.from);
}

class ResumePointTest : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(ResumePointTest, ResumesAtTheDocumentedFrameAndPoint) {
    // 0.02 s frames: exactly one fixed step per frame.
    FrameHarness harness(0.02f);
    const auto& c = GetParam();
    auto task = WaitFrom(c.from, c.wait, c.target);
    // The latest row resumes in frame 2, so four frames leave room to spare. A wait that resumes
    // too late therefore shows up as a wrong stamp in the comparison below, and not just as an
    // unfinished task.
    harness.RunFrames(4);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), (Stamp{1 + c.framesLater, c.resumedAt}));
}

using P = FramePoint;
// Rows with equal points and different waits show the contrast: from EarlyUpdate to Update, Yield
// resumes in frame 1 and NextFrame in frame 2, although Update is still ahead in frame 1 for both.
INSTANTIATE_TEST_SUITE_P(
    SameFrameOrNext, ResumePointTest,
    ::testing::Values(
        // A point still ahead in the frame is reached in it; the point being served, or one
        // already passed, is reached in the next frame.
        ResumeCase{P::EarlyUpdate, Wait::Yield, P::Update, 0, P::Update},
        ResumeCase{P::Update, Wait::Yield, P::Update, 1, P::Update},
        ResumeCase{P::Update, Wait::Yield, P::EarlyUpdate, 1, P::EarlyUpdate},
        ResumeCase{P::LastPostLateUpdate, Wait::Yield, P::Update, 1, P::Update},
        ResumeCase{P::EarlyUpdate, Wait::Yield, P::FixedUpdate, 0, P::FixedUpdate},
        ResumeCase{P::FixedUpdate, Wait::Yield, P::FixedUpdate, 1, P::FixedUpdate},
        ResumeCase{P::Update, Wait::Yield, P::PreLateUpdate, 0, P::PreLateUpdate},
        ResumeCase{P::PreUpdate, Wait::Yield, P::PostLateUpdate, 0, P::PostLateUpdate},
        // NextFrame never resumes in the frame it was called in.
        ResumeCase{P::EarlyUpdate, Wait::NextFrame, P::Update, 1, P::Update},
        ResumeCase{P::Update, Wait::NextFrame, P::Update, 1, P::Update},
        ResumeCase{P::EarlyUpdate, Wait::NextFrame, P::EarlyUpdate, 1, P::EarlyUpdate},
        ResumeCase{P::Update, Wait::NextFrame, P::LastPostLateUpdate, 1, P::LastPostLateUpdate},
        // End of frame: this one's when it is still ahead.
        ResumeCase{P::Update, Wait::EndOfFrame, P::Update, 0, P::LastPostLateUpdate},
        ResumeCase{P::LastPostLateUpdate, Wait::EndOfFrame, P::Update, 1, P::LastPostLateUpdate},
        // Polled waits are first looked at on the next service of their point.
        ResumeCase{P::EarlyUpdate, Wait::Delay0, P::Update, 0, P::Update},
        ResumeCase{P::Update, Wait::Delay0, P::Update, 1, P::Update},
        ResumeCase{P::EarlyUpdate, Wait::WaitUntilTrue, P::Update, 0, P::Update},
        ResumeCase{P::Update, Wait::WaitUntilTrue, P::Update, 1, P::Update},
        ResumeCase{P::Update, Wait::WaitUntilTrue, P::PostLateUpdate, 0, P::PostLateUpdate}));

TEST(FrameWaitTest, FixedUpdateWaitsResumeAtTheNextFixedStepOfTheSameFrame) {
    // 0.04 s frames: two fixed steps of 0.02 s per frame.
    FrameHarness harness(0.04f);
    std::vector<double> fixedTimes;
    // The vector comes in as a parameter and not as a capture. Parameters are copied into the
    // coroutine frame, while captures stay in the lambda object, which may be gone when the
    // coroutine resumes. The other coroutine lambdas here follow the same rule.
    auto body = [](std::vector<double>* times) -> Task<> {
        for (int i = 0; i < 3; ++i) {
            co_await Yield(FramePoint::FixedUpdate);
            times->push_back(FrameLoop::Current().Time().FixedTime());
        }
    };
    auto task = body(&fixedTimes);
    harness.RunFrame();
    // The first two of the three yields are served by the two fixed steps of frame 1 and the third
    // by the first step of frame 2. The assertion has to stop the test on a wrong size, because
    // the next line indexes both entries.
    ASSERT_EQ(fixedTimes.size(), 2u);
    EXPECT_NEAR(fixedTimes[1] - fixedTimes[0], 0.02, 1e-6);
    harness.RunFrame();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

// The fixed step can come twice in one frame: a next-frame wait started in the first step still
// skips the second.
TEST(FrameWaitTest, NextFrameFromAFixedStepSkipsTheFrameFurtherFixedSteps) {
    // Two fixed steps per frame again. The yield ends in the first step of frame 1; a plain Yield
    // to FixedUpdate from there would resume in the second step and record the same frame number
    // twice.
    FrameHarness harness(0.04f);
    std::vector<std::int64_t> frames;
    auto body = [](std::vector<std::int64_t>* seen) -> Task<> {
        co_await Yield(FramePoint::FixedUpdate);
        seen->push_back(FrameLoop::Current().Time().FrameCount());
        co_await NextFrame(FramePoint::FixedUpdate);
        seen->push_back(FrameLoop::Current().Time().FrameCount());
    };
    auto task = body(&frames);
    harness.RunFrames(2);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    ASSERT_EQ(frames.size(), 2u);
    // Frame numbers are compared with each other, so the check does not depend on where
    // FrameCount() starts.
    EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST(FrameWaitTest, WaitsAtOnePointResumeInTheOrderTheyWereQueued) {
    FrameHarness harness;
    std::vector<int> order;
    auto body = [](std::vector<int>* out, int id, bool poll) -> Task<> {
        // Even ids poll a predicate and odd ids yield, so the two kinds alternate in the queue. If
        // polled waits were served in a batch of their own, the order would come out as 0, 2, 4,
        // 1, 3, 5 or the reverse grouping.
        if (poll) {
            const auto predicate = [] { return true; };
            co_await WaitUntil(predicate);
        } else {
            co_await Yield();
        }
        out->push_back(id);
    };
    std::vector<Task<>> tasks;
    for (int id = 0; id < 6; ++id) {
        tasks.push_back(body(&order, id, id % 2 == 0));
    }
    harness.RunFrame();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// Delays wait off the queue until due, yet resume where a wait re-queued at every service would
// have: among the other waits of that service, in the place they were queued (a delay started by a
// resumed wait takes that wait's place).
TEST(FrameWaitTest, DueDelaysResumeInTheirQueuedPlaceAmongOtherWaits) {
    // Frames of 10 ms make due times easy to trace: the delays started here, before the first
    // frame, count from 0 ms, and frame n runs at n times 10 ms.
    FrameHarness harness(0.01f);
    std::vector<std::string> log;
    auto yielding = [](std::vector<std::string>* out, std::string name, int frames) -> Task<> {
        // Each resumption queues the next yield straight away, so a, b and f keep their relative
        // places from frame to frame and serve as markers between which the delays must land.
        for (int i = 0; i < frames; ++i) {
            co_await Yield();
            out->push_back(name);
        }
    };
    auto delaying = [](std::vector<std::string>* out, std::string name, bool yieldFirst, int ms) -> Task<> {
        // With `yieldFirst` the delay is started by a resumed wait in frame 1, at 10 ms. For "c"
        // that makes 10 + 20 = 30 ms, the same service in which "d" and "e" fall due.
        if (yieldFirst) {
            co_await Yield();
        }
        co_await Delay(ms);
        out->push_back(name);
    };
    std::vector<Task<>> tasks;
    tasks.push_back(yielding(&log, "a", 6));
    tasks.push_back(delaying(&log, "late", false, 45));
    tasks.push_back(delaying(&log, "d", false, 30));
    tasks.push_back(yielding(&log, "b", 6));
    tasks.push_back(delaying(&log, "c", true, 20));
    tasks.push_back(delaying(&log, "e", false, 30));
    tasks.push_back(yielding(&log, "f", 6));
    harness.RunFrames(2);
    // Drops what the yielding coroutines logged in frames 1 and 2, so the comparison below covers
    // frame 3 alone.
    log.clear();
    harness.RunFrame();  // 30 ms: d and e are due; c (started at 10 ms) too
    // This is the order in which the tasks were started, with "late" left out. Sorting by due time
    // alone would not settle it, since three delays share the 30 ms mark.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "d", "b", "c", "e", "f"}));
    log.clear();
    harness.RunFrames(2);  // 50 ms: late is due in the second of them
    // Frame 4 runs at 40 ms, too early for the 45 ms delay, and gives a, b, f. In frame 5 "late"
    // resumes right after "a", where it was started, and not behind the yields queued since then.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "f", "a", "late", "b", "f"}));
}

// Both delays have the same length and start together, so they fall due in one service. The first
// to resume cancels the token of the second, which is then due and cancelled at the same time and
// has to end in exactly one of these ways.
TEST(FrameWaitTest, ADueDelayCancelledEarlierInItsServiceEndsCancelledOnce) {
    FrameHarness harness;
    CancellationTokenSource source;
    int cancelled = 0;
    int finished = 0;
    auto first = [](CancellationTokenSource* s) -> Task<> {
        co_await Delay(10);
        s->Cancel();
    };
    auto second = [](CancellationToken token, int* c, int* f) -> Task<> {
        const bool wasCancelled = co_await Delay(10, token).SuppressCancellation();
        // Counting instead of setting a flag exposes a double resumption: each way out adds one,
        // so the expected result is 1 and 0.
        ++*(wasCancelled ? c : f);
    };
    auto a = first(&source);
    auto b = second(source.Token(), &cancelled, &finished);
    harness.RunFrames(3);
    EXPECT_TRUE(a.IsCompletedSuccessfully());
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(Detail::FrameWaitNodesInUse(), 0u);
}

// Delays: started inside frame 1 at `from`, resumed at `point` of frame `resumedFrame`.
struct DelayCase {
    std::string name;
    float frameDelta;
    FramePoint from;
    int milliseconds;
    DelayType type;
    float timeScale;
    FramePoint point;
    int resumedFrame;
};

class DelayTest : public ::testing::TestWithParam<DelayCase> {};

// The first wait fixes where in frame 1 the delay starts; the stamp is taken as soon as the delay
// ends, before any other suspension can move it.
Task<Stamp> DelayFrom(FramePoint from, int milliseconds, DelayType type, FramePoint point) {
    co_await Yield(from);
    co_await Delay(milliseconds, type, {}, point);
    co_return Now(FrameLoop::Current());
}

TEST_P(DelayTest, ResumesOnceItsTimeHasPassed) {
    const auto& c = GetParam();
    FrameHarness harness(c.frameDelta);
    // Set before the coroutine starts, so the scale holds for the whole delay.
    harness.Time().SetTimeScale(c.timeScale);
    auto task = DelayFrom(c.from, c.milliseconds, c.type, c.point);
    // Stops one frame short of the expected one. Checking on both sides of the last frame catches
    // a delay that ends too early as well as one that ends too late.
    harness.RunFrames(c.resumedFrame - 1);
    EXPECT_FALSE(task.IsCompleted());
    harness.RunFrame();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), (Stamp{c.resumedFrame, c.point}));
}

// The expected frame is 1 plus the number of frames that make up the delay: at 60 frames a second
// 100 ms take 6 frames, hence 7; at double scale each frame counts for 33.3 ms, so 3 frames are
// enough, hence 4. The 50 ms row checks rounding: 0.01f lies slightly below 0.01, so five such
// deltas add up to a hair under 50 ms, yet the delay must end in frame 6 and not in frame 7.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DelayTest,
    ::testing::Values(
        DelayCase{"Scaled100msAt60fps", 1.0f / 60, P::Update, 100, DelayType::DeltaTime, 1, P::Update, 7},
        DelayCase{"Scaled1sAt60fps", 1.0f / 60, P::Update, 1000, DelayType::DeltaTime, 1, P::Update, 61},
        DelayCase{"FloatDeltasThatAddUpCount", 0.01f, P::Update, 50, DelayType::DeltaTime, 1, P::Update, 6},
        DelayCase{"DoubleTimeScaleHalvesIt", 1.0f / 60, P::Update, 100, DelayType::DeltaTime, 2, P::Update,
                  4},
        DelayCase{"UnscaledIgnoresTheScale", 1.0f / 60, P::Update, 100, DelayType::UnscaledDeltaTime, 2,
                  P::Update, 7},
        DelayCase{"RealtimeIgnoresTheScale", 1.0f / 60, P::Update, 100, DelayType::Realtime, 0, P::Update, 7},
        DelayCase{"StartedEarlyCountsFromItsFrame", 0.02f, P::EarlyUpdate, 40, DelayType::DeltaTime, 1,
                  P::Update, 3},
        DelayCase{"FixedStepTime", 0.02f, P::Update, 100, DelayType::DeltaTime, 1, P::FixedUpdate, 6},
        DelayCase{"StartedInAFixedStepForUpdate", 0.02f, P::FixedUpdate, 40, DelayType::DeltaTime, 1,
                  P::Update, 3},
        DelayCase{"StartedInAFixedStepForEarlyUpdate", 0.02f, P::FixedUpdate, 40, DelayType::DeltaTime, 1,
                  P::EarlyUpdate, 3},
        DelayCase{"UnscaledAtPostLateUpdate", 0.02f, P::Update, 40, DelayType::UnscaledDeltaTime, 1,
                  P::PostLateUpdate, 3}),
    [](const auto& info) { return info.param.name; });

TEST(FrameWaitTest, ScaledDelaysStopAtTimeScaleZeroAndRealtimeRunsInTheBackground) {
    FrameHarness harness;
    auto scaled = ToTask(Delay(100));
    auto real = ToTask(Delay(1000, DelayType::Realtime));
    // The scale drops to zero after both delays have started, so it has to act on waits already
    // pending and not just on new ones.
    harness.Time().SetTimeScale(0);
    harness.RunFrames(100);
    EXPECT_FALSE(scaled.IsCompleted());
    EXPECT_TRUE(real.IsCompleted());

    auto background = ToTask(Delay(5000, DelayType::Realtime));
    auto unscaled = ToTask(Delay(5000, DelayType::UnscaledDeltaTime));
    // Moves real time forward without running a frame. The single frame after it is enough to end
    // the realtime delay, while the unscaled one has gained no more than that frame's delta.
    harness.driver.AdvanceInBackground(10);
    harness.RunFrame();
    EXPECT_TRUE(background.IsCompleted());
    EXPECT_FALSE(unscaled.IsCompleted());

    harness.Time().SetTimeScale(1);
    // The scaled delay picks up again from where it stood; the hundred frames at scale zero have
    // added nothing to it.
    harness.RunFrames(6);
    EXPECT_TRUE(scaled.IsCompleted());
}

// With frames of 1 ms, 2.5 ms is not reached after two frames and is passed in the third. A
// duration cut down to 2 whole milliseconds would end one frame early.
TEST(FrameWaitTest, DurationOverloadTakesFractionsOfAMillisecond) {
    FrameHarness harness(0.001f);
    auto task = ToTask(Delay(std::chrono::microseconds(2500)));
    harness.RunFrames(2);
    EXPECT_FALSE(task.IsCompleted());
    harness.RunFrame();
    EXPECT_TRUE(task.IsCompleted());
}

TEST(FrameWaitTest, PredicatesArePolledOncePerServiceOfTheirPoint) {
    FrameHarness harness;
    int calls = 0;
    std::vector<Stamp> seen;
    auto predicate = [&] {
        seen.push_back(Now(harness.loop));
        return ++calls == 3;
    };
    // std::ref makes the wait call this very lambda object and not a copy of it.
    auto until = ToTask(WaitUntil(std::ref(predicate)));
    harness.RunFrames(5);
    EXPECT_TRUE(until.IsCompleted());
    // Five frames were run, but the predicate answered true on its third call, so three stamps
    // also prove that it is not called again once the wait has ended.
    EXPECT_EQ(seen, (std::vector<Stamp>{{1, P::Update}, {2, P::Update}, {3, P::Update}}));

    int frames = 0;
    // Answers true for the calls 1 to 3 and false on the 4th, which ends the WaitWhile. One call
    // per frame therefore means pending after three frames and finished after the fourth.
    auto counter = [&] { return ++frames < 4; };
    auto whileTask = ToTask(WaitWhile(std::ref(counter), {}, FramePoint::PreLateUpdate));
    harness.RunFrames(3);
    EXPECT_FALSE(whileTask.IsCompleted());
    harness.RunFrame();
    EXPECT_TRUE(whileTask.IsCompleted());
    EXPECT_EQ(frames, 4);
}

TEST(FrameWaitTest, APredicateThatThrowsFailsTheWait) {
    FrameHarness harness;
    // The exception leaves the predicate while the loop is serving the wait. It has to end up in
    // the task and not escape from RunFrame, which would fail the test there.
    auto task = ToTask(WaitUntil([]() -> bool { throw ArgumentException("bad predicate"); }));
    harness.RunFrame();
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), ArgumentException);
}

// The wait is cancelled from inside its own poll, and the predicate then answers true.
// Cancellation came first and wins, so the task ends cancelled and its node is released once.
TEST(FrameWaitTest, APredicateThatCancelsItsOwnWaitEndsItCancelled) {
    FrameHarness harness;
    CancellationTokenSource source;
    auto cancelling = [&source] {
        source.Cancel();
        return true;
    };
    auto task = ToTask(WaitUntil(std::ref(cancelling), source.Token()));
    harness.RunFrame();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(Detail::FrameWaitNodesInUse(), 0u);
}

TEST(FrameWaitTest, WaitingNeedsAFrameLoop) {
    // No harness exists in this test. The exception comes from the call to Yield itself, before
    // anything is awaited.
    EXPECT_THROW((void)Yield(), InvalidOperationException);
}

// Every wait, with a token: runs it with cancellation suppressed and answers the flag.
using WaitWithToken = std::function<Task<bool>(CancellationToken)>;

struct CancelCase {
    std::string name;
    WaitWithToken wait;
};

// Runs the wait chosen by `kind` and answers whether it was cancelled. The numbers must match
// CancelKinds and the range 0 to 8 of the instantiation. Kinds 3 to 8 cannot end by themselves in
// the few frames run here: the delays last 100 seconds, the predicates keep their waits going, and
// `never` is completed by the caller or not at all.
Task<bool> Suppressed(int kind, CancellationToken token, CompletionSource<>* never) {
    switch (kind) {
        case 0: {
            const bool canceled = co_await Yield(token).SuppressCancellation();
            co_return canceled;
        }
        case 1: {
            const bool canceled = co_await NextFrame(token).SuppressCancellation();
            co_return canceled;
        }
        case 2: {
            const bool canceled = co_await EndOfFrame(token).SuppressCancellation();
            co_return canceled;
        }
        case 3: {
            const bool canceled = co_await Delay(100000, token).SuppressCancellation();
            co_return canceled;
        }
        case 4: {
            const bool canceled = co_await Delay(100000, DelayType::Realtime, token).SuppressCancellation();
            co_return canceled;
        }
        case 5: {
            const bool canceled =
                co_await Delay(100000, DelayType::UnscaledDeltaTime, token).SuppressCancellation();
            co_return canceled;
        }
        case 6: {
            const auto predicate = [] { return false; };
            const bool canceled = co_await WaitUntil(predicate, token).SuppressCancellation();
            co_return canceled;
        }
        case 7: {
            const auto predicate = [] { return true; };
            const bool canceled = co_await WaitWhile(predicate, token).SuppressCancellation();
            co_return canceled;
        }
        default: {
            auto pending = never->Task();
            try {
                // WithCancellation is awaited without suppression here, so the cancellation
                // arrives as an exception and is turned into the same true that the other kinds
                // return.
                co_await pending.WithCancellation(token);
            } catch (const OperationCanceledException&) {
                co_return true;
            }
            co_return false;
        }
    }
}

// The same kinds as in Suppressed, but the cancellation exception is left to escape, so the
// returned task itself ends as cancelled.
Task<> Throwing(int kind, CancellationToken token, CompletionSource<>* never) {
    switch (kind) {
        case 0:
            co_await Yield(token);
            break;
        case 1:
            co_await NextFrame(token);
            break;
        case 2:
            co_await EndOfFrame(token);
            break;
        case 3:
            co_await Delay(100000, token);
            break;
        case 4:
            co_await Delay(100000, DelayType::Realtime, token);
            break;
        case 5:
            co_await Delay(100000, DelayType::UnscaledDeltaTime, token);
            break;
        case 6: {
            const auto predicate = [] { return false; };
            co_await WaitUntil(predicate, token);
            break;
        }
        case 7: {
            const auto predicate = [] { return true; };
            co_await WaitWhile(predicate, token);
            break;
        }
        default: {
            auto pending = never->Task();
            co_await pending.WithCancellation(token);
            break;
        }
    }
}

const char* const CancelKinds[] = {"Yield",     "NextFrame",     "EndOfFrame",
                                   "Delay",     "RealtimeDelay", "UnscaledDelay",
                                   "WaitUntil", "WaitWhile",     "TaskWithCancellation"};

// Members are destroyed in reverse order, so the token source and `never` go first and the loop
// outlives both.
class CancelEveryWaitTest : public ::testing::TestWithParam<int> {
protected:
    FrameHarness harness;
    CompletionSource<> never;
    CancellationTokenSource source;
};

TEST_P(CancelEveryWaitTest, ACancelledTokenEndsTheWaitWithoutSuspending) {
    source.Cancel();
    auto suppressed = Suppressed(GetParam(), source.Token(), &never);
    // No frame is run between the call and this check: with a token cancelled beforehand the
    // coroutine has to be finished when the call returns.
    ASSERT_TRUE(suppressed.IsCompleted());
    EXPECT_TRUE(suppressed.Result());
    auto throwing = Throwing(GetParam(), source.Token(), &never);
    ASSERT_TRUE(throwing.IsCanceled());
}

TEST_P(CancelEveryWaitTest, CancellingEndsTheWaitInsideCancelAndOnlyOnce) {
    auto suppressed = Suppressed(GetParam(), source.Token(), &never);
    auto throwing = Throwing(GetParam(), source.Token(), &never);
    ASSERT_FALSE(suppressed.IsCompleted());
    ASSERT_FALSE(throwing.IsCompleted());

    source.Cancel();
    // Checked straight after Cancel() with no frame in between, so the waits must have been
    // resumed inside that call. Two waits share the token, and both have to end.
    ASSERT_TRUE(suppressed.IsCompleted());
    EXPECT_TRUE(suppressed.Result());
    ASSERT_TRUE(throwing.IsCanceled());
    std::exception_ptr keep;
    const auto* canceled = Testing::FailureAs<OperationCanceledException>(throwing, keep);
    ASSERT_NE(canceled, nullptr);
    // The exception carries the token that caused it, so code that catches it can tell its own
    // cancellation from someone else's.
    EXPECT_TRUE(canceled->Token() == source.Token());

    // The loop still holds the entries of the cancelled waits: they are dropped, not run.
    harness.RunFrames(2);
    EXPECT_EQ(Detail::FrameWaitNodesInUse(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Waits, CancelEveryWaitTest, ::testing::Range(0, 9),
                         [](const auto& info) { return std::string(CancelKinds[info.param]); });

TEST(FrameWaitTest, SuppressedWaitsThatEndNormallyAnswerFalse) {
    FrameHarness harness;
    CompletionSource<> done;
    CancellationTokenSource source;
    // These are the kinds that can finish without long delays or a change of predicate. `done` is
    // completed in the first round and stays so; kind 8 therefore waits on a finished task, and
    // the later TrySetResult calls change nothing.
    for (int kind : {0, 1, 2, 8}) {
        auto task = Suppressed(kind, source.Token(), &done);
        done.TrySetResult();
        harness.RunFrames(2);
        ASSERT_TRUE(task.IsCompleted()) << CancelKinds[kind];
        EXPECT_FALSE(task.Result()) << CancelKinds[kind];
    }
}

// A coroutine that catches the loop's cancellation and waits again.
Task<int> Stubborn(int* endings) {
    int canceled = 0;
    for (int i = 0; i < 3; ++i) {
        // While the loop is being destroyed, the cancelled delay resumes this coroutine, which at
        // once starts another. That one has to end cancelled too, or the coroutine would stay
        // suspended for good.
        canceled += co_await Delay(100000).SuppressCancellation() ? 1 : 0;
    }
    ++*endings;
    co_return canceled;
}

TEST(FrameLoopDestructionTest, PendingWaitsEndCancelledWhenTheirLoopIsDestroyed) {
    int endings = 0;
    // The tasks are declared outside the block so that they outlive the harness and can be
    // inspected once the loop is gone.
    std::vector<Task<>> plain;
    Task<int> stubborn;
    {
        FrameHarness harness;
        for (int i = 0; i < 50; ++i) {
            plain.push_back(ToTask(Delay(100000 + i)));
            plain.push_back(ToTask(WaitUntil([] { return false; })));
            plain.push_back(ToTask(NextFrame()));
        }
        stubborn = Stubborn(&endings);
        EXPECT_GT(Detail::FrameWaitNodesInUse(), 0u);
    }
    for (const auto& task : plain) {
        ASSERT_TRUE(task.IsCanceled());
    }
    ASSERT_TRUE(stubborn.IsCompletedSuccessfully());
    // One for each of the three delays: the first was pending when destruction began, the other
    // two were started during it.
    EXPECT_EQ(stubborn.Result(), 3);
    EXPECT_EQ(endings, 1);
    EXPECT_EQ(Detail::FrameWaitNodesInUse(), 0u);
}

// Many waits at once, of every kind, half of them cancelled on the way.
Task<int> Worker(int index, CancellationToken token, const int* gate) {
    // The stages put workers into different waits at the same moment. Worker 13, for example,
    // delays 10 * (13 % 7) = 60 ms and then needs the gate above 13 % 5 = 3.
    co_await Yield(token);
    co_await Delay(10 * (index % 7), token);
    auto open = [gate, index] { return *gate > index % 5; };
    co_await WaitUntil(open, token);
    co_await NextFrame(token);
    co_return index;
}

TEST(FrameWaitTest, TenThousandConcurrentWaitsAllEnd) {
    FrameHarness harness;
    CancellationTokenSource odd;
    CancellationTokenSource even;
    int gate = 0;
    std::vector<Task<int>> tasks;
    for (int i = 0; i < 10000; ++i) {
        tasks.push_back(Worker(i, i % 2 == 0 ? even.Token() : odd.Token(), &gate));
    }
    harness.RunFrames(3);
    // The gate is still 0, and 0 > index % 5 holds for no index, so no worker has got past
    // WaitUntil. Each odd worker is thus still pending here and has to end cancelled.
    odd.Cancel();
    for (int frame = 0; frame < 20; ++frame) {
        // The gate passes 4, the largest value of index % 5, in the fifth round. The remaining
        // rounds let the longer delays and the final NextFrame finish.
        ++gate;
        harness.RunFrame();
    }
    for (int i = 0; i < 10000; ++i) {
        if (i % 2 == 0) {
            ASSERT_TRUE(tasks[i].IsCompletedSuccessfully()) << i;
            ASSERT_EQ(tasks[i].Result(), i);
        } else {
            ASSERT_TRUE(tasks[i].IsCanceled()) << i;
        }
    }
    EXPECT_EQ(Detail::FrameWaitNodesInUse(), 0u);
}

}  // namespace
}  // namespace Kestrel
