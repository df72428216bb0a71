/*
 * Places transition objects from their timer's progress. Each update first refreshes end positions
 * from anchors, then poses each object by its timer, then poses finished ones at progress 1. The
 * last two passes share UpdateTransitionValues, which rebuilds the path and writes position, and
 * scale and rotation if the settings ask for them.
 */
#include "world/transition/TransitionAnimationSystem.h"

#include <algorithm>

namespace Cobbleton::Ecs::Transition {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::Vector3;

void TransitionAnimationSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    anchoredFilter_ = &world.Filter().With<TransitionAnimation>().With<AnchorFollowTransition>().Build();
    transitionFilter_ = &world.Filter().With<TransitionAnimation>().With<Timers::Timer>().Build();
    // Asks for the finished flag rather than the timer, so a flagged entity is still held at its
    // end.
    finalizeFilter_ = &world.Filter().With<TransitionAnimation>().With<Timers::TimerFinishedFlag>().Build();
    progressStash_ = &world.GetStash<Timers::Timer>();
    animationStash_ = &world.GetStash<TransitionAnimation>();
    // Create borrows each path from the pool; this makes removal of the component run Dispose,
    // which returns it.
    animationStash_->MakeDisposing();
    anchoredStash_ = &world.GetStash<AnchorFollowTransition>();
}

void TransitionAnimationSystem::OnUpdate(float) {
    // Anchors must come first, or the path would be built towards last update's end position.
    UpdateAnchorPosition();
    UpdateTransition();
    FinalizeTransition();
}

void TransitionAnimationSystem::UpdateAnchorPosition() {
    if (anchoredFilter_->IsEmpty()) {
        return;
    }
    for (Entity entity : *anchoredFilter_) {
        AnchorFollowTransition* anchored = anchoredStash_->TryGet(entity);
        TransitionAnimation* animation = animationStash_->TryGet(entity);
        if (anchored == nullptr || animation == nullptr) {
            continue;
        }
        if (Kestrel::Engine::Transform* anchor = anchored->anchor.Get()) {
            // Stored in the animation itself, so the last known position remains as the end once
            // the anchor is gone.
            animation->endPosition = anchor->Position();
        } else {
            anchoredStash_->Remove(entity);
        }
    }
}

void TransitionAnimationSystem::UpdateTransition() {
    if (transitionFilter_->IsEmpty()) {
        return;
    }
    for (Entity entity : *transitionFilter_) {
        const Timers::Timer* timer = progressStash_->TryGet(entity);
        TransitionAnimation* animation = animationStash_->TryGet(entity);
        if (timer == nullptr || animation == nullptr) {
            continue;
        }
        // A timer without duration counts as ended (t = 1), never 0 / 0.
        UpdateTransitionValues(*animation, timer->NormalizedTime());
    }
}

// A finished timer may be below zero: a time of 2 with -0.1 left gives a progress of 1.05. This
// pass runs after UpdateTransition and overwrites that pose with the one for exactly 1.
void TransitionAnimationSystem::FinalizeTransition() {
    if (finalizeFilter_->IsEmpty()) {
        return;
    }
    for (Entity entity : *finalizeFilter_) {
        if (TransitionAnimation* animation = animationStash_->TryGet(entity)) {
            UpdateTransitionValues(*animation, 1.0f);
        }
    }
}

void TransitionAnimationSystem::UpdateTransitionValues(TransitionAnimation& animation, float t) {
    Kestrel::Engine::Transform* transform = animation.transform.Get();
    if (transform == nullptr || !animation.settings || !animation.path) {
        return;
    }
    TransitionAnimation::Settings& settings = *animation.settings;
    const float p = settings.lerpCurve.Evaluate(t);
    // Rebuilt each time because an anchor may have moved the end; the stored bend keeps the shape
    // steady.
    settings.spline.CreateCurve(animation.startPosition, animation.endPosition, *animation.path,
                                animation.angleDispersion);
    transform->SetPosition(settings.spline.GetPointOnCurve(*animation.path, p));
    if (settings.useScaling) {
        // The size curve reads p, not t, so scale follows the distance along the path rather than
        // the time.
        transform->SetLocalScale(Vector3::One() * settings.sizeCurve.Evaluate(p));
    }
    if (settings.useRandomRotation) {
        // The lerp curve may leave 0..1. At p = 1.1 the path and size curve receive 1.1, while the
        // rotation stops at its end angles.
        const float clamped = std::clamp(p, 0.0f, 1.0f);
        // Each axis is blended as a plain number, not by the shortest turn: 300 to 0 passes
        // through 150 at the halfway point.
        transform->SetLocalEulerAngles(animation.startRotation +
                                       (animation.endRotation - animation.startRotation) * clamped);
    }
}

}  // namespace Cobbleton::Ecs::Transition
