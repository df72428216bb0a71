/*
 * Runs tweens and callbacks as items on one timeline. The adding calls work only before the start
 * and keep two marks: the end, where an append goes, and the last start, where a join goes.
 * Startup takes the end as the duration, and Render then drives the items the timeline has
 * reached, in the order they were added.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/base/Exceptions.h"

namespace Kestrel::Tween {

void SequenceCore::CheckOpen() const {
    if (IsStarted() || !IsActive()) {
        throw InvalidOperationException("A sequence cannot change once it has started or been killed");
    }
}

void SequenceCore::Place(double start, const std::shared_ptr<TweenCore>& tween) {
    CheckOpen();
    if (!tween) {
        throw ArgumentNullException("tween");
    }
    if (tween.get() == this || tween->IsSequenced() || tween->IsStarted() || !tween->IsActive()) {
        throw InvalidOperationException("Only a fresh tween that belongs to no sequence can be added to one");
    }
    if (tween->speedBased || tween->loops < 0) {
        throw ArgumentException("Speed-based and endless tweens cannot be part of a sequence");
    }
    // With a parent set, the tween is not killed when it completes, so a later loop can rewind it.
    tween->parent_ = this;
    Item item;
    item.tween = tween;
    item.start = start;
    item.span = tween->delay + tween->FullDuration();
    lastStart_ = start;
    // Appending a 1 s tween and joining one of 1.5 s puts both at 0 and the end at 1.5, where the
    // next append goes.
    end_ = std::max(end_, start + item.span);
    items_.push_back(std::move(item));
}

void SequenceCore::Append(const std::shared_ptr<TweenCore>& tween) {
    Place(end_, tween);
}

void SequenceCore::Join(const std::shared_ptr<TweenCore>& tween) {
    Place(lastStart_, tween);
}

void SequenceCore::Insert(float time, const std::shared_ptr<TweenCore>& tween) {
    Place(std::max(0.0f, time), tween);
}

// The last start stays as it was, so a join after an interval still runs beside the item before
// it.
void SequenceCore::AppendInterval(float seconds) {
    CheckOpen();
    end_ += std::max(0.0f, seconds);
}

void SequenceCore::AppendCallback(std::function<void()> callback) {
    InsertCallback(static_cast<float>(end_), std::move(callback));
}

void SequenceCore::InsertCallback(float time, std::function<void()> callback) {
    CheckOpen();
    Item item;
    item.callback = std::move(callback);
    item.start = std::max(0.0f, time);
    lastStart_ = item.start;
    end_ = std::max(end_, item.start);
    items_.push_back(std::move(item));
}

void SequenceCore::Startup() {
    SetDuration(static_cast<float>(end_));
}

void SequenceCore::Render(float time, int loopIndex) {
    if (loopIndex != lastLoop_) {
        if (lastLoop_ >= 0) {
            for (auto& item : items_) {
                item.fired = false;
                item.lastLocal = -1;
                if (item.tween) {
                    item.tween->Rewind();
                }
            }
        }
        lastLoop_ = loopIndex;
    }
    // The sequence's own ease bends its whole timeline.
    const double position =
        (customEase || ease != Ease::Linear) ? static_cast<double>(EasedProgress(time)) * Duration() : time;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!IsActive()) {
            return;
        }
        Item& item = items_[i];
        if (position + 1e-6 < item.start) {
            continue;
        }
        if (!item.tween) {
            if (!item.fired) {
                // Marked before the call, so that a callback that throws does not run again in
                // this loop.
                item.fired = true;
                auto callback = item.callback;
                if (callback) {
                    callback();
                }
            }
            continue;
        }
        TweenCore& tween = *item.tween;
        if (!tween.IsActive()) {
            continue;
        }
        // A 1 s tween placed at 2 with a 0.5 s delay is at 0.5 when the timeline is at 3. Past its
        // span the clamp holds it at its end, so a long frame cannot skip its last value.
        const double local = std::clamp(position - item.start, 0.0, item.span) - tween.delay;
        if (local < 0 || local == item.lastLocal) {
            continue;
        }
        item.lastLocal = local;
        // Starting runs the tween's start callback, which may kill the tween or the whole
        // sequence.
        tween.EnsureStarted();
        if (tween.IsActive() && IsActive()) {
            tween.GoTo(local);
        }
    }
}

// Runs inside the sequence's DoKill, so the tweens' kill callbacks come before the sequence's own.
void SequenceCore::OnKilled() {
    for (auto& item : items_) {
        if (item.tween) {
            item.tween->DoKill();
        }
    }
}

}  // namespace Kestrel::Tween
