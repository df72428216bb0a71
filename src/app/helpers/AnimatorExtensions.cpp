/*
 * Fires an animator trigger and works out how long to wait from the states the animator then
 * reports. The waiting method builds on the measuring one, so its delay starts only after the
 * frames that one spends.
 */
#include "app/helpers/AnimatorExtensions.h"

#include "platform/async/FrameWaits.h"

namespace Cobbleton::Helpers {

using Kestrel::Engine::Animator;
using Kestrel::Engine::Ref;

Kestrel::Task<int> AnimatorExtensions::SetTriggerAndGetAnimationDuration(Ref<Animator> animator,
                                                                         int triggerHash) {
    animator->SetTrigger(triggerHash);
    co_await Kestrel::Yield(Kestrel::FramePoint::Update);
    co_await Kestrel::Yield(Kestrel::FramePoint::Update);
    const float current = animator->GetCurrentAnimatorStateInfo(0).length;
    const float next = animator->GetNextAnimatorStateInfo(0).length;
    // The lengths are in seconds: 0.25 and 0.5 give 750. The cast drops any fraction of a
    // millisecond.
    co_return static_cast<int>((current + next) * 1000.0f);
}

Kestrel::Task<void> AnimatorExtensions::SetTriggerAndWait(Ref<Animator> animator, int triggerHash,
                                                          Kestrel::CancellationToken cancellationToken) {
    auto durationTask = SetTriggerAndGetAnimationDuration(animator, triggerHash);
    const int duration = co_await durationTask;
    // The token reaches only this delay, so a cancellation during the two frames before it takes
    // effect here.
    auto wait =
        Kestrel::Delay(duration, Kestrel::DelayType::DeltaTime, cancellationToken).SuppressCancellation();
    [[maybe_unused]] const bool cancelled = co_await wait;
}

}  // namespace Cobbleton::Helpers
