#pragma once

#include <vector>

#include "home/exploration/CarriageMirrorComponents.h"
#include "platform/ecs/Filter.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Home {

// Whether the player's storage would pay for a carriage the train does not have yet; re-evaluated
// when the mirrors are created and whenever a player's storage changes. One entity carries the
// flag while something is affordable.
class CarriageFetchBuildAvailabilitySystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* created = nullptr;
    Kestrel::Ecs::Filter* changedPlayers = nullptr;
    Kestrel::Ecs::Filter* locomotives = nullptr;
    Kestrel::Ecs::Filter* players = nullptr;
    Kestrel::Ecs::Filter* flags = nullptr;
    // Reused between passes, so that a storage change allocates nothing.
    std::vector<const LocomotiveMirror::CarriageData*> remaining;
};

// Flags the mirrors whose next level the player could pay now. A pass ends at the first flagged
// mirror: one flag is all the notification needs, later mirrors keep theirs until a later pass.
class CarriageFetchUpgradeAvailabilitySystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* created = nullptr;
    Kestrel::Ecs::Filter* changedPlayers = nullptr;
    Kestrel::Ecs::Filter* locomotives = nullptr;
    Kestrel::Ecs::Filter* mirrors = nullptr;
    Kestrel::Ecs::Filter* players = nullptr;
};

}  // namespace Cobbleton::Home
