/*
 * Turns the progress of an animator state into an awaitable answer. WaitForComplete first takes
 * the shared cancellation source over from an earlier wait, then goes one of two ways: with a
 * trigger hash it fires the trigger, waits for the state to change and polls the new state to its
 * end; with 0 it polls the state already playing. Since a newer wait can replace the source during
 * any suspension, each wait keeps its own token and compares it with the source's before releasing
 * that source.
 */
#include "core/animation/AnimatorStateAwaiter.h"

#include <utility>

#include "platform/async/FrameWaits.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/engine/Debug.h"

namespace Kestrel {

using Engine::AnimatorStateInfo;

AnimatorStateAwaiter::AnimatorStateAwaiter(Engine::Ref<Engine::Animator> animator,
                                           CancellationToken destroyCancellationToken)
    : animator(std::move(animator)), destroyCancellationToken(std::move(destroyCancellationToken)) {}

AnimatorStateAwaiter::~AnimatorStateAwaiter() {
    Dispose();
}

void AnimatorStateAwaiter::Dispose() {
    reloadableCancellationSource.Cancel();
}

AnimatorStateInfo AnimatorStateAwaiter::CurrentState() const {
    return animator->GetCurrentAnimatorStateInfo(0);
}

bool AnimatorStateAwaiter::IsPlaying() const {
    const AnimatorStateInfo info = CurrentState();
    // Normalized time is the played share of the state: 0.5 is halfway and counts as playing, 1 is
    // the end and does not. A state of length 0 never counts as playing, so a wait for it ends at
    // once.
    return info.length > 0 && info.normalizedTime < 1;
}

Task<bool> AnimatorStateAwaiter::WaitForComplete(int triggerNameHash, CancellationToken cancellationToken) {
    if (destroyCancellationToken.IsCancellationRequested()) {
        co_return false;
    }
    // Must be read before the reload below, which installs this wait's own source and would hide
    // whether another wait held one.
    const bool waitInProgress = reloadableCancellationSource.IsValid();
    reloadableCancellationSource.CancelAndReload(destroyCancellationToken, cancellationToken);
    const CancellationToken waitToken = reloadableCancellationSource.Token();
    if (waitInProgress) {
        // The handover frame, in which the superseded wait unwinds.
        const bool canceled = co_await NextFrame(waitToken).SuppressCancellation();
        // A newer wait may arrive during the handover frame. With calls A, B and C in one frame, B
        // cancels A, C cancels B, B ends here with false, and only C goes on to the animator.
        if (canceled) {
            co_return false;
        }
    }
    bool completed = true;
    try {
        if (triggerNameHash != 0) {
            auto wait = WaitForCompleteInternal(triggerNameHash, waitToken);
            completed = co_await wait;
        } else {
            auto wait = WaitForCompleteCurrentInternal(waitToken);
            co_await wait;
        }
    } catch (const OperationCanceledException&) {
        // Waiting for the current state reports cancellation by throwing, while the trigger path
        // answers false; both end as false for the caller.
        co_return false;
    }
    const bool canceled = waitToken.IsCancellationRequested();
    // Release the source only when it is still this wait's, and only when this wait was not
    // cancelled: a newer wait's source, or the one being cancelled around us, is not ours to touch.
    if (!canceled && reloadableCancellationSource.IsValid() &&
        reloadableCancellationSource.Token() == waitToken) {
        reloadableCancellationSource.Cancel();
    }
    co_return completed && !canceled;
}

Task<AnimatorStateInfo> AnimatorStateAwaiter::WaitStateChange(int triggerNameHash, CancellationToken token) {
    AnimatorStateInfo info = CurrentState();
    // Already in the trigger's state: the trigger is not fired again, and the state's present
    // progress counts. At normalized time 0.4 the caller waits for the remaining 0.6; at 1 or more
    // it is done at once.
    if (info.shortNameHash == triggerNameHash) {
        co_return info;
    }
    // The trigger takes effect in a later animator update, so the state before it is remembered by
    // full path, and the first state with a different path ends the wait, whatever its name.
    const int originalState = info.fullPathHash;
    animator->SetTrigger(triggerNameHash);
    while (true) {
        const bool canceled = co_await Yield(FramePoint::Update, token).SuppressCancellation();
        if (canceled) {
            co_return AnimatorStateInfo{};
        }
        info = CurrentState();
        if (info.fullPathHash != originalState) {
            co_return info;
        }
    }
}

Task<bool> AnimatorStateAwaiter::WaitForCompleteInternal(int triggerNameHash, CancellationToken token) {
    auto change = WaitStateChange(triggerNameHash, token);
    AnimatorStateInfo info = co_await change;
    // The token is tested first because a cancelled WaitStateChange returns a default info, which
    // says nothing about the animator and must not be judged.
    while (!token.IsCancellationRequested() && info.normalizedTime < 1) {
        if (info.loop) {
            Engine::Debug::LogWarning(LoopingStateWarning);
            co_return false;
        }
        const bool canceled = co_await Yield(FramePoint::Update, token).SuppressCancellation();
        if (canceled) {
            co_return false;
        }
        info = CurrentState();
    }
    // Cancelled before the end: the state did not complete.
    co_return !token.IsCancellationRequested();
}

Task<void> AnimatorStateAwaiter::WaitForCompleteCurrentInternal(CancellationToken token) {
    if (!IsPlaying()) {
        co_return;
    }
    auto playing = [this] { return IsPlaying(); };
    co_await WaitWhile(playing, token);
}

}  // namespace Kestrel
