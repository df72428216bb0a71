/*
 * Pins down how cancellation reaches its callbacks: inside the Cancel call, in the order of
 * registration and only once. Further tests cover callbacks that throw or destroy the objects
 * involved, tokens that outlive their source, and linked sources, which follow their parents but
 * never cancel them. Most of them write to a log from the callbacks and compare its order, which
 * also shows what ran too early or not at all.
 */
#include "platform/async/CancellationToken.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/async/AsyncTestSupport.h"
#include "platform/async/OperationCanceledException.h"

namespace Kestrel {
namespace {

TEST(CancellationTokenTest, CallbacksRunInsideCancelInRegistrationOrderOnce) {
    CancellationTokenSource source;
    std::vector<std::string> log;
    auto first = source.Token().Register([&] { log.push_back("first"); });
    auto removed = source.Token().Register([&] { log.push_back("removed"); });
    auto second = source.Token().Register([&] { log.push_back("second"); });
    removed.Dispose();
    source.Cancel();
    // Coming after both callbacks in the log, this entry proves that Cancel ran them before it
    // returned. The second Cancel adds nothing.
    log.push_back("after cancel");
    source.Cancel();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "after cancel"}));
    EXPECT_TRUE(source.Token().IsCancellationRequested());

    // On a token that is already cancelled, Register runs the callback itself, with no further
    // Cancel.
    auto late = source.Token().Register([&] { log.push_back("late"); });
    EXPECT_EQ(log.back(), "late");
}

TEST(CancellationTokenTest, ACallbackMayDisposeRegistrationsAndDropTheSource) {
    auto source = std::make_unique<CancellationTokenSource>();
    std::vector<std::string> log;
    std::optional<CancellationTokenRegistration> self;
    CancellationTokenRegistration next;
    // The callback drops its own registration, removes the next one and destroys the source whose
    // Cancel is still running. It then uses its captures once more, so the callable and the shared
    // state must outlive all three steps.
    self = source->Token().Register([&] {
        self.reset();
        next.Dispose();
        source.reset();
        log.push_back("ran");
    });
    next = source->Token().Register([&] { log.push_back("next"); });
    // This copy lets the test ask about the state after the source is gone.
    auto token = source->Token();
    source->Cancel();
    EXPECT_EQ(log, (std::vector<std::string>{"ran"}));
    EXPECT_TRUE(token.IsCancellationRequested());
}

TEST(CancellationTokenTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    Testing::LogCapture log;
    CancellationTokenSource source;
    int ran = 0;
    // Registered first, so that the other callback has to run after the exception. Cancel itself
    // must not throw it on.
    auto failing = source.Token().Register([] { throw ArgumentException("callback failed"); });
    auto other = source.Token().Register([&] { ++ran; });
    source.Cancel();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Kestrel::ArgumentException: callback failed"}));
}

TEST(CancellationTokenTest, TheDefaultTokenIsNeverCancelled) {
    CancellationToken none;
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_FALSE(none.IsCancellationRequested());
    EXPECT_NO_THROW(none.ThrowIfCancellationRequested());
    // Registering on the default token is allowed, but the callback must never run.
    auto registration = none.Register([] { FAIL(); });
    EXPECT_TRUE(none == CancellationToken::None());
}

TEST(CancellationTokenTest, ThrowIfCancellationRequestedCarriesTheToken) {
    CancellationTokenSource source;
    source.Cancel();
    try {
        source.Token().ThrowIfCancellationRequested();
        FAIL();
    } catch (const OperationCanceledException& e) {
        // Tokens compare by their source, so a fresh copy equals the one in the exception.
        EXPECT_TRUE(e.Token() == source.Token());
        EXPECT_STREQ(e.what(), "The operation was canceled.");
    }
}

TEST(CancellationTokenTest, DisposeDoesNotCancelAndADisposedSourceIgnoresCancel) {
    CancellationTokenSource source;
    auto token = source.Token();
    bool ran = false;
    auto registration = token.Register([&] { ran = true; });
    source.Dispose();
    // Dispose came first, so this Cancel neither runs the callback nor marks the token.
    source.Cancel();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(token.IsCancellationRequested());
    EXPECT_TRUE(source.IsDisposed());
}

TEST(CancellationTokenTest, TokensOutliveTheirSource) {
    CancellationToken token;
    {
        CancellationTokenSource source;
        token = source.Token();
        source.Cancel();
    }
    EXPECT_TRUE(token.IsCancellationRequested());
}

// Linked sources over 1, 2 or N parents.
struct LinkCase {
    std::size_t parents;
    std::size_t cancelled;  // the parent that cancels
};

// The index of the parent to cancel must be below the number of parents.
class LinkedSourceTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkedSourceTest, AnyParentCancelsTheChildButNotTheOtherWay) {
    const auto [count, which] = GetParam();
    std::vector<CancellationTokenSource> parents(count);
    std::vector<CancellationToken> tokens;
    for (const auto& parent : parents) {
        tokens.push_back(parent.Token());
    }
    // An empty token among the parents must be harmless. The list form always gets it; the forms
    // for one and two tokens leave it out.
    tokens.push_back(CancellationToken::None());
    auto linked = count == 1   ? CancellationTokenSource::CreateLinkedTokenSource(tokens[0])
                  : count == 2 ? CancellationTokenSource::CreateLinkedTokenSource(tokens[0], tokens[1])
                               : CancellationTokenSource::CreateLinkedTokenSource(tokens);
    std::vector<std::string> log;
    auto parentFirst = parents[which].Token().Register([&] { log.push_back("parent 1"); });
    // Registered after "parent 1" but expected before it: the link to the parent was made when
    // linked was created, ahead of both parent callbacks, and the child's callbacks run at the
    // link's place.
    auto child = linked.Token().Register([&] { log.push_back("child"); });
    auto parentSecond = parents[which].Token().Register([&] { log.push_back("parent 2"); });

    // The child's own cancel leaves the parents alone.
    auto own = CancellationTokenSource::CreateLinkedTokenSource(tokens);
    own.Cancel();
    for (const auto& parent : parents) {
        EXPECT_FALSE(parent.IsCancellationRequested());
    }

    parents[which].Cancel();
    EXPECT_TRUE(linked.IsCancellationRequested());
    // The child's callbacks run where it was linked among the parent's.
    EXPECT_EQ(log, (std::vector<std::string>{"child", "parent 1", "parent 2"}));
}

// One case for each way of creating a linked source; the last cancels a parent in the middle of
// the list.
INSTANTIATE_TEST_SUITE_P(Parents, LinkedSourceTest,
                         ::testing::Values(LinkCase{1, 0}, LinkCase{2, 1}, LinkCase{5, 3}));

TEST(LinkedSourceTest, LinkingToACancelledTokenCancelsAtOnce) {
    CancellationTokenSource cancelled;
    cancelled.Cancel();
    CancellationTokenSource live;
    // The cancelled token comes second, so the first one being live must not end the check.
    auto linked = CancellationTokenSource::CreateLinkedTokenSource(live.Token(), cancelled.Token());
    EXPECT_TRUE(linked.IsCancellationRequested());
}

TEST(LinkedSourceTest, ADisposedLinkedSourceNoLongerFollowsItsParents) {
    CancellationTokenSource parent;
    auto linked = CancellationTokenSource::CreateLinkedTokenSource(parent.Token());
    auto token = linked.Token();
    // Disposing cuts the link, so the child's token stays as it was when the parent cancels.
    linked.Dispose();
    parent.Cancel();
    EXPECT_FALSE(token.IsCancellationRequested());

    // Chains follow through: grandparent -> parent -> child.
    CancellationTokenSource root;
    auto middle = CancellationTokenSource::CreateLinkedTokenSource(root.Token());
    auto leaf = CancellationTokenSource::CreateLinkedTokenSource(middle.Token());
    root.Cancel();
    EXPECT_TRUE(leaf.IsCancellationRequested());
}

}  // namespace
}  // namespace Kestrel
