/*
 * Pins down the lifetime rules of two helpers: a holder whose cancellation source can be replaced,
 * and a set of disposables released together. The holder tests take tokens out before cancelling,
 * because an emptied holder throws when asked for one, while tokens already handed out keep
 * reporting their state. The composite tests record each Dispose call in a shared log, so both the
 * order and the number of releases can be compared.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CompositeDisposable.h"
#include "core/DisposableExtensions.h"
#include "core/ReloadableCancellationTokenSource.h"
#include "platform/base/Exceptions.h"

namespace Kestrel {
namespace {

TEST(ReloadableCancellationTokenSourceTest, CancelCancelsOnceAndLeavesItEmpty) {
    ReloadableCancellationTokenSource holder;
    ASSERT_TRUE(holder.IsValid());
    auto token = holder.Token();
    int callbacks = 0;
    auto registration = token.Register([&] { ++callbacks; });
    holder.Cancel();
    // The second call finds the holder already empty and does nothing, so the callback count stays
    // at 1.
    holder.Cancel();
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_FALSE(holder.IsValid());
    EXPECT_THROW((void)holder.Token(), NullReferenceException);
}

TEST(ReloadableCancellationTokenSourceTest, ReloadGivesAFreshTokenEvenFromAnEmptyHolder) {
    auto holder = ReloadableCancellationTokenSource::CreateCancelled();
    EXPECT_FALSE(holder.IsValid());
    EXPECT_FALSE(ReloadableCancellationTokenSource(false).IsValid());
    // With no source to cancel, this only creates a new one.
    holder.CancelAndReload();
    ASSERT_TRUE(holder.IsValid());
    auto first = holder.Token();
    EXPECT_FALSE(first.IsCancellationRequested());
    // The earlier token stays tied to the replaced source, so it becomes cancelled while the
    // holder's new token does not.
    holder.CancelAndReload();
    EXPECT_TRUE(first.IsCancellationRequested());
    EXPECT_FALSE(holder.Token().IsCancellationRequested());
}

// Covers linking through the constructor, one token, two tokens and a list. Only the stage is
// cancelled, so the holder linked to the session alone must stay live.
TEST(ReloadableCancellationTokenSourceTest, LinkedHoldersFollowTheirOuterTokens) {
    CancellationTokenSource stage;
    CancellationTokenSource session;
    CancellationTokenSource extra;
    ReloadableCancellationTokenSource byStage(stage.Token());
    ReloadableCancellationTokenSource byEither;
    byEither.CancelAndReload(stage.Token(), session.Token());
    ReloadableCancellationTokenSource bySession;
    bySession.CancelAndReload(session.Token());
    ReloadableCancellationTokenSource byAny;
    // The stage token comes last, which shows that linking reaches beyond the first entry.
    const std::vector<CancellationToken> tokens = {extra.Token(), session.Token(), stage.Token()};
    byAny.CancelAndReload(tokens);

    stage.Cancel();
    // Cancellation from outside does not empty the holder: Token() still works here, unlike after
    // the holder's own Cancel().
    EXPECT_TRUE(byStage.Token().IsCancellationRequested());
    EXPECT_TRUE(byEither.Token().IsCancellationRequested());
    EXPECT_TRUE(byAny.Token().IsCancellationRequested());
    EXPECT_FALSE(bySession.Token().IsCancellationRequested());
    // Cancelling a holder leaves the outer tokens alone.
    bySession.Cancel();
    EXPECT_FALSE(session.IsCancellationRequested());
}

// Callbacks run inside Cancel() while the holder still has the cancelled source. This callback
// then installs a new one, so when control returns to the outer Cancel() it must not clear a
// source that it did not cancel.
TEST(ReloadableCancellationTokenSourceTest, CallbacksSeeTheCancelledTokenAndMayReload) {
    ReloadableCancellationTokenSource holder;
    bool sawCancelled = false;
    auto registration = holder.Token().Register([&] {
        sawCancelled = holder.IsValid() && holder.Token().IsCancellationRequested();
        holder.CancelAndReload();
    });
    holder.Cancel();
    EXPECT_TRUE(sawCancelled);
    // The job restarted during the cancel keeps its new source.
    ASSERT_TRUE(holder.IsValid());
    EXPECT_FALSE(holder.Token().IsCancellationRequested());
}

TEST(ReloadableCancellationTokenSourceTest, DisposingOrDestroyingCancels) {
    CancellationToken disposed;
    CancellationToken destroyed;
    {
        // Only the first holder is disposed by hand; the second is cancelled by leaving the scope.
        // The tokens are declared outside the block so they can be read after both holders are
        // gone.
        ReloadableCancellationTokenSource a;
        ReloadableCancellationTokenSource b;
        disposed = a.Token();
        destroyed = b.Token();
        a.Dispose();
        EXPECT_TRUE(disposed.IsCancellationRequested());
        EXPECT_FALSE(destroyed.IsCancellationRequested());
    }
    EXPECT_TRUE(destroyed.IsCancellationRequested());
}

// Writes its name to the log before it may throw, so a failed attempt is recorded too. The log is
// borrowed and must outlive the object.
class CountingDisposable final : public IDisposable {
public:
    explicit CountingDisposable(std::vector<std::string>* log, std::string name, bool fails = false)
        : fails(fails), log_(log), name_(std::move(name)) {}
    void Dispose() override {
        log_->push_back(name_);
        if (fails) {
            throw std::runtime_error("dispose failed");
        }
    }
    // Public so that a test can let a failing object succeed on a later attempt.
    bool fails;

private:
    std::vector<std::string>* log_;
    std::string name_;
};

TEST(CompositeDisposableTest, OneDisposeReleasesEveryHoldOnce) {
    std::vector<std::string> log;
    auto a = std::make_shared<CountingDisposable>(&log, "a");
    auto b = std::make_shared<CountingDisposable>(&log, "b");
    auto removed = std::make_shared<CountingDisposable>(&log, "removed");
    CompositeDisposable composite;
    composite.Add(a);
    composite.Add(removed);
    composite.Add(b);
    // Adding the same object again has no effect, and neither does adding null: five adds and one
    // removal leave a and b, released in the order they were added.
    composite.Add(a);
    composite.Add(nullptr);
    composite.Remove(removed);
    composite.Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    // A successful Dispose empties the set, so repeating it logs nothing.
    composite.Dispose();
    EXPECT_EQ(log.size(), 2u);

    // It stays usable.
    composite.Add(b);
    composite.Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b"}));
}

// The first pass logs a and failing, then throws before reaching c. Nothing is dropped from the
// set, so the second pass starts from the beginning and a is disposed again. Members therefore
// have to tolerate repeated Dispose calls.
TEST(CompositeDisposableTest, AFailingHoldStopsTheDisposeAndKeepsTheSet) {
    std::vector<std::string> log;
    auto a = std::make_shared<CountingDisposable>(&log, "a");
    auto failing = std::make_shared<CountingDisposable>(&log, "failing", true);
    auto c = std::make_shared<CountingDisposable>(&log, "c");
    CompositeDisposable composite;
    composite.Add(a);
    composite.Add(failing);
    composite.Add(c);
    EXPECT_THROW(composite.Dispose(), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "failing"}));
    failing->fails = false;
    composite.Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "failing", "a", "failing", "c"}));
}

// Both overloads, by reference and by shared pointer, hand back the composite instead of the added
// item. That is why disposing the second result releases "hud" as well as "input".
TEST(CompositeDisposableTest, AddToReturnsTheCompositeSoHoldsChain) {
    std::vector<std::string> log;
    auto composite = std::make_shared<CompositeDisposable>();
    auto& same = DisposableExtensions::AddTo(std::make_shared<CountingDisposable>(&log, "hud"), *composite);
    EXPECT_EQ(&same, composite.get());
    std::shared_ptr<IDisposable> hold =
        DisposableExtensions::AddTo(std::make_shared<CountingDisposable>(&log, "input"), composite);
    hold->Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"hud", "input"}));
}

}  // namespace
}  // namespace Kestrel
