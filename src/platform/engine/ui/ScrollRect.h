/*
 * Declares a scrolling component, the movement modes it chooses between and their text names.
 * Pointer input comes in through the four drag handlers and per-frame work through LateUpdate; the
 * velocity, the drag flag and the start and previous positions are members so that they last from
 * one call to the next. The inline setters just store their value, so a new setting moves nothing
 * by itself. Normalized positions are read and written through one getter and one setter that take
 * an axis, 0 for horizontal and 1 for vertical.
 */
#pragma once

#include <cstdint>

#include "platform/engine/math/Rect.h"
#include "platform/engine/objects/EngineEvent.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"

namespace Kestrel::Engine {

enum class MovementType : std::uint8_t { Unrestricted, Elastic, Clamped };

template <>
struct EnumNames<MovementType> {
    // Pairs each mode with its text; a new enumerator needs its own row here and a larger array
    // count.
    static constexpr std::array<std::pair<MovementType, std::string_view>, 3> values{
        {{MovementType::Unrestricted, "Unrestricted"},
         {MovementType::Elastic, "Elastic"},
         {MovementType::Clamped, "Clamped"}}};
};

// Moves its content inside its viewport (itself when it has none) by dragging, then on by inertia,
// kept inside (Clamped), pulled back (Elastic) or free (Unrestricted); runs in LateUpdate on real
// frame time. Normalized positions run 0..1 over the part of the content that does not fit: vertical 0
// is the bottom, 1 the top. OnValueChanged gets the normalized position whenever the content moved.
class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    static void DeclareFields(FieldList<ScrollRect>& fields);

    ScrollRect() = default;

    RectTransform* Content() const { return content_.Get(); }
    // Stores the reference and nothing else: the velocity and a drag in progress carry over to the
    // new content.
    void SetContent(RectTransform* content) { content_ = content; }
    // Not a plain getter like Content(): an empty viewport_ is a valid state, so ask here instead
    // of reading the field.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    MovementType GetMovementType() const { return movementType_; }
    void SetMovementType(MovementType type) { movementType_ = type; }
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float elasticity) { elasticity_ = elasticity; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool inertia) { inertia_ = inertia; }
    float DecelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float rate) { decelerationRate_ = rate; }
    bool IsDragging() const { return dragging_; }

    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(Vector2 velocity) { velocity_ = velocity; }
    // Clears the velocity alone; dragging_ and the content's position stay as they are.
    void StopMovement() { velocity_ = {}; }

    // Worked out afresh on each call, as no normalized value is stored in the component.
    Vector2 NormalizedPosition() const {
        return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()};
    }
    void SetNormalizedPosition(Vector2 position);
    float HorizontalNormalizedPosition() const { return GetNormalized(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalized(value, 0); }
    float VerticalNormalizedPosition() const { return GetNormalized(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalized(value, 1); }

    EngineEvent<Vector2>& OnValueChanged() { return onValueChanged_; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

private:
    // A box held as two corners. Size() subtracts them per axis, so min (10, 20) and max (110, 50)
    // give (100, 30); min has to be the lower corner for a positive size.
    struct Box {
        Vector2 min;
        Vector2 max;
        Vector2 Size() const { return max - min; }
    };
    // Private here, yet still reached by virtual calls through the base class.
    void LateUpdate() override;
    void OnEnable() override;
    Box ViewBounds() const;
    Box ContentBounds() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    float GetNormalized(int axis) const;
    void SetNormalized(float value, int axis);
    void SetContentAnchoredPosition(Vector2 position);
    void NotifyIfMoved();

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    EngineEvent<Vector2> onValueChanged_;

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 previousPosition_;
    Box previousContent_;
    Box previousView_;
    // Borrowed, not owned: the component does not manage the camera's lifetime.
    const Camera* pressCamera_ = nullptr;
};

}  // namespace Kestrel::Engine
