#pragma once

#include <memory>
#include <optional>

#include "platform/async/CancellationToken.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Ref.h"

namespace Kestrel::Engine {
class GameObject;
}

namespace Cobbleton::Combat {

class AttackFillDrawer;
class AttackAreaDrawer;

// A telegraph is wanted: the drawer template, the reach, the spread and where it points.
struct AttackFillVisual {
    std::shared_ptr<AttackFillDrawer> drawerTemplate;
    float maxValue = 0;
    float spreadRadius = 0;
    Kestrel::Engine::Vector3 position;
    Kestrel::Engine::Vector3 forward;

    // The template by identity, the numbers exactly: a new attack or cast writes a new value.
    friend bool operator==(const AttackFillVisual& a, const AttackFillVisual& b) {
        return a.drawerTemplate == b.drawerTemplate && a.maxValue == b.maxValue && a.spreadRadius == b.spreadRadius &&
               a.position.x == b.position.x && a.position.y == b.position.y && a.position.z == b.position.z &&
               a.forward.x == b.forward.x && a.forward.y == b.forward.y && a.forward.z == b.forward.z;
    }
};

// A telegraph is shown: the value it was built for and the pooled instance.
struct AttackFillVisualDrawer {
    AttackFillVisual attackFillVisual;
    std::shared_ptr<AttackFillDrawer> drawer;
};

// The unit's attacks are telegraphed with this template.
struct ShowAttackFillDrawer {
    std::shared_ptr<AttackFillDrawer> attackFillDrawer;
};

// Create the unit's reach circle.
struct AddAttackAreaRequest {
    std::shared_ptr<AttackAreaDrawer> attackAreaDrawer;
    float radius = 0;
};

// The unit's reach circle (an instance under the unit) and the radius it should show.
struct AttackAreaComponent {
    Kestrel::Engine::Ref<AttackAreaDrawer> attackAreaDrawer;
    float radius = 0;
};

// Destroy the unit's reach circle.
struct RemoveAttackAreaRequest {};

// A skill's cast and invoke effects; either may be empty. Disposing it disposes the cast
// effect's source.
struct SkillVfx {
    float vfxMultiplier = 1;
    std::shared_ptr<Kestrel::Engine::GameObject> castVfx;
    std::shared_ptr<Kestrel::Engine::GameObject> invokeVfx;
    Kestrel::Engine::Vector3 position;
    Kestrel::Engine::Quaternion rotation;
    std::optional<Kestrel::CancellationTokenSource> castVfxCancellation;

    void Dispose() {
        if (castVfxCancellation) {
            castVfxCancellation->Dispose();
            castVfxCancellation.reset();
        }
    }
};

}  // namespace Cobbleton::Combat
