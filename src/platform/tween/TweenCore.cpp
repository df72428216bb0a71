#include "platform/tween/TweenCore.h"

#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Kestrel::Tween {

namespace {
// Frame deltas are floats that rarely add up to a duration exactly; a tween reaches a time that is
// this close, so that a 1 s tween at 50 frames per second ends on the 50th frame.
constexpr double Tolerance = 1e-6;
}  // namespace

float TweenCore::EasedProgress(float time) const {
    return customEase ? customEase(time, duration_) : Evaluate(ease, time, duration_);
}

double TweenCore::FullDuration() const {
    if (duration_ <= 0) {
        return 0;
    }
    if (loops < 0) {
        return std::numeric_limits<double>::infinity();
    }
    return static_cast<double>(duration_) * std::max(loops, 1);
}

void TweenCore::EnsureStarted() {
    if (started_) {
        return;
    }
    started_ = true;
    Startup();
    if (onStart) {
        onStart();
    }
}

bool TweenCore::Advance(float delta) {
    if (killed_) {
        return false;
    }
    if (complete_) {
        return true;
    }
    if (!started_) {
        if (delayElapsed_ < delay) {
            delayElapsed_ += delta;
            if (delayElapsed_ + Tolerance < delay) {
                return true;
            }
            delta = std::max(0.0f, delayElapsed_ - delay);
        }
        EnsureStarted();
        if (killed_) {
            return false;
        }
    }
    GoTo(elapsed_ + delta);
    return !killed_;
}

void TweenCore::RenderAt(double position) {
    const double full = FullDuration();
    if (duration_ <= 0 || position + Tolerance >= full) {
        // The end of the last loop (a zero-length tween is at its end at once, whatever its loops).
        const int lastLoop = std::max(loops, 1) - 1;
        completedLoops_ = std::max(loops, 1);
        const bool backwards = loopType == LoopType::Yoyo && lastLoop % 2 == 1;
        Render(backwards ? 0.0f : duration_, lastLoop);
        return;
    }
    const double d = duration_;
    const auto loop = static_cast<int>(std::floor((position + Tolerance) / d));
    const auto local = static_cast<float>(std::clamp(position - loop * d, 0.0, d));
    completedLoops_ = loop;
    const bool backwards = loopType == LoopType::Yoyo && loop % 2 == 1;
    Render(backwards ? duration_ - local : local, loop);
}

void TweenCore::RenderEnd() {
    if (loops >= 0 || duration_ <= 0) {
        elapsed_ = FullDuration();
        RenderAt(elapsed_);
        return;
    }
    // An endless tween completes at the end of the loop it is in.
    const int loop = completedLoops_;
    elapsed_ = static_cast<double>(duration_) * (loop + 1);
    const bool backwards = loopType == LoopType::Yoyo && loop % 2 == 1;
    Render(backwards ? 0.0f : duration_, loop);
}

void TweenCore::GoTo(double position) {
    elapsed_ = position;
    RenderAt(position);
    if (killed_) {
        return;
    }
    if (onUpdate) {
        onUpdate();
    }
    if (killed_) {
        return;
    }
    if (!complete_ && (duration_ <= 0 || (loops >= 0 && position + Tolerance >= FullDuration()))) {
        complete_ = true;
        RunCompletion();
        // A tween in a sequence lives until its sequence is killed.
        if (parent_ == nullptr || pendingKill_) {
            DoKill();
        }
    }
}

void TweenCore::RunCompletion() {
    completing_ = true;
    if (onComplete) {
        onComplete();
    }
    completing_ = false;
}

void TweenCore::Kill(bool complete) {
    if (killed_) {
        return;
    }
    if (completing_) {
        pendingKill_ = true;
        return;
    }
    if (complete && !complete_) {
        EnsureStarted();
        if (killed_) {
            return;
        }
        RenderEnd();
        if (killed_) {
            return;
        }
        if (onUpdate) {
            onUpdate();
        }
        if (killed_) {
            return;
        }
        complete_ = true;
        RunCompletion();
    }
    DoKill();
}

void TweenCore::DoKill() {
    if (killed_) {
        return;
    }
    killed_ = true;
    OnKilled();
    if (onKill) {
        onKill();
    }
    // Swapped out: a listener may add listeners (called at once, as the tween has ended) or
    // restart the tween, which then gathers listeners anew.
    std::vector<Listener> listeners;
    listeners.swap(endingListeners_);
    listeners.swap(endListeners_);
    const bool completed = complete_;
    for (auto& listener : listeners) {
        if (listener.callback) {
            listener.callback(completed);
        }
    }
    listeners.clear();
    if (endingListeners_.capacity() < listeners.capacity()) {
        endingListeners_.swap(listeners);
    }
    if (endWaiters_.Empty()) {
        return;
    }
    // A waiter may drop the last handle, or restart the tween and wait on it again: the tween is
    // kept, and only the waiters in front of the marker are told of this end.
    const std::shared_ptr<TweenCore> keep = weak_from_this().lock();
    EndWaiter marker;
    endWaiters_.PushBack(marker);
    while (EndWaiter* waiter = endWaiters_.PopFront()) {
        if (waiter == &marker) {
            break;
        }
        waiter->onEnded(*waiter, completed);
    }
}

bool TweenCore::Restart(TweenManager& manager) {
    if (!CanRestart(manager)) {
        return false;
    }
    killed_ = false;
    complete_ = false;
    started_ = false;
    pendingKill_ = false;
    elapsed_ = 0;
    delayElapsed_ = 0;
    completedLoops_ = 0;
    if (manager_ == nullptr) {
        manager.Add(shared_from_this());
    }
    return true;
}

std::uint64_t TweenCore::AddEndListener(EndListener listener) {
    if (killed_) {
        listener(complete_);
        return 0;
    }
    endListeners_.push_back(Listener{++lastListenerId_, std::move(listener)});
    return lastListenerId_;
}

void TweenCore::RemoveEndListener(std::uint64_t id) {
    std::erase_if(endListeners_, [id](const Listener& listener) { return listener.id == id; });
}

}  // namespace Kestrel::Tween
