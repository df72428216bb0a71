/*
 * Checks that an event calls its handlers in the order added and stays consistent when they change
 * it, re-enter it or throw, and that disposal actions run once or on scope exit. Handlers record
 * their calls in locals captured by reference, which the tests compare after each raise.
 */
#include "platform/base/Event.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/IDisposable.h"

namespace Kestrel {
namespace {

TEST(EventTest, HandlersRunInOrderAddedAndRemoveStopsThem) {
    Event<int> event;
    std::vector<std::string> calls;
    event.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
    const auto b = event.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
    event.Add([&](int v) { calls.push_back("c" + std::to_string(v)); });
    event.Raise(1);
    EXPECT_TRUE(event.Remove(b));
    // A subscription is spent after its first removal, so a repeat reports false and leaves the
    // other handlers alone.
    EXPECT_FALSE(event.Remove(b));
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
    EXPECT_EQ(event.Count(), 2u);
}

TEST(EventTest, ChangesDuringRaiseAreSafe) {
    Event<> event;
    std::vector<std::string> calls;
    EventSubscription second;
    // Both subscriptions are declared before the handler that captures them by reference, since
    // they get their values only once Add returns.
    EventSubscription self;
    self = event.Add([&] {
        calls.push_back("first");
        event.Remove(self);    // removes itself while running
        event.Remove(second);  // removes a later handler: it must not run in this raise
        event.Add([&] { calls.push_back("added"); });
    });
    second = event.Add([&] { calls.push_back("second"); });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    // The handler added during the first raise was held back until this one, where it is the only
    // one left.
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(EventTest, NestedRaiseAndThrowingHandlerLeaveTheEventUsable) {
    Event<int> event;
    int total = 0;
    event.Add([&](int depth) {
        total += 1;
        if (depth > 0) {
            event.Raise(depth - 1);
        }
    });
    // Raises with depths 2, 1 and 0 nest inside each other, giving three calls.
    event.Raise(2);
    EXPECT_EQ(total, 3);

    Event<> failing;
    int after = 0;
    const auto bad = failing.Add([] { throw std::runtime_error("boom"); });
    failing.Add([&] { ++after; });
    EXPECT_THROW(failing.Raise(), std::runtime_error);
    failing.Remove(bad);
    failing.Raise();
    // A count of 1 shows that the exception ended the first raise before this handler was reached.
    EXPECT_EQ(after, 1);
}

TEST(DisposableTest, ActionRunsOnceAndGuardsRunOnScopeExit) {
    int disposed = 0;
    auto hold = MakeDisposable([&] { ++disposed; });
    hold->Dispose();
    hold->Dispose();
    EXPECT_EQ(disposed, 1);

    int guarded = 0;
    try {
        ScopeGuard guard([&] { ++guarded; });
        DisposeGuard dispose(MakeDisposable([&] { ++guarded; }));
        throw std::runtime_error("leave");
    } catch (const std::runtime_error&) {
    }
    // Both guards fire while the exception unwinds the try block, before the catch is entered.
    EXPECT_EQ(guarded, 2);
}

}  // namespace
}  // namespace Kestrel
