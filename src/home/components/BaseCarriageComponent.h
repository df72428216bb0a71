#pragma once

#include "platform/ecs/Entity.h"

namespace Cobbleton::Home {

// The locomotive or a slot holding a carriage; the level index rises when an upgrade starts.
struct BaseCarriageComponent {
    Kestrel::Ecs::Entity templateEntity;
    int currentLevelIndex = 0;
};

}  // namespace Cobbleton::Home
