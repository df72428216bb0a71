#pragma once

#include <unordered_set>

#include "platform/ecs/Entity.h"
#include "platform/ecs/Filter.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Cobbleton::Combat {

// The turret's camera: on a delay after the player's jump in starts, off at the start of its jump
// out (which also cancels a delay still running).
class TurretCameraTrackingSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* jumpingIn = nullptr;
    Kestrel::Ecs::Filter* waiting = nullptr;
    Kestrel::Ecs::Filter* jumpingOut = nullptr;
    Kestrel::Ecs::Filter* cameras = nullptr;
    Kestrel::Ecs::Filter* live = nullptr;
};

// While the camera is on, the framing moves the turret to the place on the screen its direction
// asks for. A speed that is not a positive number puts the framing there at once (logged once per
// turret).
class TurretCameraTransitionSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* live = nullptr;
    std::unordered_set<Kestrel::Ecs::EntityId> loggedSpeeds;
};

}  // namespace Cobbleton::Combat
