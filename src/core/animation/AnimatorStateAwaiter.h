#pragma once

#include "core/ReloadableCancellationTokenSource.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/base/IDisposable.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimatorStateInfo.h"
#include "platform/engine/objects/Ref.h"

namespace Kestrel {

// Fires an animator trigger and waits for the end of the state it leads to (a trigger and its
// state share one name), or waits for the end of the state that is playing. Reads layer 0, once per
// frame at Update.
//
// One wait at a time: a new wait cancels the one in progress and gives it a frame to unwind (the
// handover frame). A wait only ever ends or releases the cancellation source it made itself, so a
// superseded wait never cancels its successor. Waits answer, they never throw for cancellation:
//  - true when the state played to its end (normalized time 1);
//  - false when cancelled (the owner destroyed, the caller's token, Dispose, a newer wait) or when
//    the trigger's state loops and so cannot end (a warning is logged).
class AnimatorStateAwaiter final : public IDisposable {
public:
    static constexpr const char* LoopingStateWarning =
        "Обнаружен зацикленый стейт. Невозможно дождаться конца анимации";

    AnimatorStateAwaiter(Engine::Ref<Engine::Animator> animator, CancellationToken destroyCancellationToken);
    ~AnimatorStateAwaiter() override;
    AnimatorStateAwaiter(const AnimatorStateAwaiter&) = delete;
    AnimatorStateAwaiter& operator=(const AnimatorStateAwaiter&) = delete;

    // `triggerNameHash`: an animator name hash of a trigger, or 0 for the state already playing.
    Task<bool> WaitForComplete(int triggerNameHash, CancellationToken cancellationToken = {});
    // Cancels the wait in progress.
    void Dispose() override;

    // A wait holds a source from its start until it ends other than by cancellation.
    bool HoldsSource() const { return reloadableCancellationSource.IsValid(); }

private:
    Task<Engine::AnimatorStateInfo> WaitStateChange(int triggerNameHash, CancellationToken token);
    Task<bool> WaitForCompleteInternal(int triggerNameHash, CancellationToken token);
    Task<void> WaitForCompleteCurrentInternal(CancellationToken token);
    Engine::AnimatorStateInfo CurrentState() const;
    bool IsPlaying() const;

    Engine::Ref<Engine::Animator> animator;
    CancellationToken destroyCancellationToken;
    // Last: it goes first, cancelling the waits while what they use is still there.
    ReloadableCancellationTokenSource reloadableCancellationSource{false};
};

}  // namespace Kestrel
