#pragma once

#include <chrono>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/engine/FrameLoop.h"

namespace Kestrel {

// Waits on the frame loop. Each is an awaitable made by a call (Yield, NextFrame, EndOfFrame,
// Delay, WaitUntil, WaitWhile) on the current FrameLoop of the thread (InvalidOperationException
// when there is none) and awaited once, at once:
//     co_await Delay(500, token);
//     const bool canceled = co_await NextFrame(token).SuppressCancellation();
//
// Where they resume. A wait queues on its frame point (FrameLoop.h gives the order of a frame)
// and is looked at each time that point is served. Queued while the point is being served, it
// is first looked at the next time (the next frame, or the next fixed step for FixedUpdate);
// queued earlier in a frame, it is looked at in that same frame. Waits looked at in one service
// are taken in the order they were queued. A delay is not looked at before it is due (it waits in
// the loop's timer heap); when due, it resumes in the place it would have had had it been looked
// at every time, and a delay started by a wait resumed at its own point takes that wait's place.
// - Yield(point): resumes at the next service of `point`, in this frame when it is still ahead.
// - NextFrame(point): resumes at the first service of `point` in a later frame than the call's.
// - EndOfFrame(): Yield(LastPostLateUpdate), the last point of the frame.
// - Delay(ms, type, token, point): resumes at the first service of `point` at which `ms` of the
//   given time has passed since the call; delays of 0 resume like Yield. Scaled time (DeltaTime)
//   follows the time scale and stops at scale 0; at FixedUpdate it is fixed-step time. Unscaled
//   time ignores the time scale; Realtime is the real time since start-up, which also runs while
//   the application is in the background. Frame deltas are floats: a delay counts as reached
//   within a millionth of its length, so that sixty 1/60 s frames make one second.
// - WaitUntil(predicate) / WaitWhile(predicate): the predicate is first called at the next service
//   of the point (Update by default), then once per service, until it answers true (false); a
//   predicate that throws ends the wait with that failure.
//
// Cancellation. Every wait takes a token. A token that is already cancelled ends the wait at once,
// without suspending; cancelling it later resumes the waiting coroutine synchronously, inside
// Cancel(). Either way the wait throws OperationCanceledException with that token, or with
// SuppressCancellation() answers true (false when it ended normally).
//
// The loop going away. When its FrameLoop is destroyed, a wait still queued ends as cancelled
// (an OperationCanceledException without a token), while the loop still exists and is still the
// current one; waits that the unwinding coroutines start on it end the same way. No coroutine is
// left suspended on a loop that is gone.
//
// Main thread only: the loop and the waits are not guarded against other threads.
//
// Waiting allocates nothing: the wait lives in the awaiting coroutine's frame and is queued on the
// loop itself; delays wait in the loop's timer heaps, so pending delays cost nothing per frame
// until they are due. ToTask(wait) turns a wait into a task, for WhenAll and WhenAny.

using Engine::FramePoint;

enum class DelayType : std::uint8_t {
    DeltaTime,          // scaled game time
    UnscaledDeltaTime,  // frame time without the time scale
    Realtime,           // real time since start-up
};

namespace Detail {

// The base of every frame-loop wait. It is its own node on the loop's queue and carries its node
// on the token's list, so waiting allocates nothing.
class FrameWait : private Engine::FrameNode {
public:
    FrameWait(const FrameWait&) = delete;
    FrameWait& operator=(const FrameWait&) = delete;
    FrameWait& operator=(FrameWait&&) = delete;

    bool await_ready() noexcept {
        if (token_.IsCancellationRequested()) {
            state_ = State::Canceled;
            return true;
        }
        return false;
    }
    void await_suspend(std::coroutine_handle<> continuation) {
        continuation_ = continuation;
        if (timer_ != nullptr) {
            Schedule();
        } else {
            loop_->Enqueue(point_, *this);
        }
        queued_ = true;
        ++queuedWaits_;
        state_ = State::Waiting;
        // Not cancelled (await_ready said so): joins unless the token can never be cancelled.
        token_.RegisterUncancelled(cancelNode_);
    }
    void await_resume() const {
        if (state_ != State::Done) {
            ThrowEnding();
        }
    }
    // True when the wait was cancelled; rethrows any other failure.
    bool ResumeSuppressingCancellation() const;

protected:
    // Called at each service of the point while waiting; true ends the wait. None: the first
    // service ends it.
    using PollFunction = bool (*)(FrameWait& wait);

    // The token is copied straight into the wait: taken by value it would be copied and moved.
    FrameWait(const CancellationToken& token, FramePoint point, PollFunction poll = nullptr)
        : loop_(&Engine::FrameLoop::Current()), token_(token), poll_(poll), point_(point) {
        Bind();
    }
    // Only before it is awaited.
    FrameWait(FrameWait&& other) noexcept
        : loop_(other.loop_),
          token_(std::move(other.token_)),
          poll_(other.poll_),
          point_(other.point_),
          state_(other.state_),
          clock_(other.clock_) {
        Bind();
        invoke = other.invoke;
    }
    ~FrameWait() {
        // Only a frame destroyed while suspended gets here waiting.
        if (queued_ || cancelNode_.IsLinked()) [[unlikely]] {
            Leave();
        }
    }

    Engine::FrameLoop& Loop() const noexcept { return *loop_; }
    FramePoint Point() const noexcept { return point_; }
    Engine::FrameClock Clock() const noexcept { return clock_; }
    // A poll that neither throws nor cancels anything.
    void SetSimplePoll() noexcept { invoke = &OnPolledSimply; }
    // The first service ends the wait after all, unpolled.
    void SkipPoll() noexcept { invoke = &OnReached; }
    // Makes this a timed wait: it ends at the first service of its point at which `clock` has
    // reached `timer.due`. The timer lives in the derived wait and moves with it.
    void SetTimer(Engine::FrameTimer* timer, Engine::FrameClock clock) noexcept {
        timer_ = timer;
        clock_ = clock;
    }

private:
    enum class State : std::uint8_t { Idle, Waiting, Done, Canceled, LoopDestroyed, Failed };

    void Bind() noexcept {
        invoke = poll_ == nullptr ? &OnReached : &OnServed;
        cancelNode_.invoke = &OnCanceled;
        cancelNode_.context = this;
    }
    static void OnServed(Engine::FrameNode& node, bool loopDestroyed);
    static void OnDue(void* context);
    static void OnLoopDestroyed(void* context);
    static void OnCanceled(CancellationCallbackNode& node) noexcept;
    void Schedule();
    void Leave() noexcept;
    // Not noexcept, so that the resumption is a plain jump (a resumed coroutine does not throw).
    static void OnReached(Engine::FrameNode& node, bool loopDestroyed) {
        // The common case kept short: no poll, and the resumption is the last thing done.
        auto& wait = static_cast<FrameWait&>(node);
        wait.queued_ = false;
        --queuedWaits_;
        if (loopDestroyed) [[unlikely]] {
            wait.End(State::LoopDestroyed);
            return;
        }
        wait.state_ = State::Done;
        wait.cancelNode_.Unlink();
        wait.continuation_.resume();
    }
    static void OnPolledSimply(Engine::FrameNode& node, bool loopDestroyed);
    void Withdraw() noexcept;
    void End(State state) noexcept;
    void ThrowEnding() const;

    Engine::FrameLoop* loop_;
    CancellationToken token_;
    PollFunction poll_;
    std::coroutine_handle<> continuation_;
    // Where it is queued; null for the waits that queue on the point (not timed).
    Engine::FrameTimer* timer_ = nullptr;
    FramePoint point_;
    State state_ = State::Idle;
    Engine::FrameClock clock_ = Engine::FrameClock::Scaled;
    // On the loop: in its queue or (timed) its heap.
    bool queued_ = false;
    CancellationCallbackNode cancelNode_;
    // Set while a poll runs: a poll that ends its own wait (by cancelling its token) says so
    // here, since the wait may be gone when the poll returns.
    bool* endedDuringPoll_ = nullptr;
    // A failed poll's exception, from the moment it ends its wait to the wait's resumption, which
    // follows at once and takes it: so no wait carries room for one.
    static inline std::exception_ptr failure_;

    friend std::size_t FrameWaitNodesInUse() noexcept;
    // Main thread only, as the loop is.
    static inline std::size_t queuedWaits_ = 0;
};

// How many waits are queued on a loop: for tests.
std::size_t FrameWaitNodesInUse() noexcept;

// A wait awaited with SuppressCancellation(): answers whether it was cancelled.
template <class Wait>
class SuppressedWait {
public:
    explicit SuppressedWait(Wait&& wait) noexcept : wait_(std::move(wait)) {}

    bool await_ready() noexcept { return wait_.await_ready(); }
    void await_suspend(std::coroutine_handle<> continuation) { wait_.await_suspend(continuation); }
    bool await_resume() const { return wait_.ResumeSuppressingCancellation(); }

private:
    Wait wait_;
};

template <class Derived>
class FrameWaitOf : public FrameWait {
public:
    SuppressedWait<Derived> SuppressCancellation() && {
        return SuppressedWait<Derived>(std::move(static_cast<Derived&>(*this)));
    }

protected:
    using FrameWait::FrameWait;
};

}  // namespace Detail

class YieldAwaitable final : public Detail::FrameWaitOf<YieldAwaitable> {
public:
    YieldAwaitable(FramePoint point, const CancellationToken& token) : FrameWaitOf(token, point) {}
    YieldAwaitable(YieldAwaitable&&) noexcept = default;
};

class NextFrameAwaitable final : public Detail::FrameWaitOf<NextFrameAwaitable> {
public:
    NextFrameAwaitable(FramePoint point, const CancellationToken& token)
        : FrameWaitOf(token, point, &Poll), startFrame_(Loop().Time().FrameCount()) {}
    NextFrameAwaitable(NextFrameAwaitable&&) noexcept = default;

    void await_suspend(std::coroutine_handle<> continuation) {
        // Queued while its own point is served (the fixed step aside, which may come again in
        // this frame), it is next looked at in a later frame: nothing to poll.
        if (Point() != FramePoint::FixedUpdate && Loop().IsServing(Point())) {
            SkipPoll();
        } else {
            SetSimplePoll();
        }
        FrameWait::await_suspend(continuation);
    }

private:
    static bool Poll(FrameWait& wait) {
        auto& self = static_cast<NextFrameAwaitable&>(wait);
        return self.Loop().Time().FrameCount() != self.startFrame_;
    }
    std::int64_t startFrame_;
};

class DelayAwaitable final : public Detail::FrameWaitOf<DelayAwaitable> {
public:
    DelayAwaitable(double seconds, DelayType type, FramePoint point, const CancellationToken& token);
    DelayAwaitable(DelayAwaitable&& other) noexcept;

private:
    Engine::FrameTimer timer_;
};

template <class Predicate, bool Until>
class PredicateAwaitable final : public Detail::FrameWaitOf<PredicateAwaitable<Predicate, Until>> {
public:
    PredicateAwaitable(Predicate predicate, FramePoint point, const CancellationToken& token)
        : Detail::FrameWaitOf<PredicateAwaitable>(token, point, &Poll),
          predicate_(std::move(predicate)) {}
    PredicateAwaitable(PredicateAwaitable&&) noexcept = default;

private:
    static bool Poll(Detail::FrameWait& wait) {
        return static_cast<bool>(static_cast<PredicateAwaitable&>(wait).predicate_()) == Until;
    }
    Predicate predicate_;
};

inline YieldAwaitable Yield(FramePoint point = FramePoint::Update, const CancellationToken& token = {}) {
    return YieldAwaitable(point, token);
}
inline YieldAwaitable Yield(const CancellationToken& token) {
    return YieldAwaitable(FramePoint::Update, token);
}

inline NextFrameAwaitable NextFrame(FramePoint point = FramePoint::Update, const CancellationToken& token = {}) {
    return NextFrameAwaitable(point, token);
}
inline NextFrameAwaitable NextFrame(const CancellationToken& token) {
    return NextFrameAwaitable(FramePoint::Update, token);
}

inline YieldAwaitable EndOfFrame(const CancellationToken& token = {}) {
    return YieldAwaitable(FramePoint::LastPostLateUpdate, token);
}

inline DelayAwaitable Delay(int milliseconds, DelayType type, const CancellationToken& token = {},
                            FramePoint point = FramePoint::Update) {
    return DelayAwaitable(milliseconds / 1000.0, type, point, token);
}
inline DelayAwaitable Delay(int milliseconds, const CancellationToken& token = {}) {
    return Delay(milliseconds, DelayType::DeltaTime, token);
}
template <class Rep, class Period>
DelayAwaitable Delay(std::chrono::duration<Rep, Period> duration, DelayType type = DelayType::DeltaTime,
                     const CancellationToken& token = {}, FramePoint point = FramePoint::Update) {
    return DelayAwaitable(std::chrono::duration<double>(duration).count(), type, point, token);
}

template <class Predicate>
PredicateAwaitable<std::decay_t<Predicate>, true> WaitUntil(Predicate&& predicate,
                                                            const CancellationToken& token = {},
                                                            FramePoint point = FramePoint::Update) {
    return {std::forward<Predicate>(predicate), point, token};
}
template <class Predicate>
PredicateAwaitable<std::decay_t<Predicate>, false> WaitWhile(Predicate&& predicate,
                                                             const CancellationToken& token = {},
                                                             FramePoint point = FramePoint::Update) {
    return {std::forward<Predicate>(predicate), point, token};
}

// A task that awaits `awaitable` (a wait, or a wait with SuppressCancellation()).
template <class Awaitable, class Result = decltype(std::declval<Awaitable&>().await_resume())>
Task<std::remove_cvref_t<Result>> ToTask(Awaitable awaitable) {
    if constexpr (std::is_void_v<Result>) {
        co_await awaitable;
    } else {
        std::remove_cvref_t<Result> result = co_await awaitable;
        co_return result;
    }
}

}  // namespace Kestrel
