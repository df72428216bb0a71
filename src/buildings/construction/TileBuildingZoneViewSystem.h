#pragma once

#include "world/systems/SimpleLateUpdateSystem.h"

namespace Kestrel::Ecs {
class Filter;
}

namespace Cobbleton::Buildings {

// Late: measures every new tile building zone once, giving it the height at which hint arrows point
// at it (the price anchor's world height plus the zone's arrow offset).
class TileBuildingZoneViewSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* zones = nullptr;
};

}  // namespace Cobbleton::Buildings
