/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and into the local x and
 * y of the object's transform. The size is not stored: GetRect works it out from the parent's
 * rectangle, and so on up the chain. A setter that changes a value ends in Apply, which places
 * this transform and then walks down, because the children's places depend on this rectangle's
 * size and pivot.
 */
#include "platform/engine/ui/RectTransform.h"

#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"

namespace Kestrel::Engine {

void RectTransform::DeclareFields(FieldList<RectTransform>& fields) {
    fields.Add("anchorMin", &RectTransform::anchorMin_)
        .Add("anchorMax", &RectTransform::anchorMax_)
        .Add("anchoredPosition", &RectTransform::anchoredPosition_)
        .Add("sizeDelta", &RectTransform::sizeDelta_)
        .Add("pivot", &RectTransform::pivot_);
}

RectTransform::RectTransform() {
    DropAllMessages();
}

// The field list holds member pointers, which go past the setters, so values written that way
// reach the transform at the next Apply, such as this one.
void RectTransform::Awake() {
    Apply();
}

RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = GetTransform().Parent();
    // A parent without a rect transform leaves the cached reference empty, so it is searched again
    // on the next call and one added later is found.
    if (parent != parentSeen_ || !parentRect_) {
        parentSeen_ = parent;
        parentRect_ = parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
    }
    return parentRect_.Get();
}

// Anchors 0 and 1 across a parent 800 wide with a sizeDelta of -20 give a width of 780; a pivot of
// 0.5 then puts the left edge at -390.
Rect RectTransform::GetRect() const {
    Vector2 span;
    if (const RectTransform* parent = ParentRect()) {
        span = Vector2::Scale(anchorMax_ - anchorMin_, parent->GetRect().Size());
    }
    const Vector2 size = span + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::ApplySelf() {
    const RectTransform* parent = ParentRect();
    if (parent == nullptr) {
        return;
    }
    const Rect parentRect = parent->GetRect();
    const Vector2 minCorner = parentRect.Position() + Vector2::Scale(anchorMin_, parentRect.Size());
    const Vector2 maxCorner = parentRect.Position() + Vector2::Scale(anchorMax_, parentRect.Size());
    // The pivot picks the point between the anchor corners. In a parent running from -100 to 100,
    // anchors 0.25 and 0.75 give corners at -50 and 50; with pivot 0 and an anchored position of
    // 10, local x is -40.
    const Vector2 reference = minCorner + Vector2::Scale(maxCorner - minCorner, pivot_);
    const Vector2 position = reference + anchoredPosition_;
    auto& transform = GetTransform();
    const Vector3 local = transform.LocalPosition();
    if (local.x != position.x || local.y != position.y) {
        transform.SetLocalPosition({position.x, position.y, local.z});
    }
}

void RectTransform::Apply() {
    ApplySelf();
    auto& transform = GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        // A child without a rect transform ends the descent on its branch; rectangles below it
        // have no parent rectangle and so do not depend on this one.
        if (auto* child = transform.GetChild(i).GetComponent<RectTransform>()) {
            child->Apply();
        }
    }
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    if (anchor == anchorMin_) {
        return;
    }
    anchorMin_ = anchor;
    Apply();
}
void RectTransform::SetAnchorMax(Vector2 anchor) {
    if (anchor == anchorMax_) {
        return;
    }
    anchorMax_ = anchor;
    Apply();
}
void RectTransform::SetAnchoredPosition(Vector2 position) {
    if (position == anchoredPosition_) {
        return;
    }
    anchoredPosition_ = position;
    Apply();
}
Vector3 RectTransform::AnchoredPosition3D() const {
    return {anchoredPosition_.x, anchoredPosition_.y, GetTransform().LocalPosition().z};
}
void RectTransform::SetAnchoredPosition3D(Vector3 position) {
    anchoredPosition_ = {position.x, position.y};
    auto& transform = GetTransform();
    const Vector3 local = transform.LocalPosition();
    // z goes straight to the transform, since it has no field here and ApplySelf carries over the
    // z it finds.
    transform.SetLocalPosition({local.x, local.y, position.z});
    Apply();
}
void RectTransform::SetSizeDelta(Vector2 size) {
    if (size == sizeDelta_) {
        return;
    }
    sizeDelta_ = size;
    Apply();
}
void RectTransform::SetPivot(Vector2 pivot) {
    // The rectangle stays where it is: the anchored position moves with the pivot.
    const Vector2 size = GetRect().Size();
    anchoredPosition_ += Vector2::Scale(pivot - pivot_, size);
    pivot_ = pivot;
    Apply();
}

// The anchors' span cancels out of the corner's distance to its anchor, so the parent's size is
// not needed.
Vector2 RectTransform::OffsetMin() const {
    return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_);
}
// Moves the lower left corner and keeps the upper right. With sizeDelta 100, pivot 0.5 and
// position 0, going from -50 to -30 gives sizeDelta 80 and position 10, so OffsetMax is still 50.
void RectTransform::SetOffsetMin(Vector2 offset) {
    const Vector2 change = offset - OffsetMin();
    sizeDelta_ -= change;
    anchoredPosition_ += Vector2::Scale(change, Vector2::One() - pivot_);
    Apply();
}
Vector2 RectTransform::OffsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::One() - pivot_);
}
void RectTransform::SetOffsetMax(Vector2 offset) {
    const Vector2 change = offset - OffsetMax();
    sizeDelta_ += change;
    anchoredPosition_ += Vector2::Scale(change, pivot_);
    Apply();
}

// Solves size = span + sizeDelta for one axis: anchors 0 and 1 in a parent 300 wide and a size of
// 200 store -100. The rectangle grows or shrinks around its pivot.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    float span = 0;
    if (const RectTransform* parent = ParentRect()) {
        span = (anchorMax_[i] - anchorMin_[i]) * parent->GetRect().Size()[i];
    }
    if (sizeDelta_[i] == size - span) {
        return;
    }
    sizeDelta_[i] = size - span;
    Apply();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    // The position is the pivot's distance from the edge, negative from the top or right. Top with
    // inset 10, size 40 and pivot 0.5 gives -30, so the rectangle spans -10 to -50.
    const float position = end ? -inset - size * (1 - pivot_[axis]) : inset + size * pivot_[axis];
    if (anchorMin_[axis] == anchor && anchorMax_[axis] == anchor && sizeDelta_[axis] == size &&
        anchoredPosition_[axis] == position) {
        return;
    }
    anchorMin_[axis] = anchor;
    anchorMax_[axis] = anchor;
    sizeDelta_[axis] = size;
    anchoredPosition_[axis] = position;
    Apply();
}

void RectTransform::GetLocalCorners(std::array<Vector3, 4>& corners) const {
    const Rect r = GetRect();
    corners = {Vector3{r.XMin(), r.YMin(), 0}, Vector3{r.XMin(), r.YMax(), 0}, Vector3{r.XMax(), r.YMax(), 0},
               Vector3{r.XMax(), r.YMin(), 0}};
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
    GetLocalCorners(corners);
    const auto& transform = GetTransform();
    for (auto& corner : corners) {
        corner = transform.TransformPoint(corner);
    }
}

}  // namespace Kestrel::Engine
