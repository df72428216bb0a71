#pragma once

#include "platform/engine/objects/Ref.h"
#include "platform/engine/physics/Collider.h"

namespace Cobbleton::Ecs::Common {

// An entity's collider with the height (top above the origin) and radius the game reads of it.
struct PhysicsComponent {
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> collider;
    float height = 0;
    float radius = 0;

    // Height and radius by the collider's kind: a box's size.y / 2 + centre.y (radius size.y / 2),
    // a capsule's height / 2 + centre.y (its radius), a sphere's radius / 2 + centre.y — half the
    // radius, which callers rely on — (its radius); 0 (the given radius) for none or another kind.
    // A given radius at or above the engine's epsilon is kept in every case.
    static PhysicsComponent Create(Kestrel::Engine::Collider* collider, float radius);

    // Disables the collider while it exists.
    void DisableCollider();
};

}  // namespace Cobbleton::Ecs::Common
