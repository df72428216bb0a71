/*
 * Drives coroutines one frame at a time to check how WhenAll and WhenAny combine their inputs.
 * Tests that wait on frames create a FrameHarness before any task, then start and join the tasks
 * and call RunFrame or RunFrames to let the waits elapse. Inputs that are finished beforehand are
 * joined with no frame run at all. Handing tasks over as lvalues or rvalues matters too, because
 * it decides whether their results are copied or moved into the joined result.
 */
#include "platform/async/WhenAll.h"

#include <memory>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "platform/async/AsyncTestSupport.h"
#include "platform/async/CompletionSource.h"
#include "platform/async/FrameWaits.h"
#include "support/FrameHarness.h"

namespace Kestrel {
namespace {

using Testing::FrameHarness;
using Testing::ReportedFailures;

// Finishes on the frame numbered by the second argument. With 0 the loop is skipped and the task
// is already finished when the call returns, which several tests use as a ready input.
Task<int> ValueAfterFrames(int value, int frames) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
    }
    co_return value;
}

// The message is taken by value so that the coroutine owns it. A reference to the caller's
// temporary would dangle after the first suspension.
Task<> FailAfterFrames(std::string message, int frames) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
    }
    throw ArgumentException(message);
}

TEST(WhenAllTest, ResultsKeepInputOrderWhateverOrderTheyFinishIn) {
    FrameHarness harness;
    std::vector<Task<int>> tasks = {ValueAfterFrames(1, 3), ValueAfterFrames(2, 1), ValueAfterFrames(3, 0),
                                    ValueAfterFrames(4, 2)};
    auto all = WhenAll(tasks);
    // After two frames the inputs waiting 1, 0 and 2 frames are done and only the first, which
    // needs 3, holds the join back.
    harness.RunFrames(2);
    EXPECT_FALSE(all.IsCompleted());
    harness.RunFrame();
    ASSERT_TRUE(all.IsCompletedSuccessfully());
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3, 4}));
    // The inputs keep their own results.
    EXPECT_EQ(tasks[0].Result(), 1);
}

TEST(WhenAllTest, TheFirstFailureEndsItAtOnceAndLaterFailuresAreNotReported) {
    ReportedFailures reported;
    FrameHarness harness;
    // This input stays pending for the whole test, so the join can only end through a failure.
    CompletionSource<> never;
    auto all =
        WhenAll(std::vector<Task<>>{never.Task(), FailAfterFrames("first", 1), FailAfterFrames("second", 2)});
    harness.RunFrame();
    ASSERT_TRUE(all.IsFaulted());
    std::exception_ptr keep;
    const auto* failure = Testing::FailureAs<ArgumentException>(all, keep);
    ASSERT_NE(failure, nullptr);
    EXPECT_STREQ(failure->what(), "first");
    // The second task throws during these frames, after the join has already ended. The join must
    // still count that failure as observed, or it would appear among the reported messages.
    harness.RunFrames(2);
    EXPECT_TRUE(reported.messages.empty());
    EXPECT_FALSE(never.IsCompleted());
}

TEST(WhenAllTest, ACancelledInputCancelsIt) {
    FrameHarness harness;
    CancellationTokenSource cts;
    auto waiting = ToTask(Delay(1000, cts.Token()));
    auto all = WhenAll(std::vector<Task<>>{ToTask(Yield()), waiting});
    // No frame is run here, so the cancellation has to pass from the delay through to the join
    // within this call.
    cts.Cancel();
    EXPECT_TRUE(all.IsCanceled());
}

TEST(WhenAllTest, AmongFinishedInputsTheFirstFailureInInputOrderCounts) {
    auto a = Task<int>::FromException(std::make_exception_ptr(ArgumentException("a")));
    auto b = Task<int>::FromException(std::make_exception_ptr(KeyNotFoundException("b")));
    // Both failures are present before the join looks at them, so position decides: a at index 1
    // wins over b at index 2.
    auto all = WhenAll(std::vector<Task<int>>{Task<int>::FromResult(0), a, b});
    EXPECT_THROW(all.Result(), ArgumentException);
}

TEST(WhenAllTest, MixedTasksGiveATupleAndVoidOnlyGivesNothing) {
    FrameHarness harness;
    auto text = []() -> Task<std::string> {
        co_await Yield();
        co_return "text";
    };
    auto number = ValueAfterFrames(5, 2);
    auto done = ToTask(NextFrame());
    auto mixed = WhenAll(number, text(), done);
    auto voids = WhenAll(ToTask(Yield()), ToTask(EndOfFrame()));
    // The slowest input, number, needs exactly two frames.
    harness.RunFrames(2);
    ASSERT_TRUE(mixed.IsCompletedSuccessfully());
    // A task without a value still takes a place in the tuple, as std::monostate, so tuple
    // positions match argument positions.
    EXPECT_EQ(mixed.Result(), (std::tuple<int, std::string, std::monostate>{5, "text", {}}));
    // When no input has a value the join is a plain Task<void>, not a tuple of monostates.
    static_assert(std::is_same_v<decltype(voids), Task<void>>);
    EXPECT_TRUE(voids.IsCompletedSuccessfully());
}

TEST(WhenAllTest, AwaitedInsideACoroutine) {
    FrameHarness harness;
    auto body = []() -> Task<int> {
        auto a = ValueAfterFrames(1, 1);
        auto b = ValueAfterFrames(2, 2);
        const auto both = co_await WhenAll(a, b);
        // Joining an empty list gives an empty result instead of waiting for ever.
        auto none = WhenAll(std::vector<Task<int>>{});
        const auto list = co_await none;
        co_return std::get<0>(both) + std::get<1>(both) + static_cast<int>(list.size());
    };
    auto task = body();
    // Two frames are enough for the slower input b, so the empty join must add none. The sum is 1
    // + 2 + 0 = 3.
    harness.RunFrames(2);
    EXPECT_EQ(task.Result(), 3);
}

Task<std::unique_ptr<int>> BoxAfterFrames(int value, int frames) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
    }
    co_return std::make_unique<int>(value);
}

using Box = std::unique_ptr<int>;

// Turns a refused call into false instead of a compile error. That works only while WhenAll states
// its limits in its signature; a static_assert inside its body would break the build here. An Args
// of T& stands for a kept lvalue, a plain T for one handed over.
template <class... Args>
concept Joinable = requires(Args&&... args) {
    WhenAll(std::forward<Args>(args)...);
};

// Kept tasks have their results copied, so those of move-only results must be handed over.
static_assert(!Joinable<std::vector<Task<Box>>&>);
// An rvalue that is const cannot be moved from, so it counts as kept.
static_assert(!Joinable<const std::vector<Task<Box>>>);
static_assert(Joinable<std::vector<Task<Box>>>);
static_assert(Joinable<std::vector<Task<int>>&>);
// One kept move-only task is enough to refuse the whole call, whatever the other arguments are.
static_assert(!Joinable<Task<Box>&, Task<int>>);
static_assert(!Joinable<const Task<Box>, Task<int>>);
// The rule applies to each argument separately: the Box task is handed over while the copyable int
// task may stay with the caller.
static_assert(Joinable<Task<Box>, Task<int>&>);

TEST(WhenAllTest, MoveOnlyResultsAreMovedOutOfTheTasksHandedOver) {
    FrameHarness harness;
    std::vector<Task<Box>> tasks = {Task<Box>::FromResult(std::make_unique<int>(1)), BoxAfterFrames(2, 1)};
    auto all = WhenAll(std::move(tasks));
    EXPECT_TRUE(tasks.empty());
    harness.RunFrame();
    ASSERT_TRUE(all.IsCompletedSuccessfully());
    ASSERT_EQ(all.Result().size(), 2u);
    EXPECT_EQ(*all.Result()[0], 1);
    EXPECT_EQ(*all.Result()[1], 2);

    // Decided at once, inside the call, while the caller's statement still holds its temporaries.
    auto text = Task<std::string>::FromResult("kept");
    // The box is moved out of a temporary task, while text is an lvalue whose string is copied and
    // stays readable below.
    auto both = WhenAll(Task<Box>::FromResult(std::make_unique<int>(3)), text);
    ASSERT_TRUE(both.IsCompletedSuccessfully());
    EXPECT_EQ(*std::get<0>(both.Result()), 3);
    EXPECT_EQ(text.Result(), "kept");

    // Awaited in a coroutine.
    auto body = []() -> Task<int> {
        std::vector<Task<Box>> pending;
        pending.push_back(BoxAfterFrames(4, 1));
        pending.push_back(BoxAfterFrames(5, 0));
        auto join = WhenAll(std::move(pending));
        const auto& boxes = co_await join;
        co_return *boxes[0] + *boxes[1];
    };
    auto sum = body();
    // One frame finishes the slower box, and the other was ready before the join: 4 + 5 = 9.
    harness.RunFrame();
    EXPECT_EQ(sum.Result(), 9);

    // A task handed over that another handle still shares cannot give its result away.
    auto shared = BoxAfterFrames(6, 1);
    auto copy = shared;
    // Only the handle copy is given up; shared still refers to the same task, so moving the box
    // out would empty it for that handle. The refusal arrives through the joined task's result,
    // not as a throw from WhenAny's sibling call itself.
    auto refused = WhenAll(std::vector<Task<Box>>{std::move(copy)});
    harness.RunFrame();
    EXPECT_THROW(refused.Result(), InvalidOperationException);
    EXPECT_EQ(*shared.Result(), 6);
}

TEST(WhenAnyTest, GivesTheIndexOfTheFirstToFinishAndLeavesTheOthersRunning) {
    FrameHarness harness;
    CompletionSource<bool> source;
    auto slow = ValueAfterFrames(1, 5);
    auto delay = ToTask(Delay(50));
    auto any = WhenAny(delay, source.Task(), slow);
    harness.RunFrames(2);
    EXPECT_FALSE(any.IsCompleted());
    // Completing the source ends the join without another frame. The source is the second
    // argument, hence index 1.
    source.TrySetResult(true);
    EXPECT_EQ(any.Result(), 1u);
    // With the two frames above this makes seven, more than the five slow needs. It finishes
    // although the join was decided without it.
    harness.RunFrames(5);
    EXPECT_TRUE(slow.IsCompletedSuccessfully());
}

TEST(WhenAnyTest, AmongFinishedTasksTheFirstInInputOrderWins) {
    std::vector<Task<int>> tasks = {ValueAfterFrames(0, 0), ValueAfterFrames(1, 0)};
    EXPECT_EQ(WhenAny(tasks).Result(), 0u);
    // An empty list could never have a winner, so the call itself throws instead of returning a
    // task that stays pending.
    EXPECT_THROW((void)WhenAny(std::vector<Task<int>>{}), ArgumentException);
    // A default-constructed Task refers to no work and is refused as a null argument.
    EXPECT_THROW((void)WhenAny(std::vector<Task<int>>{Task<int>()}), ArgumentNullException);
}

TEST(WhenAnyTest, ACancelledOrFailedWinnerEndsItTheSameWay) {
    FrameHarness harness;
    CancellationTokenSource cts;
    CompletionSource<> never;
    // A winner that did not succeed yields no index: its cancellation or exception becomes the
    // outcome of the join.
    auto cancelledFirst = WhenAny(ToTask(Delay(100, cts.Token())), never.Task());
    auto failedFirst = WhenAny(FailAfterFrames("lost", 1), ToTask(Delay(100)));
    cts.Cancel();
    EXPECT_TRUE(cancelledFirst.IsCanceled());
    harness.RunFrame();
    EXPECT_THROW(failedFirst.Result(), ArgumentException);
}

}  // namespace
}  // namespace Kestrel
