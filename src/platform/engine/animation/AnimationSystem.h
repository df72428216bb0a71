#pragma once

#include "platform/engine/objects/LiveList.h"

namespace Kestrel::Engine {

class Animation;
class Animator;

// The animation update of one runtime: every enabled animator and legacy animation of an active
// object, in the order they were enabled, once a frame after the Update continuations and before
// LateUpdate (the ComponentLateUpdate slot).
class AnimationSystem {
public:
    void Add(Animator& animator) { animators_.Add(&animator); }
    void Remove(Animator& animator) { animators_.Remove(&animator); }
    void Add(Animation& animation) { animations_.Add(&animation); }
    void Remove(Animation& animation) { animations_.Remove(&animation); }
    std::size_t AnimatorCount() const { return animators_.Size(); }

    void Update(float deltaTime, float unscaledDeltaTime);

private:
    LiveList<Animator> animators_;
    LiveList<Animation> animations_;
};

}  // namespace Kestrel::Engine
