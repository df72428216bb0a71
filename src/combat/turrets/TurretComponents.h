#pragma once

#include <string>

#include "platform/ecs/Entity.h"

namespace Cobbleton::Combat {

// A turret, by its model id.
struct TurretComponent {
    std::string id;
};

// World event: a unit got into the turret.
struct TurretSeatEvent {
    Kestrel::Ecs::Entity entity;
};

}  // namespace Cobbleton::Combat
