/*
 * Finds the 2D collider that a 3D ray meets first, and keeps the list of colliders it searches.
 * Colliders join the runtime's PhysicsScene2D when enabled and leave it when disabled; each
 * carries its index in that list. A query turns the ray into one point on each collider's plane
 * and lets the collider's own OverlapPoint decide. The field declarations give scene loading and
 * copying access to the same settings.
 */
#include "platform/engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Collider2D.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {

namespace {

// The point in the collider's own 2D frame (offset not removed).
Vector2 ToLocal(const Collider2D& collider, Vector2 point) {
    const Transform& transform = collider.GetTransform();
    // The object's own z puts the point in the object's plane; with another z, a tilted object
    // would give a shifted local x and y.
    const Vector3 local = transform.InverseTransformPoint(Vector3{point.x, point.y, transform.Position().z});
    return {local.x, local.y};
}

}  // namespace

void Collider2D::OnEnableInternal() {
    OwnerRuntime().GetPhysicsScene2D().Register(*this);
    GetGameObject().liveColliders2D_.push_back(this);
}

void Collider2D::OnDisableInternal() {
    std::erase(GetGameObject().liveColliders2D_, this);
    OwnerRuntime().GetPhysicsScene2D().Unregister(*this);
}

// The test runs in local space, so rotation and scale are already undone. Edges count as inside:
// size (2, 1) with offset (1, 0) accepts local x from 0 to 2 and y from -0.5 to 0.5.
bool BoxCollider2D::OverlapPoint(Vector2 point) const {
    const Vector2 local = ToLocal(*this, point) - Offset();
    return std::fabs(local.x) <= std::fabs(size_.x) * 0.5f && std::fabs(local.y) <= std::fabs(size_.y) * 0.5f;
}

bool CircleCollider2D::OverlapPoint(Vector2 point) const {
    const Transform& transform = GetTransform();
    const Vector3 scale = transform.LossyScale();
    // A circle stays a circle under uneven scale by taking the larger axis: radius 0.5 with scale
    // (2, -3) gives 1.5.
    const float factor = std::max(std::fabs(scale.x), std::fabs(scale.y));
    const Vector3 center = transform.TransformPoint(Vector3{Offset().x, Offset().y, 0});
    const float radius = std::fabs(radius_) * factor;
    return (Vector2{center.x, center.y} - point).SqrMagnitude() <= radius * radius;
}

void PhysicsScene2D::Register(Collider2D& collider) {
    if (collider.index_ >= 0) {
        return;
    }
    collider.index_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&collider);
}

void PhysicsScene2D::Unregister(Collider2D& collider) {
    if (collider.index_ < 0) {
        return;
    }
    // Erased in place, not swapped with the last, because list order settles ties between equally
    // near colliders. Those behind move down one and need their index_ rewritten.
    colliders_.erase(colliders_.begin() + collider.index_);
    for (std::size_t i = static_cast<std::size_t>(collider.index_); i < colliders_.size(); ++i) {
        colliders_[i]->index_ = static_cast<int>(i);
    }
    collider.index_ = -1;
}

RaycastHit2D PhysicsScene2D::GetRayIntersection(const Ray& ray, float distance, int layerMask) const {
    RaycastHit2D best;
    for (Collider2D* collider : colliders_) {
        const int layer = collider->GetGameObject().Layer();
        if ((static_cast<unsigned>(layerMask) & (1u << layer)) == 0) {
            continue;
        }
        if (collider->IsTrigger() && !queriesHitTriggers_) {
            continue;
        }
        const float planeZ = collider->GetTransform().Position().z;
        // A ray running parallel to the planes has no single crossing point, and the division
        // below would blow up.
        if (std::fabs(ray.direction.z) < 1e-12f) {
            continue;
        }
        const float t = (planeZ - ray.origin.z) / ray.direction.z;
        // The >= keeps the earlier collider on a tie. From z = -10 with direction z = 1, a plane
        // at z = 0 gives t = 10; planes behind the origin give a negative t.
        if (t < 0 || t > distance || (best.collider != nullptr && t >= best.distance)) {
            continue;
        }
        const Vector3 point = ray.GetPoint(t);
        if (collider->OverlapPoint({point.x, point.y})) {
            best.collider = collider;
            best.point = {point.x, point.y};
            best.distance = t;
        }
    }
    return best;
}

namespace {

template <class T>
void AddCommonFields(FieldList<T>& fields) {
    // Both fields go through the setters, when read and when copied, so whatever a setter does
    // beyond storing the value also happens here.
    fields
        .Add(
            "isTrigger", [](T& collider, const FieldValue& value) { collider.SetIsTrigger(value.AsBool()); },
            [](const T& from, T& to, const CopyMap&) { to.SetIsTrigger(from.IsTrigger()); })
        .Add(
            "offset",
            [](T& collider, const FieldValue& value) {
                Vector2 offset;
                value.Read(offset);
                collider.SetOffset(offset);
            },
            [](const T& from, T& to, const CopyMap&) { to.SetOffset(from.Offset()); });
}

}  // namespace

void BoxCollider2D::DeclareFields(FieldList<BoxCollider2D>& fields) {
    AddCommonFields(fields);
    fields.Add("size", &BoxCollider2D::size_);
}

void CircleCollider2D::DeclareFields(FieldList<CircleCollider2D>& fields) {
    AddCommonFields(fields);
    fields.Add("radius", &CircleCollider2D::radius_);
}

RaycastHit2D Physics2D::GetRayIntersection(const Ray& ray, float distance, int layerMask) {
    return Runtime::Current().GetPhysicsScene2D().GetRayIntersection(ray, distance, layerMask);
}

}  // namespace Kestrel::Engine
