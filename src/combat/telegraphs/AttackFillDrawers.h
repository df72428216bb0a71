#pragma once

#include "combat/AttackFillDrawer.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {
class LineRenderer;
class SpriteMask;
class Transform;
}  // namespace Kestrel::Engine

namespace Cobbleton::Combat {

// A sector telegraph: a masked sprite whose mask is scaled to the reach and cut to the spread, and
// a fill sprite scaled to the filled fraction.
class SpriteAttackFillDrawer final : public AttackFillDrawer {
public:
    // "fill", "mask", "additiveRadius".
    static void DeclareFields(Kestrel::Engine::FieldList<SpriteAttackFillDrawer>& fields);

    // Starts empty, whatever an earlier use of the instance left.
    void Initialize(const AttackFillVisual& attackFillVisual) override;
    float Fill() const override { return fillRadius; }
    // A fraction approximately equal to the current one touches nothing; a reach of 0 or less
    // stays empty.
    void Fill(float value) override;

    Kestrel::Engine::Ref<Kestrel::Engine::Transform> fill;
    Kestrel::Engine::Ref<Kestrel::Engine::SpriteMask> mask;
    float additiveRadius = 0;
    float fillRadius = 0;
    float areaRadius = 0;

private:
    void SetScale(float maxValue);
    void CutSector(const AttackFillVisual& attackFillVisual);
    void ApplyFill(float fraction);
};

// A stripe telegraph along the forward: the area line to the reach (plus the additive length) and
// the fill line to the filled fraction of it, both as wide as the spread on each side.
class StripeAttackFillDrawer final : public AttackFillDrawer {
public:
    // "fillRenderer", "areaRenderer", "additiveRadius".
    static void DeclareFields(Kestrel::Engine::FieldList<StripeAttackFillDrawer>& fields);

    void Initialize(const AttackFillVisual& attackFillVisual) override;
    float Fill() const override { return fillLength; }
    void Fill(float value) override;

    Kestrel::Engine::Ref<Kestrel::Engine::LineRenderer> fillRenderer;
    Kestrel::Engine::Ref<Kestrel::Engine::LineRenderer> areaRenderer;
    float additiveRadius = 0;
    float fillLength = 0;
    float areaLength = 0;
    float totalLength = 0;
    Kestrel::Engine::Vector3 forward;

private:
    void ApplyFill(float fraction);
};

// A unit's reach circle: a closed line of `segments` + 1 points at `height`, starting at the world
// angle `rotation`; rebuilt only when its radius changes.
class AttackAreaDrawer final : public Kestrel::Engine::Component {
public:
    // "lineRenderer", "height", "additiveRadius", "segments", "rotation".
    static void DeclareFields(Kestrel::Engine::FieldList<AttackAreaDrawer>& fields);

    void SetRadius(float value);
    void BuildPoints(float circleRadius);
    void SetActive(bool active);

    Kestrel::Engine::Ref<Kestrel::Engine::LineRenderer> lineRenderer;
    float height = 0;
    float additiveRadius = 0;
    int segments = 60;
    float rotation = 0;
    float radius = 0;
};

void RegisterTelegraphComponents();

}  // namespace Cobbleton::Combat
