#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {

// The rectangle of a UI object, given as the engine gives it: anchors (0..1 of the parent's
// rectangle) and, from the point between them that the pivot picks, the anchored position of its
// pivot; the size is the anchors' span plus sizeDelta. It sits beside the object's transform and
// places it: the transform's local x and y are the pivot's place in the parent's rectangle, its z is
// kept. Setters place the transform at once, and the rectangles below follow, as does a change of
// parent; a rectangle whose parent has none (a root canvas) leaves its transform to its owner and is
// sizeDelta large.
class RectTransform final : public Component {
public:
    enum class Axis : std::uint8_t { Horizontal, Vertical };
    enum class Edge : std::uint8_t { Left, Right, Top, Bottom };

    static void DeclareFields(FieldList<RectTransform>& fields);

    RectTransform();

    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 anchor);
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 position);
    Vector3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 position);
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 size);
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot);
    // The lower left and upper right corners relative to the anchors.
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 offset);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 offset);

    // In its own space: the pivot is at the origin.
    Rect GetRect() const;
    Vector2 Size() const { return GetRect().Size(); }
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors on the edge, `inset` from it, `size` long (the layout groups place children this way).
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Corners in its own space and in the world: bottom left, top left, top right, bottom right.
    void GetLocalCorners(std::array<Vector3, 4>& corners) const;
    void GetWorldCorners(std::array<Vector3, 4>& corners) const;

    // The rectangle of the parent's rect transform (none: a zero rectangle).
    RectTransform* ParentRect() const;
    // Places its transform from its rectangle and its parent's, then its children's.
    void Apply();

private:
    void Awake() override;
    void OnTransformParentChanged() override { Apply(); }
    void ApplySelf();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
    Vector2 pivot_{0.5f, 0.5f};
    // The parent's rect transform, looked up again when the parent changes (or had none).
    mutable const Transform* parentSeen_ = nullptr;
    mutable Ref<RectTransform> parentRect_;
};

}  // namespace Kestrel::Engine
