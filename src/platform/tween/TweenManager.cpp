/*
 * Keeps the running tweens in one list and advances or kills them while their callbacks may change
 * that same list. Update and KillMatching walk by index up to a size taken at the start, with
 * iterating_ raised; entries that were killed or moved into a sequence stay in place until Compact
 * runs after the outermost walk. A thread-local pointer names the current manager, and previous_
 * lets a nested one hand that role back.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <utility>

#include "platform/base/Exceptions.h"

namespace Kestrel::Tween {

namespace {
thread_local TweenManager* currentManager = nullptr;
}

TweenManager::TweenManager(Engine::FrameLoop& loop) : loop_(loop), previous_(currentManager) {
    currentManager = this;
    tweens_.reserve(64);
    normal_ = loop.Register(Engine::FrameSlot::Tweens, [this] { Update(UpdateType::Normal); });
    late_ = loop.Register(Engine::FrameSlot::LateTweens, [this] { Update(UpdateType::Late); });
}

TweenManager::~TweenManager() {
    // Runs before the current pointer is handed back, so kill callbacks that ask for Current()
    // still find a manager.
    KillAll(false);
    if (currentManager == this) {
        currentManager = previous_;
    }
}

TweenManager& TweenManager::Current() {
    if (currentManager == nullptr) {
        throw InvalidOperationException("No tween manager is running on this thread");
    }
    return *currentManager;
}

TweenManager* TweenManager::TryCurrent() {
    return currentManager;
}

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
    if (!tween) {
        throw ArgumentNullException("tween");
    }
    tween->manager_ = this;
    tweens_.push_back(std::move(tween));
}

void TweenManager::Update(UpdateType type) {
    const auto& time = loop_.Time();
    const float scaled = time.DeltaTime();
    const float unscaled = time.UnscaledDeltaTime();
    ++iterating_;
    // Tweens added by callbacks land past `count` and wait for the next run.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenCore* tween = tweens_[i].get();
        // Checked at each step, not once up front, because the callback of an earlier tween may
        // have killed this one or put it into a sequence.
        if (!tween->IsActive() || tween->IsSequenced() || tween->updateType != type) {
            continue;
        }
        // Keep it alive through its callbacks, which may kill it or drop every handle to it.
        const std::shared_ptr<TweenCore> keep = tweens_[i];
        // Goes through `keep` rather than tweens_[i]: a callback that adds a tween can make the
        // vector reallocate.
        keep->Advance(keep->unscaledTime ? unscaled : scaled);
    }
    --iterating_;
    Compact();
}

// Does nothing inside a walk, since erasing would shift the indexes in use. A Kill called from a
// tween callback takes iterating_ from 1 to 2 and back to 1, so its Compact returns here and the
// one at the end of Update removes the entries. Clearing manager_ lets an ended tween be restarted
// on another manager.
void TweenManager::Compact() {
    if (iterating_ > 0) {
        return;
    }
    std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& tween) {
        if (tween->IsActive() && !tween->IsSequenced()) {
            return false;
        }
        tween->manager_ = nullptr;
        return true;
    });
}

template <class Match>
int TweenManager::KillMatching(Match match, bool complete) {
    int killed = 0;
    ++iterating_;
    // Tweens that kill callbacks add land past `count`, so this call leaves them running.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!tweens_[i]->IsActive() || tweens_[i]->IsSequenced() || !match(*tweens_[i])) {
            continue;
        }
        const std::shared_ptr<TweenCore> keep = tweens_[i];
        keep->Kill(complete);
        ++killed;
    }
    --iterating_;
    Compact();
    return killed;
}

int TweenManager::KillAll(bool complete) {
    return KillMatching([](const TweenCore&) { return true; }, complete);
}

int TweenManager::Kill(const TweenId& id, bool complete) {
    // A tween without an id holds monostate too, so comparing would match every unnamed tween.
    if (std::holds_alternative<std::monostate>(id)) {
        return 0;
    }
    return KillMatching([&id](const TweenCore& tween) { return tween.id == id; }, complete);
}

int TweenManager::KillOwner(const void* owner, bool complete) {
    // Null is the default owner, so matching it would kill each tween that has none.
    if (owner == nullptr) {
        return 0;
    }
    return KillMatching([owner](const TweenCore& tween) { return tween.owner == owner; }, complete);
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& tween) {
        // During a walk the list can still hold ended or sequenced entries, so its size alone
        // would count too many.
        return tween->IsActive() && !tween->IsSequenced();
    }));
}

bool TweenManager::IsTweening(const TweenId& id) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&id](const auto& tween) {
        return tween->IsActive() && !tween->IsSequenced() && tween->id == id;
    });
}

}  // namespace Kestrel::Tween
