/*
 * Forwards the static physics calls to the PhysicsScene of the current Runtime, so that a caller
 * needs no scene object at hand. Nothing is stored here: colliders, gravity, the trigger setting
 * and the ignored layer pairs belong to the scene. Queries go straight there, where moved
 * colliders are brought up to date before the search. ClosestPoint is the exception: it works from
 * the given collider and pose through Geometry and asks no scene.
 */
#include "platform/engine/physics/Physics.h"

#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsScene.h"

namespace Kestrel::Engine {

namespace {
PhysicsScene& World() {
    return Runtime::Current().GetPhysicsScene();
}
}  // namespace

// A default or missed hit has no collider, so the answer is null and callers must check it before
// use.
Transform* RaycastHit::GetTransform() const {
    return collider != nullptr ? &collider->GetTransform() : nullptr;
}
GameObject* RaycastHit::GetGameObject() const {
    return collider != nullptr ? &collider->GetGameObject() : nullptr;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return World().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return World().Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    // The scene needs somewhere to write its hit; this one is dropped, as the caller wants just
    // the yes or no.
    return World().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers) {
    return World().RaycastNonAlloc(ray.origin, ray.direction, results, maxDistance, layerMask, triggers);
}

int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results,
                                   int layerMask, QueryTriggerInteraction triggers) {
    return World().OverlapSphere(position, radius, results, layerMask, triggers);
}

int Physics::OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::span<Collider*> results,
                                Quaternion orientation, int layerMask, QueryTriggerInteraction triggers) {
    return World().OverlapBox(center, halfExtents, orientation, results, layerMask, triggers);
}

int Physics::OverlapCapsuleNonAlloc(Vector3 point0, Vector3 point1, float radius,
                                    std::span<Collider*> results, int layerMask,
                                    QueryTriggerInteraction triggers) {
    return World().OverlapCapsule(point0, point1, radius, results, layerMask, triggers);
}

// The shape is built from the given pose and the collider's present world scale, so a collider can
// be tried at a place where it does not stand, registered or not.
Vector3 Physics::ClosestPoint(Vector3 point, const Collider& collider, Vector3 position,
                              Quaternion rotation) {
    return Geometry::ClosestPoint(collider.ShapeAt(position, rotation, collider.GetTransform().LossyScale()),
                                  point);
}

Vector3 Physics::Gravity() {
    return World().Gravity();
}
void Physics::SetGravity(Vector3 gravity) {
    World().SetGravity(gravity);
}
bool Physics::QueriesHitTriggers() {
    return World().QueriesHitTriggers();
}
void Physics::SetQueriesHitTriggers(bool hit) {
    World().SetQueriesHitTriggers(hit);
}
// Bears on trigger contacts and on pushing bodies out, not on raycasts or overlaps, which filter
// by layerMask. A layer outside 0..31 throws.
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    World().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return World().GetIgnoreLayerCollision(layer1, layer2);
}

}  // namespace Kestrel::Engine
