#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/engine/FrameLoop.h"
#include "platform/tween/TweenCore.h"

namespace Kestrel::Tween {

// Runs every tween of one frame loop: normal tweens in the loop's Tweens slot, late ones in its
// LateTweens slot, each advanced by the frame's scaled delta (or unscaled, when asked). Tweens are
// advanced in the order they were created; a tween created while tweens advance first advances in
// the next run of its slot. The newest live manager of the thread is the current one.
class TweenManager {
public:
    explicit TweenManager(Engine::FrameLoop& loop);
    // Kills every tween that still runs (without completing), so that no wait on one is left hanging.
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager& Current();
    static TweenManager* TryCurrent();

    void Add(std::shared_ptr<TweenCore> tween);

    // Each returns the number of tweens killed. With `complete` each first jumps to its end and
    // runs its completion. Tweens inside sequences are reached only through their sequence.
    int KillAll(bool complete = false);
    int Kill(const TweenId& id, bool complete = false);
    int KillOwner(const void* owner, bool complete = false);

    // Running tweens (not killed, not inside a sequence), optionally only those with `id`.
    std::size_t ActiveCount() const;
    bool IsTweening(const TweenId& id) const;

    Engine::FrameLoop& Loop() { return loop_; }

private:
    template <class Match>
    int KillMatching(Match match, bool complete);
    void Update(UpdateType type);
    void Compact();

    Engine::FrameLoop& loop_;
    TweenManager* previous_;
    std::vector<std::shared_ptr<TweenCore>> tweens_;
    Engine::SlotRegistration normal_;
    Engine::SlotRegistration late_;
    int iterating_ = 0;
};

}  // namespace Kestrel::Tween
