#pragma once

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/objects/Ref.h"

namespace Cobbleton::Helpers {

struct AnimatorExtensions {
    // Sets the trigger, lets two frames pass so the animator takes up the transition, then gives
    // the lengths of layer 0's current and next state together, in whole milliseconds.
    static Kestrel::Task<int> SetTriggerAndGetAnimationDuration(
        Kestrel::Engine::Ref<Kestrel::Engine::Animator> animator, int triggerHash);
    // Sets the trigger and waits, in game time, as long as the animation it started plays. A
    // cancellation ends the wait quietly.
    static Kestrel::Task<void> SetTriggerAndWait(Kestrel::Engine::Ref<Kestrel::Engine::Animator> animator,
                                                 int triggerHash,
                                                 Kestrel::CancellationToken cancellationToken);
};

}  // namespace Cobbleton::Helpers
