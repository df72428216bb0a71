#pragma once

#include "combat/targeting/ChaserSet.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/World.h"

namespace Cobbleton::Combat {

// The side a unit stands on: two units are on one team when their `team` is the same entity.
struct TeamComponent {
    Kestrel::Ecs::Entity team;
};

// Some unit has this unit as its current target (kept in step with TargetComponent::chasers).
struct IsChasedFlag {};

// The unit is never chosen as a target.
struct IgnorableTargetFlag {};

// On enemies: within the aggression radius the player becomes the target, beyond the interest
// radius it is dropped; the chase time applies after a hit.
struct TargetSeeker {
    float radiusOfAggression = 0;
    float radiusOfInterest = 0;
    float chaseTimeAfterHit = 0;
};

// A unit's target, and the units whose target it is. Targets change through UpdateTarget and
// ClearCurrent so that every chasers set and IsChasedFlag match who targets whom.
struct TargetComponent {
    Kestrel::Ecs::Entity current;
    ChaserSet chasers;
    bool isInInterestRange = false;
    bool isInAttackRange = false;

    bool HasCurrentTarget() const { return current.IsAlive(); }

    // IsChasedFlag on the entity follows whether anyone chases it; nothing without a TargetComponent.
    static void UpdateChaseState(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) {
        const TargetComponent* target = world.GetStash<TargetComponent>().TryGet(entity);
        if (target == nullptr) {
            return;
        }
        auto& chased = world.GetStash<IsChasedFlag>();
        if (target->chasers.empty()) {
            chased.Remove(entity);
        } else {
            chased.TryAdd(entity);
        }
    }

    // Leaves the chasers of the live current target and drops it; a dead target is left as it is.
    void ClearCurrent(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity self) {
        if (!HasCurrentTarget()) {
            return;
        }
        RemoveFromChasers(world, self);
        current = {};
    }

    // Points the unit at a new target (or none), moving it between the chasers sets.
    static void UpdateTarget(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit, Kestrel::Ecs::Entity newTarget) {
        TargetComponent* self = world.GetStash<TargetComponent>().TryGet(unit);
        if (self == nullptr || self->current == newTarget) {
            return;
        }
        if (self->HasCurrentTarget()) {
            self->RemoveFromChasers(world, unit);
        }
        self->current = newTarget;
        if (newTarget.IsAlive()) {
            if (TargetComponent* target = world.GetStash<TargetComponent>().TryGet(newTarget)) {
                target->chasers.insert(unit.Id());
                UpdateChaseState(world, newTarget);
            }
            self->isInInterestRange = true;
        } else {
            self->isInInterestRange = false;
            self->isInAttackRange = false;
        }
    }

private:
    void RemoveFromChasers(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity self) {
        if (TargetComponent* target = world.GetStash<TargetComponent>().TryGet(current)) {
            target->chasers.erase(self.Id());
            UpdateChaseState(world, current);
        }
    }
};

}  // namespace Cobbleton::Combat
