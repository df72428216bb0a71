/*
 * Fills the component from a collider by testing for box, capsule and sphere in turn, and later
 * switches that collider off through the stored Ref. A null collider matches no kind and leaves
 * the height at 0.
 */
#include "world/common/PhysicsComponent.h"

#include "platform/engine/math/Mathf.h"

namespace Cobbleton::Ecs::Common {

using namespace Kestrel::Engine;

PhysicsComponent PhysicsComponent::Create(Collider* collider, float radius) {
    PhysicsComponent component;
    component.collider = Ref<Collider>(collider);
    float height = 0;
    float derivedRadius = radius;
    if (const auto* box = dynamic_cast<const BoxCollider*>(collider)) {
        // Size.y 2 with centre.y 1 gives height 2 and radius 1.
        height = box->Size().y * 0.5f + box->Center().y;
        derivedRadius = box->Size().y * 0.5f;
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(collider)) {
        height = capsule->Height() * 0.5f + capsule->Center().y;
        derivedRadius = capsule->Radius();
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(collider)) {
        height = sphere->Radius() * 0.5f + sphere->Center().y;
        derivedRadius = sphere->Radius();
    }
    component.height = height;
    // The given radius replaces only the derived radius, not the height: 0.4 for a capsule of
    // radius 0.5 stays 0.4, while 0 gives 0.5.
    component.radius = radius < Mathf::Epsilon ? derivedRadius : radius;
    return component;
}

void PhysicsComponent::DisableCollider() {
    if (Collider* live = collider.Get()) {
        live->SetEnabled(false);
    }
}

}  // namespace Cobbleton::Ecs::Common
