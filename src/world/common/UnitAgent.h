#pragma once

#include <vector>

#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/physics/Collider.h"
#include "platform/nav/engine/AvoidanceControllerComponent.h"
#include "platform/nav/engine/PathFollowerComponent.h"
#include "platform/nav/engine/PathSeekerComponent.h"

namespace Kestrel::Engine {
template <class T>
class FieldList;
}

namespace Cobbleton::Ecs::Common {

// A unit's navigation agent: its path follower, path seeker and avoidance controller, and its
// colliders. Parts not set (or gone with their object) are skipped.
struct UnitAgent {
    // Editor data (scene references).
    struct Settings {
        std::vector<Kestrel::Engine::Ref<Kestrel::Engine::Collider>> colliders;
        Kestrel::Engine::Ref<Kestrel::Engine::CapsuleCollider> capsuleCollider;
        Kestrel::Engine::Ref<Kestrel::Nav::PathSeekerComponent> seeker;
        Kestrel::Engine::Ref<Kestrel::Nav::PathFollowerComponent> aiPath;
        Kestrel::Engine::Ref<Kestrel::Nav::AvoidanceControllerComponent> rvo;

        // "colliders", "capsuleCollider", "seeker", "aiPath", "rvo".
        static void DeclareFields(Kestrel::Engine::FieldList<Settings>& fields);
    };

    static constexpr float MinEndReachDistance = 0.1f;

    Settings settings;

    Kestrel::Nav::PathSeekerComponent* Seeker() const { return settings.seeker.Get(); }
    Kestrel::Nav::PathFollowerComponent* Path() const { return settings.aiPath.Get(); }
    Kestrel::Nav::AvoidanceControllerComponent* RVO() const { return settings.rvo.Get(); }

    // The follower may move and its horizontal velocity is not zero.
    bool IsMoving() const;
    float GetEndReachDistance() const;
    // At least MinEndReachDistance.
    void SetEndReachDistance(float value);
    void SetMaxSpeed(float maxSpeed);
    void SetDestination(Kestrel::Engine::Vector3 point);
    void AllowAutoRotation(bool allowed);
    // Moving, not stopped and free to be pushed; or still, stopped and an obstacle to others.
    void SetCanMove(bool canMove);
    // Off the mesh: no longer kept inside it, no gravity, colliders off.
    void Disable();
    // Back on the mesh with the physics gravity, colliders on.
    void Enable();
    // Jumps there and drops the path.
    void Teleport(Kestrel::Engine::Vector3 position);
    // Follower, colliders and avoidance off.
    void Destroy();

private:
    void SetCollidersEnabled(bool enabled);
};

}  // namespace Cobbleton::Ecs::Common
