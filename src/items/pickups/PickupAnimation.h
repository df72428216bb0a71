#pragma once

#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/tween/Handle.h"

namespace Cobbleton::Items {

// A pickup's idle spin and its landing jump.
class PickupAnimation final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<PickupAnimation>& fields);

    // Endless: +360 degrees about the local up axis every `duration` seconds, linear.
    void PlayIdleAnimation();
    // From the current position P: P + up * jumpCurve(x), x from 0 to 1 in jumpDuration; ends on P.
    void PlayDropAnimation();
    // Kills both tweens where they stand.
    void StopAnimation();

    bool IsIdlePlaying() const;
    bool IsDropPlaying() const;

    float duration = 1;
    Kestrel::Engine::AnimationCurve jumpCurve = Kestrel::Engine::AnimationCurve::Constant(0, 1, 0);
    float jumpDuration = 0.3f;

private:
    void OnDisable() override { StopAnimation(); }

    Kestrel::Tween::Handle idleTween;
    Kestrel::Tween::Handle dropTween;
};

}  // namespace Cobbleton::Items
