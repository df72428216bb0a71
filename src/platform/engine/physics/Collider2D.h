#pragma once

#include "platform/engine/math/Vector2.h"
#include "platform/engine/objects/Component.h"

namespace Kestrel::Engine {

template <class T>
class FieldList;

// A 2D shape in the plane z = its object's z, facing the camera's axis. Only ray intersection uses
// them (Physics2D::GetRayIntersection).
class Collider2D : public Component {
public:
    Vector2 Offset() const { return offset_; }
    void SetOffset(Vector2 offset) { offset_ = offset; }
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger) { isTrigger_ = isTrigger; }
    // Whether a point of the object's plane, in world space, lies inside the shape.
    virtual bool OverlapPoint(Vector2 point) const = 0;

protected:
    Collider2D() { DropAllMessages(); }

private:
    friend class PhysicsScene2D;
    friend class Transform;
    void OnEnableInternal() override;
    void OnDisableInternal() override;
    void OnTransformChanged() {}

    Vector2 offset_;
    bool isTrigger_ = false;
    int index_ = -1;
};

class BoxCollider2D final : public Collider2D {
public:
    Vector2 Size() const { return size_; }
    void SetSize(Vector2 size) { size_ = size; }
    bool OverlapPoint(Vector2 point) const override;
    static void DeclareFields(FieldList<BoxCollider2D>& fields);

private:
    Vector2 size_ = Vector2::One();
};

class CircleCollider2D final : public Collider2D {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }
    bool OverlapPoint(Vector2 point) const override;
    static void DeclareFields(FieldList<CircleCollider2D>& fields);

private:
    float radius_ = 0.5f;
};

}  // namespace Kestrel::Engine
