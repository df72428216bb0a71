#pragma once

#include "platform/engine/math/Vector3.h"
#include "stages/components/TileComponents.h"

namespace Cobbleton::Stages {

// Finds the tile under a position. This least form finds none; the tiles give the real one (a
// downward ray on the "Ground" layer).
class TileViewFinder {
public:
    virtual ~TileViewFinder() = default;
    // The tile view under the position within the distance, or none.
    virtual TileView* GetTile(Kestrel::Engine::Vector3 position, float maxDistance) {
        (void)position;
        (void)maxDistance;
        return nullptr;
    }
};

}  // namespace Cobbleton::Stages
