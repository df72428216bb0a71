/*
 * Checks how a Task starts, completes, fails and is cancelled, how its waiters are resumed, and
 * what happens to failures that nobody looks at. Small coroutines at the top produce each outcome,
 * with or without a suspension, and the tests combine them with CompletionSource, which completes
 * a task by hand. Tests that yield need a FrameHarness first and advance it frame by frame; those
 * whose coroutines finish without yielding run with no loop. The order of entries in a log is the
 * usual evidence, because waiters run inside the call that completes their task.
 */
#include "platform/async/Task.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/async/AsyncTestSupport.h"
#include "platform/async/CompletionSource.h"
#include "platform/async/FrameWaits.h"
#include "platform/base/IDisposable.h"
#include "support/FrameHarness.h"

namespace Kestrel {
namespace {

using Testing::FrameHarness;
using Testing::ReportedFailures;

// A subclass shows two things: it still counts as a cancellation, and the stored exception keeps
// its own type when it is thrown again.
class OwnCanceledException : public OperationCanceledException {
public:
    OwnCanceledException() : OperationCanceledException("own cancel") {}
};

Task<int> Immediate(int value) {
    co_return value;
}

Task<int> AfterYield(std::vector<std::string>* log, int value) {
    log->push_back("started");
    co_await Yield();
    log->push_back("resumed");
    co_return value;
}

// The message is taken by value, so it lives in the coroutine frame and is still there after the
// yield. Without the yield the task has already faulted when the call returns.
Task<> Fails(std::string message, bool afterYield) {
    if (afterYield) {
        co_await Yield();
    }
    throw ArgumentException(message);
}

Task<> CancelsItself(bool derived) {
    co_await Yield();
    if (derived) {
        throw OwnCanceledException();
    }
    throw OperationCanceledException();
}

TEST(TaskTest, StartsAtOnceAndRunsUntilItsFirstSuspension) {
    FrameHarness harness;
    std::vector<std::string> log;
    auto task = AfterYield(&log, 7);
    EXPECT_EQ(log, (std::vector<std::string>{"started"}));
    EXPECT_EQ(task.Status(), TaskStatus::Pending);
    // Reading the result of a pending task throws; it does not block until there is one.
    EXPECT_THROW(task.Result(), InvalidOperationException);
    harness.RunFrame();
    EXPECT_EQ(task.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(task.Result(), 7);
}

TEST(TaskTest, AwaitingACompletedTaskDoesNotSuspend) {
    auto body = [](std::vector<std::string>* log) -> Task<int> {
        auto ready = Immediate(2);
        const int a = co_await ready;
        log->push_back("after first");
        auto again = Immediate(3);
        const int b = co_await std::move(again);
        // 2 + 3 + 2 = 7. The last term reads `ready` again after it was awaited, so awaiting a
        // named task must leave its result in place.
        co_return a + b + ready.Result();
    };
    std::vector<std::string> log;
    // No frame loop at all: nothing here may wait for one.
    auto task = body(&log);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), 7);
    EXPECT_EQ(log, (std::vector<std::string>{"after first"}));
}

TEST(TaskTest, OutcomesFollowWhatEscapesTheCoroutine) {
    FrameHarness harness;
    auto faulted = Fails("bad", true);
    auto faultedAtOnce = Fails("bad at once", false);
    auto canceled = CancelsItself(false);
    auto canceledDerived = CancelsItself(true);
    EXPECT_TRUE(faultedAtOnce.IsFaulted());
    harness.RunFrame();
    EXPECT_TRUE(faulted.IsFaulted());
    EXPECT_TRUE(canceled.IsCanceled());
    EXPECT_TRUE(canceledDerived.IsCanceled());
    EXPECT_THROW(faulted.Result(), ArgumentException);
    EXPECT_THROW(canceledDerived.Result(), OwnCanceledException);
    // The text includes the enclosing namespaces, so moving the class elsewhere changes the
    // expected string.
    EXPECT_EQ(Engine::DescribeException(canceledDerived.Exception()),
              "Kestrel::(anonymous namespace)::OwnCanceledException: own cancel");
}

TEST(TaskTest, EmptyHandlesAreRejected) {
    Task<int> empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_THROW(empty.Status(), InvalidOperationException);
    auto body = [](Task<int> task) -> Task<int> {
        const int value = co_await task;
        co_return value;
    };
    // The call itself does not throw. The failed co_await happens inside the coroutine, so its
    // exception is kept in the returned task and shows up in Result().
    auto task = body(empty);
    EXPECT_THROW(task.Result(), InvalidOperationException);
}

// Several waiters of one task: each resumes in the order it began waiting, and runs up to its
// next suspension before the next one resumes.
Task<> Waiter(Task<int> task, std::vector<std::string>* log, std::string name) {
    const int& value = co_await task;
    log->push_back(name + " got " + std::to_string(value));
    co_await Yield();
    log->push_back(name + " after yield");
}

TEST(TaskTest, WaitersOfOneTaskResumeInTheOrderTheyBeganWaiting) {
    FrameHarness harness;
    std::vector<std::string> log;
    auto shared = AfterYield(&log, 5);
    auto a = Waiter(shared, &log, "a");
    auto b = Waiter(shared, &log, "b");
    auto c = Waiter(shared, &log, "c");
    harness.RunFrame();
    // All of this happens in one frame: the shared task resumes, completes, and runs the three
    // waiters one after the other up to their own yield. No "after yield" entry can appear yet,
    // since those yields started at the point being served.
    EXPECT_EQ(log, (std::vector<std::string>{"started", "resumed", "a got 5", "b got 5", "c got 5"}));
    harness.RunFrame();
    EXPECT_TRUE(a.IsCompleted() && b.IsCompleted() && c.IsCompleted());
    EXPECT_EQ(log.back(), "c after yield");
    // Waiting did not take the result away.
    EXPECT_EQ(shared.Result(), 5);
}

TEST(TaskTest, EveryWaiterOfAFailedTaskGetsTheVeryException) {
    FrameHarness harness;
    auto failing = Fails("shared failure", true);
    auto catcher = [](Task<> task, const void** seen) -> Task<> {
        try {
            co_await task;
        } catch (const ArgumentException& e) {
            *seen = &e;
        }
    };
    const void* first = nullptr;
    const void* second = nullptr;
    auto a = catcher(failing, &first);
    auto b = catcher(failing, &second);
    harness.RunFrame();
    ASSERT_NE(first, nullptr);
    // Equal addresses mean that both waiters caught the same exception object and not a copy each.
    // The pointers are compared and not dereferenced.
    EXPECT_EQ(first, second);
}

TEST(TaskTest, AwaitingATemporaryMovesTheResultOut) {
    FrameHarness harness;
    auto make = []() -> Task<std::unique_ptr<int>> {
        co_await Yield();
        co_return std::make_unique<int>(4);
    };
    auto body = [](Task<std::unique_ptr<int>> (*make)()) -> Task<int> {
        // unique_ptr cannot be copied, so this line compiles only if awaiting a temporary task
        // moves the value out.
        auto value = co_await make();
        co_return *value;
    };
    // The plus turns the lambda, which captures nothing, into a plain function pointer, as the
    // parameter of `body` requires.
    auto task = body(+make);
    harness.RunFrame();
    EXPECT_EQ(task.Result(), 4);
}

TEST(CompletionSourceTest, TheFirstCompletionWinsAndWaitersResumeInOrderInsideIt) {
    FrameHarness harness;
    CompletionSource<int> source;
    std::vector<std::string> log;
    auto a = Waiter(source.Task(), &log, "a");
    auto b = Waiter(source.Task(), &log, "b");
    EXPECT_TRUE(source.TrySetResult(3));
    // No frame has been run, so both waiters must have resumed inside TrySetResult.
    EXPECT_EQ(log, (std::vector<std::string>{"a got 3", "b got 3"}));
    EXPECT_FALSE(source.TrySetResult(4));
    EXPECT_FALSE(source.TrySetCanceled());
    EXPECT_FALSE(source.TrySetException(std::make_exception_ptr(ArgumentException("late"))));
    EXPECT_EQ(source.Task().Result(), 3);
    // A waiter that arrives later gets the kept result at once.
    auto late = Waiter(source.Task(), &log, "late");
    EXPECT_EQ(log.back(), "late got 3");
}

TEST(CompletionSourceTest, CancelAndFailKeepWhatTheyWereGiven) {
    CancellationTokenSource cts;
    CompletionSource<> canceled;
    CompletionSource<> failed;
    CompletionSource<> failedWithCancel;
    canceled.TrySetCanceled(cts.Token());
    failed.TrySetException(std::make_exception_ptr(KeyNotFoundException("k")));
    failedWithCancel.TrySetException(std::make_exception_ptr(OwnCanceledException()));

    std::exception_ptr keep;
    const auto* e = Testing::FailureAs<OperationCanceledException>(canceled.Task(), keep);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->Token() == cts.Token());
    EXPECT_EQ(failed.Status(), TaskStatus::Faulted);
    EXPECT_THROW(failed.Task().Result(), KeyNotFoundException);
    // What counts is the type of the exception, not the method used: a cancellation exception
    // passed to TrySetException ends the task as Canceled and not as Faulted.
    EXPECT_EQ(failedWithCancel.Status(), TaskStatus::Canceled);
}

TEST(CompletionSourceTest, ASourceDroppedBeforeCompletingCancelsItsWaiters) {
    std::vector<std::string> log;
    Task<> waiting;
    Task<int> task;
    {
        CompletionSource<int> source;
        // Two handles share one source, and both go at the end of the block. The task handles kept
        // outside do not hold it open, so the task is cancelled there and its waiter resumes.
        auto copy = source;
        task = source.Task();
        auto body = [](Task<int> t, std::vector<std::string>* out) -> Task<> {
            try {
                co_await t;
            } catch (const OperationCanceledException&) {
                out->push_back("canceled");
            }
        };
        waiting = body(task, &log);
    }
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(log, (std::vector<std::string>{"canceled"}));
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());
}

TEST(TaskTest, ReadyMadeTasks) {
    EXPECT_EQ(Task<std::string>::FromResult("x").Result(), "x");
    EXPECT_TRUE(Task<>::CompletedTask().IsCompletedSuccessfully());
    EXPECT_TRUE(Task<int>::FromCanceled().IsCanceled());
    auto failed = Task<>::FromException(std::make_exception_ptr(ArgumentException("a")));
    EXPECT_TRUE(failed.IsFaulted());
    (void)failed.Exception();
}

TEST(TaskTest, SuppressCancellationTurnsOnlyCancellationIntoAResult) {
    FrameHarness harness;
    CompletionSource<int> canceled;
    CompletionSource<int> succeeded;
    CompletionSource<> failed;
    auto body = [](Task<int> a, Task<int> b, Task<> c, std::vector<std::string>* out) -> Task<> {
        // For a task with a value the answer is the value or nothing, so it tests false when
        // cancelled. For a Task<>, as with `third` below, it is a flag that is true when
        // cancelled.
        const auto first = co_await a.SuppressCancellation();
        out->push_back(first ? "value" : "canceled");
        const auto second = co_await b.SuppressCancellation();
        out->push_back(second ? std::to_string(*second) : "canceled");
        const bool third = co_await c.SuppressCancellation();
        out->push_back(third ? "canceled" : "not canceled");
    };
    std::vector<std::string> log;
    auto task = body(canceled.Task(), succeeded.Task(), failed.Task(), &log);
    canceled.TrySetCanceled();
    succeeded.TrySetResult(9);
    failed.TrySetException(std::make_exception_ptr(ArgumentException("still thrown")));
    // There is no third entry: the failure is not a cancellation, so it is thrown at the third
    // co_await and ends the coroutine before it can log.
    EXPECT_EQ(log, (std::vector<std::string>{"canceled", "9"}));
    EXPECT_THROW(task.Result(), ArgumentException);
}

TEST(TaskTest, WithCancellationEndsTheWaitButNotTheTask) {
    FrameHarness harness;
    CompletionSource<int> source;
    CancellationTokenSource cts;
    auto body = [](Task<int> task, CancellationToken token) -> Task<int> {
        const int value = co_await task.WithCancellation(token);
        co_return value;
    };
    auto abandoned = body(source.Task(), cts.Token());
    // An empty token cannot be cancelled, so this waiter stays on the task and receives the 8
    // after the other one has left.
    auto patient = body(source.Task(), {});
    cts.Cancel();
    EXPECT_TRUE(abandoned.IsCanceled());
    EXPECT_FALSE(source.IsCompleted());
    source.TrySetResult(8);
    EXPECT_EQ(patient.Result(), 8);
}

TEST(UnobservedFailureTest, ForgottenFaultsAreReportedOnceAndCancellationsNever) {
    // Declared before the harness and thus destroyed after it, so failures reported while the loop
    // goes down are still collected.
    ReportedFailures reported;
    FrameHarness harness;
    Fails("forgotten later", true).Forget();
    Fails("forgotten at once", false).Forget();
    CancelsItself(false).Forget();
    auto succeeded = Immediate(1);
    succeeded.Forget();
    // The second call is reported first because it had already failed when Forget() was called.
    // The other one fails in the next frame and is reported then.
    EXPECT_EQ(reported.messages, (std::vector<std::string>{"Kestrel::ArgumentException: forgotten at once"}));
    harness.RunFrames(2);
    EXPECT_EQ(reported.messages, (std::vector<std::string>{"Kestrel::ArgumentException: forgotten at once",
                                                           "Kestrel::ArgumentException: forgotten later"}));
}

TEST(UnobservedFailureTest, ADroppedFaultIsReportedUnlessSomeoneObservedIt) {
    ReportedFailures reported;
    FrameHarness harness;
    {
        auto dropped = Fails("nobody looked", true);
        auto awaited = Fails("awaited", true);
        auto read = Fails("read", true);
        auto observer = [](Task<> task) -> Task<> {
            try {
                co_await task;
            } catch (const ArgumentException&) {
            }
        };
        auto watching = observer(awaited);
        harness.RunFrame();
        (void)read.Exception();
        // The handles are still held here, so someone could yet look at the failure. The report
        // comes when the last handle goes, at the closing brace; `awaited` and `read` were
        // observed before that and stay silent.
        EXPECT_TRUE(reported.messages.empty());
    }
    EXPECT_EQ(reported.messages, (std::vector<std::string>{"Kestrel::ArgumentException: nobody looked"}));
}

TEST(UnobservedFailureTest, TheDefaultReportLogsTheFailure) {
    // No ReportedFailures is set up in this test, so the default report is the one that runs.
    Testing::LogCapture log;
    Fails("to the log", false).Forget();
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Kestrel::ArgumentException: to the log"}));
}

// An owner whose coroutines use its members; it cancels them when it dies.
class Owner {
public:
    explicit Owner(std::vector<std::string>* log) : log_(log) {}
    ~Owner() {
        // Cancel() resumes the waiting coroutines before it returns, and they unwind while log_
        // and ticks_ still exist. Leaving it to the members' own destruction would be too late, as
        // ticks_ is destroyed before source_.
        source_.Cancel();
        log_->push_back("owner gone");
    }

    // Nobody keeps the task, so the token is the one means of ending the loop. Each call starts
    // another independent coroutine on the same counter.
    void Start() { RunAsync(source_.Token()).Forget(); }
    int Ticks() const { return ticks_; }

private:
    Task<> RunAsync(CancellationToken token) {
        // The loop has no other exit than the exception from NextFrame, so this entry is written
        // while the coroutine unwinds and reads members of the owner through `this`.
        ScopeGuard guard([this] { log_->push_back("unwound with " + std::to_string(ticks_) + " ticks"); });
        while (true) {
            co_await NextFrame(token);
            ++ticks_;
        }
    }

    std::vector<std::string>* log_;
    CancellationTokenSource source_;
    int ticks_ = 0;
};

TEST(DestroyedOwnerTest, AnOwnerThatCancelsInItsDestructorEndsItsCoroutinesWhileItIsWhole) {
    ReportedFailures reported;
    FrameHarness harness;
    std::vector<std::string> log;
    {
        auto owner = std::make_unique<Owner>(&log);
        owner->Start();
        owner->Start();
        harness.RunFrames(3);
        // Two coroutines times three frames. The first NextFrame was started before frame 1 and so
        // already ends in it.
        EXPECT_EQ(owner->Ticks(), 6);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"unwound with 6 ticks", "unwound with 6 ticks", "owner gone"}));
    // Runs on after the owner is gone: an entry left in the loop that still resumed a coroutine
    // would touch a destroyed object here.
    harness.RunFrames(3);
    EXPECT_TRUE(reported.messages.empty());
    EXPECT_EQ(Detail::FrameWaitNodesInUse(), 0u);
}

}  // namespace
}  // namespace Kestrel
