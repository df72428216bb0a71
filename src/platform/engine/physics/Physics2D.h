#pragma once

#include <vector>

#include "platform/engine/math/Ray.h"
#include "platform/engine/math/Vector2.h"

namespace Kestrel::Engine {

class Collider2D;
class Runtime;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    // Along the 3D ray.
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

// The runtime's 2D colliders.
class PhysicsScene2D {
public:
    bool QueriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    // The first 2D collider that the 3D ray passes through within `distance`, among the layers of
    // `layerMask`: the ray meets each collider's plane (z = its object's z) and hits when that point is
    // inside the shape. Nearest along the ray wins; ties go to the collider that joined first.
    RaycastHit2D GetRayIntersection(const Ray& ray, float distance, int layerMask) const;

    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);

private:
    std::vector<Collider2D*> colliders_;
    bool queriesHitTriggers_ = true;
};

struct Physics2D {
    static constexpr int AllLayers = -1;
    static RaycastHit2D GetRayIntersection(const Ray& ray, float distance = Mathf::Infinity,
                                           int layerMask = AllLayers);
};

}  // namespace Kestrel::Engine
