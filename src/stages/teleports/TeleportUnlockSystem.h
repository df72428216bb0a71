/*
 * Declares the system that reacts to the unlock event on a teleport.
 */
#pragma once

#include "stages/teleports/TeleportComponents.h"
#include "world/actions/UnlockComponents.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Stages {

// An unlocked teleport's zone comes on again.
class TeleportUnlockSystem final
    : public Ecs::Systems::SimpleUpdateSystem<TeleportComponent, Ecs::Actions::ObjectUnlockedFrame> {
protected:
    // Runs for entities that carry both components, so unlock events on other kinds of object are
    // not handled here.
    void Process(Kestrel::Ecs::Entity entity, TeleportComponent& teleport,
                 Ecs::Actions::ObjectUnlockedFrame& frame, float deltaTime) override;
};

}  // namespace Cobbleton::Stages
