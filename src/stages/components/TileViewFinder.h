#pragma once

#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/TagsAndLayers.h"
#include "platform/engine/physics/Physics.h"
#include "stages/components/TileComponents.h"

namespace Cobbleton::Stages {

// Finds the tile under a position: a ray from one unit above it straight down, against the
// "Ground" layer only; the tile is the hit object's or its nearest parent's.
class TileViewFinder {
public:
    virtual ~TileViewFinder() = default;
    // The tile view under the position within the distance, or none.
    virtual TileView* GetTile(Kestrel::Engine::Vector3 position, float maxDistance) {
        const int ground = Kestrel::Engine::LayerMask::GetMask({"Ground"});
        if (ground == 0) {
            return nullptr;
        }
        Kestrel::Engine::RaycastHit hit;
        if (!Kestrel::Engine::Physics::Raycast(position + Kestrel::Engine::Vector3{0, 1, 0},
                                               Kestrel::Engine::Vector3{0, -1, 0}, hit, maxDistance, ground)) {
            return nullptr;
        }
        Kestrel::Engine::GameObject* object = hit.GetGameObject();
        return object != nullptr ? object->GetComponentInParent<TileView>() : nullptr;
    }
};

}  // namespace Cobbleton::Stages
