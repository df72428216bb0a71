/*
 * Turns a requested duration into a speed factor and sends it, followed by the play trigger, to
 * the AnimatorStateChanger on the same object.
 */
#include "world/utilities/TimedAnimatorView.h"

#include <cstddef>

#include "platform/engine/scenes/Fields.h"
#include "world/utilities/AnimatorConstants.h"
#include "world/utilities/AnimatorStateChanger.h"

namespace Cobbleton::Utils {

TimedAnimatorView::TimedAnimatorView() {
    DropAllMessages();
}

void TimedAnimatorView::DeclareFields(Kestrel::Engine::FieldList<TimedAnimatorView>& fields) {
    fields.Add("animationTime", &TimedAnimatorView::animationTime)
        .Add("clipLengths", &TimedAnimatorView::clipLengths);
}

void TimedAnimatorView::Awake() {
    animatorStateChanger = GetComponent<AnimatorStateChanger>();
}

float TimedAnimatorView::GetClipLength(int index) const {
    // The negative test must come first: cast to size_t, -1 would become a huge number.
    if (index < 0 || static_cast<std::size_t>(index) >= clipLengths.size()) {
        return 1;
    }
    return clipLengths[static_cast<std::size_t>(index)];
}

void TimedAnimatorView::Play(float time, int clipLengthIndex) {
    AnimatorStateChanger* changer = animatorStateChanger.Get();
    // Covers a Play before Awake or a changer that has since gone; the new lookup is kept for
    // later calls.
    if (changer == nullptr) {
        changer = GetComponent<AnimatorStateChanger>();
        animatorStateChanger = changer;
    }
    if (changer == nullptr) {
        return;
    }
    // A 2-second clip asked to last 4 seconds gets speed 0.5. The time must be above zero for a
    // finite forward speed. Speed is set before the trigger so that the animation starts at the
    // right rate.
    changer->SetFloat(AnimatorConstants::SpeedParameter, GetClipLength(clipLengthIndex) / time);
    changer->SetTrigger(AnimatorConstants::PlayTrigger);
}

}  // namespace Cobbleton::Utils
