#pragma once

#include "world/systems/SimpleLateUpdateSystem.h"

namespace Cobbleton::Stages {

// Late, after the player's teleport system: a unit that arrived at a teleport is kept in the
// teleport's arrival registry until it leaves the zone, and its enter events are dropped meanwhile,
// so an arrival never sends it away at once.
class TeleportArrivalSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* arrivals = nullptr;
    Kestrel::Ecs::Filter* enters = nullptr;
    Kestrel::Ecs::Filter* exits = nullptr;
};

}  // namespace Cobbleton::Stages
