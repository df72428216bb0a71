#pragma once

#include "platform/engine/objects/Ref.h"
#include "stages/components/TileComponents.h"

namespace Cobbleton::Units {

// The tile view the player unit stands on.
struct CurrentTileComponent {
    Kestrel::Engine::Ref<Stages::TileView> tile;
    bool IsEmpty() const { return !tile; }
};

// Present on the player unit.
struct PlayerUnitStateComponent {};

}  // namespace Cobbleton::Units
