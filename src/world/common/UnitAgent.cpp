/*
 * Steers a unit by passing each call on to its path follower, avoidance controller and colliders.
 * The parts are looked up through their Refs on every call, so one that is missing does not stop
 * the others from being set. Disable and Enable are a pair; Destroy reaches further, and Enable
 * does not undo all of it.
 */
#include "world/common/UnitAgent.h"

#include <algorithm>

#include "platform/engine/math/Mathf.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Ecs::Common {

using Kestrel::Engine::Vector3;

// A follower that may not move counts as still, whatever velocity it reports.
bool UnitAgent::IsMoving() const {
    Kestrel::Nav::PathFollowerComponent* path = Path();
    if (path == nullptr || !path->CanMove()) {
        return false;
    }
    const Vector3 velocity = path->Velocity();
    // Compares the squared speed, which avoids a root, and leaves out y: a unit falling straight
    // down at (0, -5, 0) is not moving.
    return velocity.x * velocity.x + velocity.z * velocity.z > Kestrel::Engine::Mathf::Epsilon;
}

// Returns 0 without a follower, a value below the minimum that the setter lets through.
float UnitAgent::GetEndReachDistance() const {
    Kestrel::Nav::PathFollowerComponent* path = Path();
    return path != nullptr ? path->EndReachedDistance() : 0.0f;
}

void UnitAgent::SetEndReachDistance(float value) {
    if (Kestrel::Nav::PathFollowerComponent* path = Path()) {
        // 0.02 is raised to 0.1; 2 stays 2.
        path->SetEndReachedDistance(std::max(MinEndReachDistance, value));
    }
}

void UnitAgent::SetMaxSpeed(float maxSpeed) {
    if (Kestrel::Nav::PathFollowerComponent* path = Path()) {
        path->SetMaxSpeed(maxSpeed);
    }
}

void UnitAgent::SetDestination(Vector3 point) {
    if (Kestrel::Nav::PathFollowerComponent* path = Path()) {
        path->SetDestination(point);
    }
}

void UnitAgent::AllowAutoRotation(bool allowed) {
    if (Kestrel::Nav::PathFollowerComponent* path = Path()) {
        path->SetEnableRotation(allowed);
    }
}

void UnitAgent::SetCanMove(bool canMove) {
    if (Kestrel::Nav::PathFollowerComponent* path = Path()) {
        path->SetCanMove(canMove);
        // The two follower switches are opposites and have to change together, since IsMoving
        // reads only CanMove.
        path->SetIsStopped(!canMove);
    }
    if (Kestrel::Nav::AvoidanceControllerComponent* rvo = RVO()) {
        rvo->SetLocked(!canMove);
    }
}

// Leaves CanMove and the avoidance lock as they are; a unit that must also stand still needs
// SetCanMove(false).
void UnitAgent::Disable() {
    if (Kestrel::Nav::PathFollowerComponent* path = Path()) {
        path->SetConstrainInsideGraph(false);
        path->SetGravity(Vector3::Zero());
    }
    SetCollidersEnabled(false);
}

void UnitAgent::Enable() {
    if (Kestrel::Nav::PathFollowerComponent* path = Path()) {
        path->SetConstrainInsideGraph(true);
        // Takes the current physics gravity, not the value the follower had before Disable.
        path->SetGravity(Kestrel::Engine::Physics::Gravity());
    }
    SetCollidersEnabled(true);
}

void UnitAgent::Teleport(Vector3 position) {
    if (Kestrel::Nav::PathFollowerComponent* path = Path()) {
        path->Teleport(position);
    }
}

// Switches the components off but destroys nothing. Enable would bring back the colliders, not the
// follower or the avoidance controller.
void UnitAgent::Destroy() {
    if (Kestrel::Nav::PathFollowerComponent* path = Path()) {
        path->SetEnabled(false);
    }
    SetCollidersEnabled(false);
    if (Kestrel::Nav::AvoidanceControllerComponent* rvo = RVO()) {
        rvo->SetEnabled(false);
    }
}

// Goes through the colliders list alone; capsuleCollider is switched only if it is in that list
// too.
void UnitAgent::SetCollidersEnabled(bool enabled) {
    for (const auto& collider : settings.colliders) {
        if (Kestrel::Engine::Collider* live = collider.Get()) {
            live->SetEnabled(enabled);
        }
    }
}

void UnitAgent::Settings::DeclareFields(Kestrel::Engine::FieldList<Settings>& fields) {
    fields.Add("colliders", &Settings::colliders)
        .Add("capsuleCollider", &Settings::capsuleCollider)
        .Add("seeker", &Settings::seeker)
        .Add("aiPath", &Settings::aiPath)
        .Add("rvo", &Settings::rvo);
}

}  // namespace Cobbleton::Ecs::Common
