#pragma once

#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "stages/components/TileComponents.h"

namespace Cobbleton::Units {

// Steering of a unit: the direction it is steered in, its speed (copied from the stats) and
// whether it is being steered.
struct MovementComponent {
    Kestrel::Engine::Vector3 point{};
    float speed = 0;
    bool isMoving = false;
};

// Turning speed of a unit (copied from the stats).
struct RotationComponent {
    float speed = 0;
};

// The unit may not move (death, comics, the preview and state-machine actions set it).
struct MovementBlockFlag {};

// Recompute the unit's tile now (set after a teleport).
struct UpdateCurrentTileRequest {};

}  // namespace Cobbleton::Units

namespace Cobbleton::Units {

// The tile under a unit, none while it stands on none.
struct CurrentTileComponent {
    Kestrel::Engine::Ref<Stages::TileView> tile;

    bool IsEmpty() const { return tile.Get() == nullptr; }
};

}  // namespace Cobbleton::Units
