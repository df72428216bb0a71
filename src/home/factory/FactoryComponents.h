#pragma once

#include "platform/ecs/Entity.h"

namespace Cobbleton::Home {

// On the factory carriage's slot entity.
struct FactoryComponent {
    // A separate entity holding the production Timer (and TimerPausedFlag while production
    // stands), destroyed with the carriage.
    Kestrel::Ecs::Entity timerEntity;
    // Seconds the running cycle still needs when production (re)starts.
    float productionRemainder = 0;
};

// Output made while the home was not running: `cycles` finished cycles plus `savedCount` items
// that were stored when the game was saved. Served once the workers are assigned.
struct RestoreProducedItemsRequest {
    int cycles = 0;
    int savedCount = 0;
};

// One frame (cleanup): the factory's components were created in this frame.
struct FactorySpawnFrame {};

}  // namespace Cobbleton::Home
