#pragma once

#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/timers/Timer.h"
#include "world/timers/TimerFlags.h"
#include "world/transition/TransitionAnimation.h"

namespace Cobbleton::Ecs::Transition {

// Late: puts every transition where its timer says, in three passes: anchors first (a destroyed
// anchor drops its AnchorFollowTransition and leaves the end where it was), then every transition
// by its timer's progress, then every finished one exactly at its end state. It never removes the
// animation or the timer: the owning feature does, and until then the end state is repeated.
class TransitionAnimationSystem final : public Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void UpdateAnchorPosition();
    void UpdateTransition();
    void FinalizeTransition();
    void UpdateTransitionValues(TransitionAnimation& animation, float t);

    Kestrel::Ecs::Filter* anchoredFilter_ = nullptr;
    Kestrel::Ecs::Filter* transitionFilter_ = nullptr;
    Kestrel::Ecs::Filter* finalizeFilter_ = nullptr;
    Kestrel::Ecs::Stash<Timers::Timer>* progressStash_ = nullptr;
    Kestrel::Ecs::Stash<TransitionAnimation>* animationStash_ = nullptr;
    Kestrel::Ecs::Stash<AnchorFollowTransition>* anchoredStash_ = nullptr;
};

}  // namespace Cobbleton::Ecs::Transition
