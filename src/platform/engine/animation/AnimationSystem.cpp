/*
 * Moves the animators first, each by scaled or unscaled time as its update mode asks, and then the
 * legacy animations, which are given scaled time whatever the animators use.
 */
#include "platform/engine/animation/AnimationSystem.h"

#include "platform/engine/animation/Animation.h"
#include "platform/engine/animation/Animator.h"

namespace Kestrel::Engine {

void AnimationSystem::Update(float deltaTime, float unscaledDeltaTime) {
    animators_.ForEach([&](Animator& animator) {
        animator.Update(animator.UpdateMode() == AnimatorUpdateMode::UnscaledTime ? unscaledDeltaTime
                                                                                  : deltaTime);
    });
    animations_.ForEach([&](Animation& animation) { animation.Advance(deltaTime); });
}

}  // namespace Kestrel::Engine
