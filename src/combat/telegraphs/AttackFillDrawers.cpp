/*
 * Draws attack telegraphs and reach circles by setting scales, rotations and line points on the
 * renderers the drawers refer to. The two fill drawers share one course: Initialize lays out the
 * whole shape, stores the reach and empties the fill, and Fill then turns a distance into a
 * fraction of that reach and changes the fill part alone. Initialize therefore has to come before
 * Fill. An empty renderer reference skips its part of the drawing, while the stored numbers are
 * still updated.
 */
#include "combat/telegraphs/AttackFillDrawers.h"

#include <cmath>

#include "combat/telegraphs/TelegraphComponents.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/math/Mathf.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/Renderer.h"

namespace Cobbleton::Combat {

using Kestrel::Engine::Mathf;
using Kestrel::Engine::Quaternion;
using Kestrel::Engine::Vector3;

namespace {

constexpr float Rad2Deg = 57.29578f;
constexpr float Deg2Rad = 0.01745329f;

// The fraction of the reach that `value` fills; none when there is no reach.
float Fraction(float value, float reach) { return reach > 0 ? value / reach : 0.0f; }

// Line point 1 is the far end; a renderer with fewer points gets the two it needs.
void SetFarEnd(Kestrel::Engine::LineRenderer& line, Vector3 point) {
    if (line.PositionCount() < 2) {
        line.SetPositionCount(2);
    }
    line.SetPosition(1, point);
}

}  // namespace

void SpriteAttackFillDrawer::DeclareFields(Kestrel::Engine::FieldList<SpriteAttackFillDrawer>& fields) {
    // The fill fraction and the reach are not declared, since Initialize sets them for each use.
    fields.Add("fill", &SpriteAttackFillDrawer::fill)
        .Add("mask", &SpriteAttackFillDrawer::mask)
        .Add("additiveRadius", &SpriteAttackFillDrawer::additiveRadius);
}

void SpriteAttackFillDrawer::Initialize(const AttackFillVisual& value) {
    GetTransform().SetPosition(value.position);
    SetScale(value.maxValue);
    CutSector(value);
    // Not Fill(0), which would return early when the stored fraction is already 0 and leave the
    // sprite at the scale it came with.
    ApplyFill(0);
}

void SpriteAttackFillDrawer::SetScale(float maxValue) {
    // Kept without the margin, so Fill(maxValue) gives a fraction of exactly 1, while the mask
    // below does get the margin: a reach of 4 and a margin of 0.5 scale it to 4.5.
    areaRadius = maxValue;
    if (Kestrel::Engine::SpriteMask* sprite = mask.Get()) {
        const float scale = additiveRadius + maxValue;
        sprite->GetTransform().SetLocalScale({scale, scale, scale});
    }
}

void SpriteAttackFillDrawer::CutSector(const AttackFillVisual& value) {
    // The spread is in degrees here and is widened by the angle the margin covers at the far end:
    // a spread of 45 with a margin of 1 at a reach of 10 gives about 50.7.
    const float halfAngle = value.spreadRadius + std::atan2(additiveRadius, value.maxValue) * Rad2Deg;
    const Quaternion look = Quaternion::LookRotation({value.forward.x, 0, value.forward.z});
    // Turning back by half the angle puts one edge of the sector at the drawer's own heading, so
    // that the full width is centred on the forward.
    GetTransform().SetRotation(Quaternion::AngleAxis(-halfAngle, Vector3::Up()) * look);
    if (Kestrel::Engine::SpriteMask* sprite = mask.Get()) {
        // A half angle of 45 gives a cutoff of 0.75, 90 gives 0.5, and 180 or more gives 0.
        sprite->SetAlphaCutoff(halfAngle < 0 ? 1.0f : Mathf::Clamp(1 - halfAngle / 180, 0.0f, 1.0f));
    }
}

void SpriteAttackFillDrawer::Fill(float value) {
    // Not clamped: a value above the reach gives a fraction above 1, so the caller keeps it within
    // range.
    const float fraction = Fraction(value, areaRadius);
    if (Mathf::Approximately(fraction, fillRadius)) {
        return;
    }
    ApplyFill(fraction);
}

void SpriteAttackFillDrawer::ApplyFill(float fraction) {
    fillRadius = fraction;
    if (Kestrel::Engine::Transform* sprite = fill.Get()) {
        sprite->SetLocalScale({fraction, fraction, fraction});
    }
}

void StripeAttackFillDrawer::DeclareFields(Kestrel::Engine::FieldList<StripeAttackFillDrawer>& fields) {
    fields.Add("fillRenderer", &StripeAttackFillDrawer::fillRenderer)
        .Add("areaRenderer", &StripeAttackFillDrawer::areaRenderer)
        .Add("additiveRadius", &StripeAttackFillDrawer::additiveRadius);
}

void StripeAttackFillDrawer::Initialize(const AttackFillVisual& value) {
    GetTransform().SetPosition(value.position);
    forward = value.forward;
    areaLength = value.maxValue;
    // Progress is measured against areaLength but drawn along totalLength: with a reach of 8 and a
    // margin of 1, Fill(4) is one half and ends the line at 4.5 of 9.
    totalLength = value.maxValue + additiveRadius;
    const float width = (value.spreadRadius + additiveRadius) * 2;
    if (Kestrel::Engine::LineRenderer* area = areaRenderer.Get()) {
        // The line lies in its own x-y plane, so the forward's z goes into y. The lengths hold for
        // a forward of length 1.
        SetFarEnd(*area, {totalLength * forward.x, totalLength * forward.z, 0});
        area->SetStartWidth(width);
        area->SetEndWidth(width);
    }
    if (Kestrel::Engine::LineRenderer* line = fillRenderer.Get()) {
        line->SetStartWidth(width);
        line->SetEndWidth(width);
    }
    ApplyFill(0);
}

void StripeAttackFillDrawer::Fill(float value) {
    const float fraction = Fraction(value, areaLength);
    if (Mathf::Approximately(fraction, fillLength)) {
        return;
    }
    ApplyFill(fraction);
}

void StripeAttackFillDrawer::ApplyFill(float fraction) {
    fillLength = fraction;
    if (Kestrel::Engine::LineRenderer* line = fillRenderer.Get()) {
        SetFarEnd(*line, {fraction * totalLength * forward.x, fraction * totalLength * forward.z, 0});
    }
}

void AttackAreaDrawer::DeclareFields(Kestrel::Engine::FieldList<AttackAreaDrawer>& fields) {
    fields.Add("lineRenderer", &AttackAreaDrawer::lineRenderer)
        .Add("height", &AttackAreaDrawer::height)
        .Add("additiveRadius", &AttackAreaDrawer::additiveRadius)
        .Add("segments", &AttackAreaDrawer::segments)
        .Add("rotation", &AttackAreaDrawer::rotation);
}

void AttackAreaDrawer::SetRadius(float value) {
    // Changes to the height, margin, segments or rotation show only once the radius changes too,
    // or when BuildPoints is called directly.
    if (value == radius) {
        return;
    }
    radius = value;
    BuildPoints(additiveRadius + value);
}

void AttackAreaDrawer::BuildPoints(float circleRadius) {
    Kestrel::Engine::LineRenderer* line = lineRenderer.Get();
    if (line == nullptr) {
        return;
    }
    // Without segments there is no circle to draw (and no step to divide by).
    if (segments <= 0) {
        line->SetPositionCount(0);
        return;
    }
    // The extra point repeats the first one after a full turn: 60 segments give steps of 6 degrees
    // and 61 points.
    line->SetPositionCount(segments + 1);
    const float step = 360.0f / static_cast<float>(segments);
    for (int i = 0; i <= segments; ++i) {
        const float angle = (rotation + step * static_cast<float>(i)) * Deg2Rad;
        // Angle 0 points along +z and grows toward +x.
        line->SetPosition(i, {std::sin(angle) * circleRadius, height, std::cos(angle) * circleRadius});
    }
}

void AttackAreaDrawer::SetActive(bool active) {
    // Lets callers repeat the same state on each update without touching the object.
    if (GetGameObject().ActiveSelf() != active) {
        GetGameObject().SetActive(active);
    }
}

void RegisterTelegraphComponents() {
    Kestrel::Engine::RegisterComponent<SpriteAttackFillDrawer>("SpriteAttackFillDrawer");
    Kestrel::Engine::RegisterComponent<StripeAttackFillDrawer>("StripeAttackFillDrawer");
    Kestrel::Engine::RegisterComponent<AttackAreaDrawer>("AttackAreaDrawer");
}

}  // namespace Cobbleton::Combat
