#pragma once

#include "platform/engine/math/Bounds.h"
#include "platform/engine/math/Ray.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/physics/Geometry.h"

namespace Kestrel::Engine {

struct RaycastHit;
template <class T>
class FieldList;

// A 3D collision shape on its object. It takes part in queries and trigger callbacks while enabled
// on an active object of a loaded scene. Shapes follow the object's transform: position, rotation
// and (lossy) scale, read when a query or a fixed step needs them.
class Collider : public Component {
public:
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger);

    // The world-space axis-aligned box around the shape.
    Bounds GetBounds() const;
    // The point of the shape nearest to `position`; `position` itself when it is inside.
    Vector3 ClosestPoint(Vector3 position) const;
    // Against this collider only, whatever its layer, trigger flag or enabled state.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    // The shape in world space at the object's pose, or at the given pose instead.
    WorldShape GetWorldShape() const;
    virtual WorldShape ShapeAt(Vector3 position, Quaternion rotation, Vector3 scale) const = 0;

protected:
    Collider() { DropAllMessages(); }
    // Subclasses call it when a dimension changes.
    void ShapeChanged();

private:
    friend class PhysicsScene;
    friend class Transform;

    void OnEnableInternal() override;
    void OnDisableInternal() override;
    void OnTransformChanged();

    bool isTrigger_ = false;
    int proxy_ = -1;
};

class BoxCollider final : public Collider {
public:
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center);
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 size);
    WorldShape ShapeAt(Vector3 position, Quaternion rotation, Vector3 scale) const override;

    // "isTrigger", "center" and the shape's dimensions, as named by the accessors.
    static void DeclareFields(FieldList<BoxCollider>& fields);

private:
    Vector3 center_;
    Vector3 size_ = Vector3::One();
};

class SphereCollider final : public Collider {
public:
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    // The radius grows with the largest of the three scale factors.
    WorldShape ShapeAt(Vector3 position, Quaternion rotation, Vector3 scale) const override;

    // "isTrigger", "center" and the shape's dimensions, as named by the accessors.
    static void DeclareFields(FieldList<SphereCollider>& fields);

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    // End to end, caps included; never less than twice the radius.
    float Height() const { return height_; }
    void SetHeight(float height);
    // The axis the capsule lies along: 0 x, 1 y, 2 z.
    int Direction() const { return direction_; }
    void SetDirection(int direction);
    // The radius grows with the larger scale across the axis, the height with the scale along it.
    WorldShape ShapeAt(Vector3 position, Quaternion rotation, Vector3 scale) const override;

    // "isTrigger", "center" and the shape's dimensions, as named by the accessors.
    static void DeclareFields(FieldList<CapsuleCollider>& fields);

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace Kestrel::Engine
