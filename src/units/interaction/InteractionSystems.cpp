/*
 * Carries a unit through an interaction with an object: request, approach, timed clip, finish. The
 * systems talk only through components in the world: a start flag becomes an InteractProcess, the
 * movement system clears its isMovingToTarget on arrival, and from then on the process system runs
 * the timer. Each ending goes through FinishInteraction, whose finish flag tells movement and
 * animation to let go of the unit. The start flag stays on the unit until the cleanup after
 * arrival, and both the interrupt and the animation system depend on that. The cleanup must
 * therefore run after the animation.
 */
#include "units/interaction/InteractionSystems.h"

#include <fmt/format.h>

#include <set>
#include <tuple>

#include "combat/targeting/TargetingComponents.h"
#include "platform/engine/Debug.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/nav/engine/PathFollowerComponent.h"
#include "units/animation/UnitAnimator.h"
#include "units/interaction/InteractionComponents.h"
#include "units/movement/MovementComponents.h"
#include "units/wearables/WearableRequests.h"
#include "world/common/TransformComponent.h"
#include "world/common/UnitAgent.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Units {

using Ecs::Common::TransformComponent;
using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;
using Kestrel::Engine::Vector3;

namespace {

// The null test comes first, so the world is asked only about a real entity.
bool Alive(World& world, Entity entity) { return !entity.IsNull() && world.IsAlive(entity); }

// Clears both the movement state and the animator's locomotion value; a unit that lacks either
// component just skips that half.
void StopLocomotion(World& world, Entity unit) {
    if (MovementComponent* movement = world.GetStash<MovementComponent>().TryGet(unit)) {
        movement->isMoving = false;
    }
    if (UnitAnimator* animator = world.GetStash<UnitAnimator>().TryGet(unit)) {
        animator->ForceSetLocomotionMovement(0);
    }
}

}  // namespace

// Removes the start flag together with the process: if it stayed, the unit would count as
// requesting again and the interaction would restart. The entities come in by value, so a caller
// may pass process->clipHolder, but it must not use its process pointer after this call.
void FinishInteraction(World& world, Entity unit, Entity object, bool interrupted) {
    world.GetStash<InteractFinishFlag>().Set(unit, {object, interrupted});
    world.GetStash<InteractProcess>().Remove(unit);
    world.GetStash<InteractStartFlag>().Remove(unit);
    if (Alive(world, object)) {
        world.GetStash<InteractedWithObjectFrame>().Set(object, {unit});
    }
}

// --- Interrupt ---

void InteractionInterruptSystem::OnAwake() {
    // The start flag is still present during the approach, and the approach itself sets isMoving.
    // Without this exclusion a unit would interrupt its own walk to the object.
    working_ = &World()->Filter().With<InteractProcess>().Without<InteractStartFlag>().Without<InteractFinishFlag>().Build();
}

void InteractionInterruptSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& movements = world.GetStash<MovementComponent>();
    auto& targets = world.GetStash<Combat::TargetComponent>();
    auto& stops = world.GetStash<InteractStopFrame>();
    for (const Entity unit : *working_) {
        const MovementComponent* movement = movements.TryGet(unit);
        const Combat::TargetComponent* target = targets.TryGet(unit);
        if ((movement != nullptr && movement->isMoving) || (target != nullptr && target->isInAttackRange)) {
            // This only asks for the stop; the process system ends the interaction when it meets
            // the frame.
            stops.Set(unit, {});
        }
    }
}

// --- Movement ---

void InteractionMovementSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // A blocked unit keeps its process but is not steered, so it stays in the approach and its
    // timer does not start until the block is lifted.
    approaching_ = &world.Filter().With<InteractProcess>().With<TransformComponent>().Without<InteractBlockFlag>().Build();
    finished_ = &world.Filter().With<InteractFinishFlag>().Build();
}

void InteractionMovementSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& processes = world.GetStash<InteractProcess>();
    auto& holders = world.GetStash<InteractClipHolder>();
    auto& transforms = world.GetStash<TransformComponent>();
    auto& movements = world.GetStash<MovementComponent>();
    auto& agents = world.GetStash<Ecs::Common::UnitAgent>();
    for (const Entity unit : *approaching_) {
        InteractProcess* process = processes.TryGet(unit);
        if (process == nullptr || !process->isMovingToTarget || world.GetStash<InteractBlockFlag>().Has(unit)) {
            continue;
        }
        const InteractClipHolder* holder = Alive(world, process->clipHolder) ? holders.TryGet(process->clipHolder) : nullptr;
        if (holder == nullptr) {
            // The object is gone (or no longer interactable): never read it again.
            StopLocomotion(world, unit);
            // An object lost on the way is handled here, because the process system skips units
            // that are still approaching.
            FinishInteraction(world, unit, process->clipHolder, true);
            continue;
        }
        const Vector3 position = transforms.Get(unit).Position();
        const Kestrel::Engine::Transform* moveTarget = holder->interactMoveTarget.Get();
        // Without a move target the stand point is the unit's own position, so the distance is 0
        // and the unit arrives at once.
        const Vector3 stand = moveTarget != nullptr ? moveTarget->Position() : position;
        const Vector3 d{stand.x - position.x, stand.y - position.y, stand.z - position.z};
        const Ecs::Common::UnitAgent* agent = agents.TryGet(unit);
        Kestrel::Nav::PathFollowerComponent* path = agent != nullptr ? agent->Path() : nullptr;
        const float radius = path != nullptr ? path->Radius() : 0.0f;
        MovementComponent* movement = movements.TryGet(unit);
        // Squared values are compared, which saves a root: with radius 0.5 the limit is 0.25, so
        // an offset of (0.3, 0, 0.3), squared 0.18, counts as arrived.
        if (d.SqrMagnitude() > radius * radius) {
            if (movement != nullptr) {
                // The movement point is two-dimensional: ground x and z go into its x and y. An
                // offset of (3, 0, 4) gives the point (3, 4, 0).
                movement->point = Vector3{d.x, d.z, 0};
                movement->isMoving = true;
            }
        } else {
            StopLocomotion(world, unit);
            // From here the process system counts time, and this loop skips the unit from the next
            // update on.
            process->isMovingToTarget = false;
        }
        // Turning happens during the approach and in the update of arrival; after that the
        // rotation is left alone.
        if (const Kestrel::Engine::Transform* look = holder->interactLookTarget.Get(); look != nullptr && path != nullptr) {
            const Vector3 at = look->Position();
            // Height is dropped so that the unit turns on the ground plane and does not tilt
            // towards a higher or lower look point.
            const Vector3 direction{at.x - position.x, 0, at.z - position.z};
            // A unit standing on the look point has no direction to face, so it keeps its
            // rotation.
            if (direction.SqrMagnitude() > Vector3::kEpsilon * Vector3::kEpsilon) {
                path->SetRotation(Kestrel::Engine::Quaternion::LookRotation(direction));
            }
        }
    }
    // An interaction broken off during the approach still has isMoving set from the last steering
    // step; this clears it.
    for (const Entity unit : *finished_) {
        StopLocomotion(world, unit);
    }
}

// --- Process ---

InteractionProcessSystem::InteractionProcessSystem(std::shared_ptr<InteractAnimationSettings> settings)
    : settings_(std::move(settings)) {}

void InteractionProcessSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    using Ecs::Common::OneFrame::CleanupOrder;
    Ecs::Extensions::RegisterOneFrameFilter<InteractStopFrame>(world, CleanupOrder::Cleanup);
    Ecs::Extensions::RegisterOneFrameFilter<InteractedWithObjectFrame>(world, CleanupOrder::Cleanup);
    // A unit with a running process is left out, so a repeated request cannot reset its timer. A
    // blocked unit keeps its request until the block is gone.
    requested_ = &world.Filter().With<InteractStartFlag>().Without<InteractProcess>().Without<InteractBlockFlag>().Build();
    running_ = &world.Filter().With<InteractProcess>().Build();
    stopped_ = &world.Filter().With<InteractStopFrame>().Build();
}

void InteractionProcessSystem::OnUpdate(float deltaTime) {
    Kestrel::Ecs::World& world = *World();
    auto& starts = world.GetStash<InteractStartFlag>();
    auto& processes = world.GetStash<InteractProcess>();
    auto& holders = world.GetStash<InteractClipHolder>();
    for (const Entity unit : *requested_) {
        const InteractStartFlag* start = starts.TryGet(unit);
        if (start == nullptr || processes.Has(unit) || world.GetStash<InteractBlockFlag>().Has(unit)) {
            continue;
        }
        // Copied out first, because finishing removes the flag that `start` points to.
        const Entity object = start->clipHolder;
        if (!Alive(world, object)) {
            // The object cannot come back, so the request is ended instead of waiting.
            FinishInteraction(world, unit, object, true);
            continue;
        }
        const InteractClipHolder* holder = holders.TryGet(object);
        // The object is alive but has no clip to play: the request stays and is tried again in the
        // next update.
        if (holder == nullptr || !holder->interactClip.IsValid()) {
            continue;
        }
        float duration = 0;
        if (!settings_ || !settings_->TryGetTiming(holder->interactClip, duration)) {
            // Counted as no valid clip: the request waits. Said once per object and clip.
            static std::set<std::tuple<std::uint32_t, std::uint64_t, int, int>> reported;
            if (reported.emplace(object.worldId, object.Id().Value(), holder->interactClip.variant,
                                 holder->interactClip.clip).second) {
                Kestrel::Engine::Debug::LogError(fmt::format(
                    "Interaction object {}: variant {} clip {} lies outside the interaction settings",
                    object.Id().Value(), holder->interactClip.variant, holder->interactClip.clip));
            }
            continue;
        }
        // Each process begins as approaching, even when the unit already stands at the object; the
        // movement system decides on arrival. The timer therefore stays at 0 in this pass.
        processes.Set(unit, {0, duration, object, true});
    }
    for (const Entity unit : *running_) {
        InteractProcess* process = processes.TryGet(unit);
        if (process == nullptr || process->isMovingToTarget) {
            continue;
        }
        if (!Alive(world, process->clipHolder)) {
            FinishInteraction(world, unit, process->clipHolder, true);
            continue;
        }
        process->timer += deltaTime;
        // With a duration of 1 and steps of 0.4 the timer reads 0.4, 0.8 and 1.2, so the third
        // step ends the interaction. A duration of 0 ends it on the first step after arrival.
        if (process->timer >= process->duration) {
            FinishInteraction(world, unit, process->clipHolder, false);
        }
    }
    // Runs after the timers on purpose: a process that ran out just above is already removed, so a
    // stop in the same update does not turn its normal finish into an interrupted one.
    for (const Entity unit : *stopped_) {
        if (const InteractProcess* process = processes.TryGet(unit)) {
            FinishInteraction(world, unit, process->clipHolder, true);
        } else {
            // Nothing has started yet, so the stop cancels the waiting request.
            starts.Remove(unit);
        }
    }
}

// --- Animation ---

void InteractionAnimationSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // Having both components means the approach or the single pass after arrival, since the
    // cleanup then drops the start flag. This is what makes the clip play once.
    arriving_ = &world.Filter().With<InteractStartFlag>().With<InteractProcess>().Build();
    finished_ = &world.Filter().With<InteractFinishFlag>().Build();
}

void InteractionAnimationSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& processes = world.GetStash<InteractProcess>();
    auto& holders = world.GetStash<InteractClipHolder>();
    auto& animators = world.GetStash<UnitAnimator>();
    for (const Entity unit : *arriving_) {
        const InteractProcess* process = processes.TryGet(unit);
        if (process == nullptr) {
            continue;
        }
        UnitAnimator* animator = animators.TryGet(unit);
        if (animator != nullptr) {
            animator->SetMovingToInteractTarget(process->isMovingToTarget);
        }
        if (process->isMovingToTarget) {
            continue;
        }
        // Requested even when there is no animator or clip; the finish branch below asks for the
        // slot to be opened again.
        world.GetStash<CloseWearableSlotRequest>().Set(unit, {WearableSlot::Weapon});
        const InteractClipHolder* holder = Alive(world, process->clipHolder) ? holders.TryGet(process->clipHolder) : nullptr;
        if (animator != nullptr && holder != nullptr && holder->interactClip.IsValid()) {
            animator->AnimateInteraction(holder->interactClip.variant, holder->interactClip.clip);
        }
    }
    auto& finishes = world.GetStash<InteractFinishFlag>();
    for (const Entity unit : *finished_) {
        const InteractFinishFlag* finish = finishes.TryGet(unit);
        if (finish == nullptr) {
            continue;
        }
        UnitAnimator* animator = animators.TryGet(unit);
        if (animator != nullptr) {
            animator->SetMovingToInteractTarget(false);
        }
        // Asked for on each finish, including one that came before arrival, when the slot had not
        // been closed.
        world.GetStash<OpenWearableSlotRequest>().Set(unit, {WearableSlot::Weapon});
        const InteractClipHolder* holder = Alive(world, finish->clipHolder) ? holders.TryGet(finish->clipHolder) : nullptr;
        // A clip that ran its full time is not stopped; only an interruption cuts it short.
        if (finish->isInterrupted && animator != nullptr && holder != nullptr && holder->interactClip.IsValid()) {
            animator->StopInteraction();
        }
    }
}

// --- Cleanup ---

void InteractionCleanupSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    arrived_ = &world.Filter().With<InteractStartFlag>().With<InteractProcess>().Build();
    finished_ = &world.Filter().With<InteractFinishFlag>().Build();
}

void InteractionCleanupSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& processes = world.GetStash<InteractProcess>();
    auto& starts = world.GetStash<InteractStartFlag>();
    for (const Entity unit : *arrived_) {
        const InteractProcess* process = processes.TryGet(unit);
        // Units still on their way keep the start flag, which shields them from the interrupt
        // system.
        if (process != nullptr && !process->isMovingToTarget) {
            starts.Remove(unit);
        }
    }
    auto& finishes = world.GetStash<InteractFinishFlag>();
    for (const Entity unit : *finished_) {
        // A flag left behind would keep the unit out of the interrupt filter and stop its
        // locomotion in each update.
        finishes.Remove(unit);
    }
}

}  // namespace Cobbleton::Units
