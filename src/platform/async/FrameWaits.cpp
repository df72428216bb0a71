/*
 * Carries a frame-loop wait from its queueing to its single ending. A wait ends when its point is
 * served, its timer falls due, its token is cancelled, its poll throws or the loop is destroyed.
 * Each path takes the wait off the queued count before the coroutine resumes, inside the call that
 * ended it. On resumption the recorded state decides between a plain return, an answer and an
 * exception.
 */
#include "platform/async/FrameWaits.h"

#include <algorithm>

#include "platform/async/OperationCanceledException.h"

namespace Kestrel {

namespace Detail {

namespace {

// Scaled by the delay's length, but by no less than one second: a 60 s delay falls due 0.00006 s
// early, a 0.5 s delay 0.000001 s early.
constexpr double RelativeTolerance = 1e-6;

}  // namespace

std::size_t FrameWaitNodesInUse() noexcept {
    return FrameWait::queuedWaits_;
}

void FrameWait::Leave() noexcept {
    if (queued_) {
        Withdraw();
    }
    cancelNode_.Unlink();
}

void FrameWait::Schedule() {
    // Bound here and not at construction, because a wait may still move until it is awaited and
    // the callback holds its address.
    timer_->callback = Engine::FrameCallback{&OnDue, this, &OnLoopDestroyed};
    loop_->Schedule(point_, clock_, *timer_);
}

// Call only while queued_ is set: a second call would count the same wait off twice.
void FrameWait::Withdraw() noexcept {
    queued_ = false;
    --queuedWaits_;
    if (timer_ != nullptr) {
        loop_->Unschedule(*timer_);
    } else {
        Engine::FrameLoop::Dequeue(*this);
    }
}

void FrameWait::ThrowEnding() const {
    switch (state_) {
        case State::Canceled:
            throw OperationCanceledException(token_);
        case State::LoopDestroyed:
            throw OperationCanceledException("The frame loop was destroyed before the wait ended.");
        case State::Failed:
            // Emptied before the throw, because failure_ is shared by all waits and would
            // otherwise keep the exception alive.
            std::rethrow_exception(std::exchange(failure_, nullptr));
        default:
            return;
    }
}

bool FrameWait::ResumeSuppressingCancellation() const {
    switch (state_) {
        case State::Canceled:
        case State::LoopDestroyed:
            return true;
        case State::Failed:
            std::rethrow_exception(std::exchange(failure_, nullptr));
        default:
            return false;
    }
}

// Serves polls that may throw or cancel their own token. The wait counts as unqueued during the
// poll, so OnCanceled does not withdraw a node that is on no queue.
void FrameWait::OnServed(Engine::FrameNode& node, bool loopDestroyed) {
    auto* wait = &static_cast<FrameWait&>(node);
    if (loopDestroyed) {
        OnLoopDestroyed(wait);
        return;
    }
    // Taken off the queue by the service.
    wait->queued_ = false;
    --queuedWaits_;
    if (wait->poll_ != nullptr) {
        bool ended = false;
        wait->endedDuringPoll_ = &ended;
        bool done = false;
        try {
            done = wait->poll_(*wait);
        } catch (...) {
            // The wait already ended as cancelled, so the poll's exception is dropped.
            if (ended) {
                return;
            }
            wait->endedDuringPoll_ = nullptr;
            wait->failure_ = std::current_exception();
            wait->End(State::Failed);
            return;
        }
        if (ended) {
            // The poll cancelled the wait's own token: it has ended, and may be gone.
            return;
        }
        // Must be cleared before queueing again: a later End would write through a pointer to a
        // local that is gone.
        wait->endedDuringPoll_ = nullptr;
        if (!done) {
            wait->loop_->Enqueue(wait->point_, *wait);
            wait->queued_ = true;
            ++queuedWaits_;
            return;
        }
    }
    wait->End(State::Done);
}

// Leaves queued_ and the count untouched between polls, which holds only because such a poll
// cannot cancel the wait while it is off the queue.
void FrameWait::OnPolledSimply(Engine::FrameNode& node, bool loopDestroyed) {
    auto& wait = static_cast<FrameWait&>(node);
    if (!loopDestroyed && !wait.poll_(wait)) {
        // Still queued as far as everyone else knows.
        wait.loop_->Enqueue(wait.point_, wait);
        return;
    }
    OnReached(node, loopDestroyed);
}

void FrameWait::OnDue(void* context) {
    auto* wait = static_cast<FrameWait*>(context);
    wait->queued_ = false;
    --queuedWaits_;
    wait->End(State::Done);
}

void FrameWait::OnLoopDestroyed(void* context) {
    auto* wait = static_cast<FrameWait*>(context);
    wait->queued_ = false;
    --queuedWaits_;
    wait->End(State::LoopDestroyed);
}

void FrameWait::OnCanceled(CancellationCallbackNode& node) noexcept {
    auto* wait = static_cast<FrameWait*>(node.context);
    if (wait->queued_) {
        wait->Withdraw();
    }
    wait->End(State::Canceled);
}

void FrameWait::End(State state) noexcept {
    // Set before resuming, since the coroutine reads it at once; leaving the token's list first
    // keeps a later cancel from resuming it again.
    state_ = state;
    cancelNode_.Unlink();
    if (endedDuringPoll_ != nullptr) {
        *std::exchange(endedDuringPoll_, nullptr) = true;
    }
    // The coroutine may finish and free this wait.
    continuation_.resume();
}

}  // namespace Detail

DelayAwaitable::DelayAwaitable(double seconds, DelayType type, FramePoint point,
                               const CancellationToken& token)
    : FrameWaitOf(token, point) {
    // A negative delay counts as 0. The due time is fixed here, not at the await: 0.5 s asked for
    // at time 10 is due at 10.499999.
    seconds = std::max(seconds, 0.0);
    const auto& time = Loop().Time();
    double start = 0;
    auto clock = Engine::FrameClock::Scaled;
    switch (type) {
        case DelayType::Realtime:
            start = time.RealtimeSinceStartup();
            clock = Engine::FrameClock::Realtime;
            break;
        case DelayType::UnscaledDeltaTime:
            start = time.UnscaledTime();
            clock = Engine::FrameClock::Unscaled;
            break;
        case DelayType::DeltaTime:
            // At FixedUpdate scaled time is fixed-step time; elsewhere it is the frame's time,
            // also for a delay made inside a fixed step.
            start = point == FramePoint::FixedUpdate ? time.FixedTime() : time.FrameTime();
            break;
    }
    // Frame deltas are floats: a delay counts as reached within a millionth of its length.
    timer_.due = start + seconds - Detail::RelativeTolerance * std::max(1.0, seconds);
    SetTimer(&timer_, clock);
}

DelayAwaitable::DelayAwaitable(DelayAwaitable&& other) noexcept : FrameWaitOf(std::move(other)) {
    timer_.due = other.timer_.due;
    // The base's move leaves timer_ null, so the wait is pointed at its own timer, not at the one
    // in the moved-from wait.
    SetTimer(&timer_, Clock());
}

}  // namespace Kestrel
