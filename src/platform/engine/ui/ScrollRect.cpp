/*
 * Scrolls a content rectangle behind a viewport by changing the content's anchored position. Both
 * are measured as boxes in the viewport's space, and CalculateOffset tells how far the content
 * must move to cover the view again. Dragging sets the position from the pointer; LateUpdate then
 * glides, springs back or clamps once the drag has ended. NotifyIfMoved compares with the state it
 * last recorded and raises the change event, and that same record gives LateUpdate the drag's
 * velocity.
 */
#include "platform/engine/ui/ScrollRect.h"

#include <array>
#include <cmath>

#include "platform/engine/app/Runtime.h"
#include "platform/engine/math/Mathf.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/RectTransformUtility.h"

namespace Kestrel::Engine {

void ScrollRect::DeclareFields(FieldList<ScrollRect>& fields) {
    fields.Add("content", &ScrollRect::content_)
        .Add("viewport", &ScrollRect::viewport_)
        .Add("horizontal", &ScrollRect::horizontal_)
        .Add("vertical", &ScrollRect::vertical_)
        .Add("movementType", &ScrollRect::movementType_)
        .Add("elasticity", &ScrollRect::elasticity_)
        .Add("inertia", &ScrollRect::inertia_)
        .Add("decelerationRate", &ScrollRect::decelerationRate_)
        .Add("onValueChanged", &ScrollRect::onValueChanged_);
}

RectTransform* ScrollRect::Viewport() const {
    return viewport_ ? viewport_.Get() : GetComponent<RectTransform>();
}

// Records the starting state, so that the first LateUpdate does not report a move that never
// happened.
void ScrollRect::OnEnable() {
    previousContent_ = ContentBounds();
    previousView_ = ViewBounds();
    if (auto* content = content_.Get()) {
        previousPosition_ = content->AnchoredPosition();
    }
}

ScrollRect::Box ScrollRect::ViewBounds() const {
    const RectTransform* view = Viewport();
    if (view == nullptr) {
        return {};
    }
    const Rect rect = view->GetRect();
    return {rect.Min(), rect.Max()};
}

ScrollRect::Box ScrollRect::ContentBounds() const {
    const RectTransform* content = content_.Get();
    const RectTransform* view = Viewport();
    if (content == nullptr || view == nullptr) {
        return {};
    }
    std::array<Vector3, 4> corners;
    content->GetWorldCorners(corners);
    const auto& space = view->GetTransform();
    Vector2 min{Mathf::Infinity, Mathf::Infinity};
    Vector2 max{-Mathf::Infinity, -Mathf::Infinity};
    for (const Vector3& corner : corners) {
        // Taking the minimum and maximum over all four corners gives an upright box even when the
        // content is rotated against the view.
        const Vector3 local = space.InverseTransformPoint(corner);
        min = Vector2::Min(min, {local.x, local.y});
        max = Vector2::Max(max, {local.x, local.y});
    }
    // Content smaller than the view counts as the view's size, grown around its pivot.
    const Box viewBox = ViewBounds();
    const Vector2 pivot = content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // With a view 300 tall and content 100 tall the excess is 200. A pivot y of 1 puts all of
        // it below, so the content's top edge is what gets held to the view's top.
        const float excess = viewBox.Size()[axis] - (max[axis] - min[axis]);
        if (excess > 0) {
            min[axis] -= excess * pivot[axis];
            max[axis] += excess * (1 - pivot[axis]);
        }
    }
    return {min, max};
}

// Gives the correction needed if the content were first moved by `delta`. With a view of 0 to 100,
// content at 10 to 210 gives -10 and content at -150 to 50 gives 50. Locked axes give 0, and the
// 0.001 margin keeps rounding noise from counting as overshoot.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType_ == MovementType::Unrestricted) {
        return offset;
    }
    const Box view = ViewBounds();
    Box content = ContentBounds();
    content.min += delta;
    content.max += delta;
    if (horizontal_) {
        const float minOffset = view.min.x - content.min.x;
        const float maxOffset = view.max.x - content.max.x;
        if (minOffset < -0.001f) {
            offset.x = minOffset;
        } else if (maxOffset > 0.001f) {
            offset.x = maxOffset;
        }
    }
    if (vertical_) {
        const float minOffset = view.min.y - content.min.y;
        const float maxOffset = view.max.y - content.max.y;
        if (maxOffset > 0.001f) {
            offset.y = maxOffset;
        } else if (minOffset < -0.001f) {
            offset.y = minOffset;
        }
    }
    return offset;
}

// 0 shows the content's left or bottom end, 1 its right or top. A view of 0 to 100 over content of
// -50 to 250 hides 200 and gives 50 / 200 = 0.25. The result is not clamped, so overshoot reads
// below 0 or above 1.
float ScrollRect::GetNormalized(int axis) const {
    const Box view = ViewBounds();
    const Box content = ContentBounds();
    const float hidden = content.Size()[axis] - view.Size()[axis];
    // Nothing is hidden when the content fits, so this also avoids dividing by zero.
    if (hidden <= 0) {
        return view.min[axis] > content.min[axis] ? 1.0f : 0.0f;
    }
    return (view.min[axis] - content.min[axis]) / hidden;
}

void ScrollRect::SetNormalized(float value, int axis) {
    RectTransform* content = content_.Get();
    if (content == nullptr) {
        return;
    }
    const Box view = ViewBounds();
    const Box bounds = ContentBounds();
    const float hidden = bounds.Size()[axis] - view.Size()[axis];
    // The inverse of GetNormalized: with that same view and content, 0.5 wants the content's
    // minimum at -100, so the position moves by -50.
    const float contentMin = view.min[axis] - value * hidden;
    Vector2 position = content->AnchoredPosition();
    const float target = position[axis] + contentMin - bounds.min[axis];
    if (std::fabs(position[axis] - target) > 0.01f) {
        position[axis] = target;
        // Sets the position directly and not through SetContentAnchoredPosition, so code can
        // scroll an axis that is locked for dragging.
        content->SetAnchoredPosition(position);
        velocity_[axis] = 0;
    }
    NotifyIfMoved();
}

// Each axis notifies by itself, so a change on both raises the event twice, the first time with
// just x moved.
void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetNormalized(position.x, 0);
    SetNormalized(position.y, 1);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = content_.Get();
    if (content == nullptr) {
        return;
    }
    const Vector2 current = content->AnchoredPosition();
    if (!horizontal_) {
        position.x = current.x;
    }
    if (!vertical_) {
        position.y = current.y;
    }
    if (position != current) {
        content->SetAnchoredPosition(position);
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* view = Viewport();
    if (view == nullptr || content_.Get() == nullptr || !IsActiveAndEnabled()) {
        return;
    }
    // The camera of the press is kept for the whole drag, so the start and later pointer positions
    // are measured the same way.
    pressCamera_ = eventData.pointerPressRaycast.module != nullptr
                       ? eventData.pointerPressRaycast.module->EventCamera()
                       : nullptr;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position, pressCamera_,
                                                             pointerStart_);
    contentStart_ = content_->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* view = Viewport();
    if (!dragging_ || view == nullptr || content_.Get() == nullptr) {
        return;
    }
    Vector2 cursor;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position, pressCamera_,
                                                                  cursor)) {
        return;
    }
    // Measured from the start of the drag, in the viewport's space, which does not move with the
    // content; errors do not add up from one event to the next.
    Vector2 position = contentStart_ + (cursor - pointerStart_);
    const Vector2 offset = CalculateOffset(position - content_->AnchoredPosition());
    // This puts the content back at the edge; elastic movement then gives part of the overshoot
    // back.
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        const Vector2 viewSize = ViewBounds().Size();
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0 && viewSize[axis] > 0) {
                const float over = offset[axis];
                // The pull weakens with distance and stays below the view's size: in a view of
                // 100, an overshoot of 100 shows as about 35.
                const float rubber = (1 - 1 / (std::fabs(over) * 0.55f / viewSize[axis] + 1)) *
                                     viewSize[axis] * (over > 0 ? 1.0f : -1.0f);
                position[axis] -= rubber;
            }
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* content = content_.Get();
    if (content == nullptr) {
        return;
    }
    // Unscaled time keeps scrolling independent of the game's time scale.
    const float deltaTime = OwnerRuntime().Loop().Time().UnscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    if (!dragging_ && deltaTime > 0 && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // Springing back takes the place of gliding on an axis that is out of bounds. Speeds
            // below 1 are cut to 0 so that the motion comes to rest.
            if (movementType_ == MovementType::Elastic && offset[axis] != 0) {
                float speed = velocity_[axis];
                position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                                   elasticity_, Mathf::Infinity, deltaTime);
                velocity_[axis] = std::fabs(speed) < 1 ? 0 : speed;
            } else if (inertia_) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // at 0.25, a speed of 100 falls to 50 in half a second.
                velocity_[axis] *= std::pow(decelerationRate_, deltaTime);
                if (std::fabs(velocity_[axis]) < 1) {
                    velocity_[axis] = 0;
                }
                position[axis] += velocity_[axis] * deltaTime;
            } else {
                velocity_[axis] = 0;
            }
        }
        if (movementType_ == MovementType::Clamped) {
            // Checks the move about to be made, so a glide stops at the edge without showing an
            // overshoot.
            offset = CalculateOffset(position - content->AnchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_ && deltaTime > 0) {
        // Needs the position from the last record, so it must run before NotifyIfMoved overwrites
        // it. The blend smooths jerky input: a frame of 0.02 seconds takes in 20% of the new
        // speed.
        const Vector2 fresh = (content->AnchoredPosition() - previousPosition_) / deltaTime;
        velocity_ = Vector2::Lerp(velocity_, fresh, deltaTime * 10);
    }
    NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
    RectTransform* content = content_.Get();
    if (content == nullptr) {
        return;
    }
    const Box view = ViewBounds();
    const Box bounds = ContentBounds();
    const Vector2 position = content->AnchoredPosition();
    // The boxes are compared too, since a resized content or view changes the normalized position
    // without moving the content.
    const bool moved = position != previousPosition_ || bounds.min != previousContent_.min ||
                       bounds.max != previousContent_.max || view.min != previousView_.min ||
                       view.max != previousView_.max;
    // The record is updated before the event is raised: a listener that sets the scroll position
    // comes back in here and must be compared with the current state, or it would be notified
    // again for the same move.
    previousPosition_ = position;
    previousContent_ = bounds;
    previousView_ = view;
    if (moved) {
        onValueChanged_.Invoke(NormalizedPosition());
    }
}

}  // namespace Kestrel::Engine
