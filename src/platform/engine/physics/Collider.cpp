/*
 * Turns a collider's local dimensions and its object's pose into a world shape, and tells the
 * physics scene when that shape may have changed. Each ShapeAt applies scale, rotation and
 * position to its own dimensions; bounds, closest point and raycast get their shape through
 * GetWorldShape. Enabling registers the collider with the scene and disabling unregisters it,
 * while setters and transform changes mark it dirty in between. A negative proxy_ holds these
 * notices back, so dimensions can also be set outside the scene.
 */
#include "platform/engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Exceptions.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsScene.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {

namespace {

// Mirroring scales are negative, but extents must not be: the box code clamps between -half and
// half, and std::clamp is undefined when the lower bound exceeds the upper.
Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

}  // namespace

void Collider::SetIsTrigger(bool isTrigger) {
    if (isTrigger_ == isTrigger) {
        return;
    }
    isTrigger_ = isTrigger;
    if (proxy_ >= 0) {
        OwnerRuntime().GetPhysicsScene().TriggerFlagChanged(*this);
    }
}

WorldShape Collider::GetWorldShape() const {
    // The pose is read on each call, so the result follows the object even while the collider is
    // disabled.
    const Transform& transform = GetTransform();
    return ShapeAt(transform.Position(), transform.Rotation(), transform.LossyScale());
}

Bounds Collider::GetBounds() const {
    Vector3 min;
    Vector3 max;
    Geometry::Aabb(GetWorldShape(), min, max);
    Bounds bounds;
    bounds.SetMinMax(min, max);
    return bounds;
}

Vector3 Collider::ClosestPoint(Vector3 position) const {
    return Geometry::ClosestPoint(GetWorldShape(), position);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    float distance = 0;
    Vector3 normal;
    // On a miss, which includes a ray starting inside the shape, hit is left untouched.
    if (!Geometry::Raycast(GetWorldShape(), ray.origin, ray.direction, maxDistance, distance, normal)) {
        return false;
    }
    hit.collider = const_cast<Collider*>(this);
    hit.distance = distance;
    hit.point = ray.GetPoint(distance);
    hit.normal = normal;
    return true;
}

void Collider::ShapeChanged() {
    if (proxy_ >= 0) {
        OwnerRuntime().GetPhysicsScene().MarkDirty(*this);
    }
}

void Collider::OnTransformChanged() {
    if (proxy_ >= 0) {
        OwnerRuntime().GetPhysicsScene().MarkDirty(*this);
    }
}

void Collider::OnEnableInternal() {
    // The collider is now held by both the scene and its object's list; OnDisableInternal must
    // take it out of both, and does so in reverse order.
    OwnerRuntime().GetPhysicsScene().Register(*this);
    GetGameObject().liveColliders_.push_back(this);
}

void Collider::OnDisableInternal() {
    auto& live = GetGameObject().liveColliders_;
    std::erase(live, this);
    OwnerRuntime().GetPhysicsScene().Unregister(*this);
}

void BoxCollider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 size) {
    size_ = size;
    ShapeChanged();
}

WorldShape BoxCollider::ShapeAt(Vector3 position, Quaternion rotation, Vector3 scale) const {
    // The centre is scaled along the local axes before it is rotated. At position (10, 0, 0),
    // unrotated, with centre (1, 0, 0), size 1 and scale (-2, 1, 1), the box sits at (8, 0, 0)
    // with half extents (1, 0.5, 0.5).
    const Vector3 center = position + rotation * Vector3::Scale(center_, scale);
    return WorldShape::Box(center, Abs(Vector3::Scale(size_, scale)) * 0.5f, rotation);
}

void SphereCollider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

WorldShape SphereCollider::ShapeAt(Vector3 position, Quaternion rotation, Vector3 scale) const {
    const Vector3 a = Abs(scale);
    // A sphere cannot stretch, so the largest factor wins: radius 0.5 under scale (1, -3, 2)
    // becomes 1.5.
    const float factor = std::max({a.x, a.y, a.z});
    return WorldShape::Sphere(position + rotation * Vector3::Scale(center_, scale),
                              std::fabs(radius_) * factor);
}

void CapsuleCollider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    // ShapeAt uses the direction as a vector index, so a value outside 0 to 2 must not be stored.
    if (direction < 0 || direction > 2) {
        throw ArgumentOutOfRangeException("A capsule's direction is 0 (x), 1 (y) or 2 (z)");
    }
    direction_ = direction;
    ShapeChanged();
}

WorldShape CapsuleCollider::ShapeAt(Vector3 position, Quaternion rotation, Vector3 scale) const {
    const Vector3 a = Abs(scale);
    const float along = a[direction_];
    // The two other axes, wrapping round: for direction 2 they are 0 and 1.
    const float across = std::max(a[(direction_ + 1) % 3], a[(direction_ + 2) % 3]);
    const float radius = std::fabs(radius_) * across;
    // Without this minimum, half below could turn negative and a short capsule would grow longer;
    // with it, the capsule shrinks to a sphere with equal ends. For direction 1, radius 0.5,
    // height 2 and scale (2, 3, 1), the radius is 1, the height 6 and the segment ends lie 2 from
    // the centre.
    const float height = std::max(std::fabs(height_) * along, radius * 2.0f);
    Vector3 axis;
    axis[direction_] = 1;
    const Vector3 center = position + rotation * Vector3::Scale(center_, scale);
    const Vector3 half = rotation * axis * (height * 0.5f - radius);
    return WorldShape::Capsule(center - half, center + half, radius);
}

namespace {

// Goes through the setter because isTrigger_ is private to Collider, and because a registered
// collider must report the change to the scene.
template <class T>
void AddTriggerField(FieldList<T>& fields) {
    fields.Add(
        "isTrigger", [](T& collider, const FieldValue& value) { collider.SetIsTrigger(value.AsBool()); },
        [](const T& from, T& to, const CopyMap&) { to.SetIsTrigger(from.IsTrigger()); });
}

}  // namespace

void BoxCollider::DeclareFields(FieldList<BoxCollider>& fields) {
    AddTriggerField(fields);
    fields.Add("center", &BoxCollider::center_).Add("size", &BoxCollider::size_);
}

void SphereCollider::DeclareFields(FieldList<SphereCollider>& fields) {
    AddTriggerField(fields);
    fields.Add("center", &SphereCollider::center_).Add("radius", &SphereCollider::radius_);
}

void CapsuleCollider::DeclareFields(FieldList<CapsuleCollider>& fields) {
    AddTriggerField(fields);
    fields.Add("center", &CapsuleCollider::center_)
        .Add("radius", &CapsuleCollider::radius_)
        .Add("height", &CapsuleCollider::height_)
        .Add(
            "direction",
            [](CapsuleCollider& capsule, const FieldValue& value) {
                // Asks for the range SetDirection accepts, as ShapeAt indexes with the result.
                capsule.direction_ = static_cast<int>(value.AsInt(0, 2));
            },
            [](const CapsuleCollider& from, CapsuleCollider& to, const CopyMap&) {
                to.direction_ = from.direction_;
            });
}

}  // namespace Kestrel::Engine
