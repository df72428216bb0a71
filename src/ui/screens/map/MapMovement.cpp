/*
 * Turns pan and zoom deltas into the map rectangle's position and scale. Zooming clamps the scale,
 * writes it to the transform and repositions the map; panning changes the normalized position and
 * repositions it. Both paths meet in MoveMap, and listeners are told only after the rectangle has
 * been updated.
 */
#include "ui/screens/map/MapMovement.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/math/Mathf.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/Texture.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/screens/map/MapInput.h"

namespace Cobbleton::Ui {

using Kestrel::Engine::Mathf;
using Kestrel::Engine::Vector2;

namespace {

float DeltaTime() {
    return Kestrel::Engine::FrameLoop::Current().Time().DeltaTime();
}

Vector2 Clamp01(Vector2 value) {
    return {Mathf::Clamp01(value.x), Mathf::Clamp01(value.y)};
}

// A zero scale would divide every icon's size and crossed bounds make the clamp meaningless.
void ReadFiniteFloat(float& out, const Kestrel::Engine::FieldValue& value) {
    const float read = value.AsFloat();
    if (!std::isfinite(read)) {
        value.Fail("must be a finite number");
    }
    out = read;
}

}  // namespace

void MapMovement::DeclareFields(Kestrel::Engine::FieldList<MapMovement>& fields) {
    fields.Add("rectTransform", &MapMovement::rectTransform)
        .Add("speed", [](MapMovement& m, const Kestrel::Engine::FieldValue& v) { ReadFiniteFloat(m.speed, v); },
             [](const MapMovement& from, MapMovement& to, const auto&) { to.speed = from.speed; })
        .Add("zoomSpeed",
             [](MapMovement& m, const Kestrel::Engine::FieldValue& v) { ReadFiniteFloat(m.zoomSpeed, v); },
             [](const MapMovement& from, MapMovement& to, const auto&) { to.zoomSpeed = from.zoomSpeed; })
        .Add("scaleLimit",
             [](MapMovement& m, const Kestrel::Engine::FieldValue& v) {
                 Vector2 limit;
                 v.Read(limit);
                 // Accepts 0.5 to 3 and refuses 0 to 3 or 3 to 0.5. Equal bounds are allowed and
                 // pin the zoom to one scale.
                 if (!(std::isfinite(limit.x) && std::isfinite(limit.y) && limit.x > 0 && limit.x <= limit.y)) {
                     v.Fail("must satisfy 0 < low <= high");
                 }
                 m.scaleLimit = limit;
             },
             [](const MapMovement& from, MapMovement& to, const auto&) { to.scaleLimit = from.scaleLimit; });
}

void MapMovement::Construct(std::shared_ptr<IMapInput> input) {
    mapInput = std::move(input);
    // The input may arrive before or after the component is enabled. Whichever comes second
    // subscribes, and the flag in Subscribe prevents a double one.
    if (IsActiveAndEnabled()) {
        Subscribe();
    }
}

void MapMovement::OnEnable() {
    Subscribe();
}

void MapMovement::Subscribe() {
    if (subscribed || !mapInput) {
        return;
    }
    subscribed = true;
    moveSubscription = mapInput->AddOnMove([this](Vector2 delta) { HandleScroll(delta); });
    zoomSubscription = mapInput->AddOnZoom([this](float delta) { HandleZoom(delta); });
}

void MapMovement::OnDestroy() {
    if (subscribed && mapInput) {
        mapInput->RemoveOnMove(moveSubscription);
        mapInput->RemoveOnZoom(zoomSubscription);
    }
    subscribed = false;
}

float MapMovement::Width() const {
    return rectTransform ? rectTransform->GetRect().width : 0;
}

float MapMovement::Height() const {
    return rectTransform ? rectTransform->GetRect().height : 0;
}

void MapMovement::ResetScale() {
    scale = 1;
    UpdateScale();
}

void MapMovement::UpdateScale() {
    if (rectTransform) {
        // Has to precede MoveMap, which reads the scale back from the transform.
        rectTransform->GetTransform().SetLocalScale({scale, scale, scale});
    }
    MoveMap();
    onScaleChanged.Raise(scale);
}

void MapMovement::MoveMap() {
    if (!rectTransform) {
        return;
    }
    const float side = std::min(Width(), Height());
    const float currentScale = rectTransform->GetTransform().LocalScale().x;
    // Shifts the range so that 0.5 means no offset. With a side of 1000, scale 2, ratio (1, 0.5)
    // and position (0.75, 0.5), the map lands at (500, 0).
    const Vector2 centred = Clamp01(moveData) - Vector2{0.5f, 0.5f};
    rectTransform->SetAnchoredPosition(ratio * (side * currentScale) * centred);
}

void MapMovement::CenterAt(const Kestrel::Engine::RectTransform& target) {
    const Vector2 at = target.AnchoredPosition();
    const float width = Width();
    const float height = Height();
    // The map moves opposite to the target, hence the minus. At width 1000 a target at x 250 gives
    // (-250 + 500) / 1000 = 0.25, left of centre by a quarter of the width. A zero width gives 0
    // instead of a division by zero.
    moveData.x = width == 0 ? 0 : Mathf::Clamp01((-at.x + width / 2) / width);
    moveData.y = height == 0 ? 0 : Mathf::Clamp01((-at.y + height / 2) / height);
    MoveMap();
}

void MapMovement::CalculateRatio(const Kestrel::Engine::Texture2D& texture) {
    const auto width = static_cast<float>(texture.Width());
    const auto height = static_cast<float>(texture.Height());
    if (width <= 0 || height <= 0) {
        return;
    }
    // A 2048 by 1024 texture gives (1, 0.5). An empty texture returned above, so the earlier ratio
    // stays and both parts remain above zero.
    ratio = width > height ? Vector2{1, height / width} : Vector2{width / height, 1};
}

void MapMovement::HandleZoom(float delta) {
    // From scale 2.9, a delta of 30 at speed 1 over 0.02 s would reach 3.5, and a limit of 3 holds
    // it there.
    scale = Mathf::Clamp(scale + zoomSpeed * delta * DeltaTime(), scaleLimit.x, scaleLimit.y);
    UpdateScale();
}

void MapMovement::HandleScroll(Vector2 delta) {
    // Dividing by ratio cancels MoveMap's multiplication by it, and dividing by scale slows the
    // pan when zoomed in. A delta of 10 with ratio 1, speed 1, scale 2 and 0.02 s adds 0.1.
    moveData = Clamp01(moveData + (delta / ratio) * (speed / scale) * DeltaTime());
    MoveMap();
    onMoved.Raise(moveData);
}

}  // namespace Cobbleton::Ui
