/*
 * Drives a pickup's looping spin and its one-off jump with two independent tweens, so both can run
 * at once. Starting either kills only its own predecessor, while StopAnimation kills both.
 */
#include "items/pickups/PickupAnimation.h"

#include "platform/engine/objects/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

namespace Cobbleton::Items {

void PickupAnimation::DeclareFields(Kestrel::Engine::FieldList<PickupAnimation>& fields) {
    fields.Add("duration", &PickupAnimation::duration)
        .Add("jumpCurve", &PickupAnimation::jumpCurve)
        .Add("jumpDuration", &PickupAnimation::jumpDuration);
}

void PickupAnimation::PlayIdleAnimation() {
    // Without this, a second call would leave two tweens turning the same transform.
    idleTween.Kill();
    idleTween = Kestrel::Tween::LocalRotate(GetTransform(), Kestrel::Engine::Vector3{0, 360, 0}, duration)
                    .SetRelative()
                    .SetEase(Kestrel::Tween::Ease::Linear)
                    .SetLoops(-1, Kestrel::Tween::LoopType::Incremental);
}

void PickupAnimation::PlayDropAnimation() {
    dropTween.Kill();
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> transform(&GetTransform());
    // The position at the time of the call is the landing point, so the object has to be put in
    // place before this is called.
    const Kestrel::Engine::Vector3 start = GetTransform().Position();
    const Kestrel::Engine::AnimationCurve curve = jumpCurve;
    // The callbacks capture copies, so changing jumpCurve during a jump affects only the next one.
    // With a start height of 2 and a curve value of 1.5 at x = 0.5, the object is at height 3.5
    // halfway through.
    dropTween = Kestrel::Tween::Float(0, 1, jumpDuration,
                                      [transform, start, curve](float x) {
                                          // The reference yields null once the transform is gone,
                                          // and the step is then skipped.
                                          if (Kestrel::Engine::Transform* moved = transform.Get()) {
                                              moved->SetPosition(start + Kestrel::Engine::Vector3::Up() *
                                                                             static_cast<float>(curve.Evaluate(x)));
                                          }
                                      })
                    .OnComplete([transform, start] {
                        if (Kestrel::Engine::Transform* moved = transform.Get()) {
                            // Puts the object exactly on the start point even if the curve does
                            // not end at 0; a final value of 0.1 would otherwise leave it
                            // hovering.
                            moved->SetPosition(start);
                        }
                    });
}

void PickupAnimation::StopAnimation() {
    idleTween.Kill();
    dropTween.Kill();
}

bool PickupAnimation::IsIdlePlaying() const { return idleTween.IsActive(); }
bool PickupAnimation::IsDropPlaying() const { return dropTween.IsActive(); }

}  // namespace Cobbleton::Items
