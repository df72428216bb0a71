#pragma once

#include "world/systems/SimpleInitializer.h"

namespace Cobbleton::Ecs::Common {

// Bound among a stage group's initializers: makes the world dispose EntityRegistry components when
// they are removed or their entity is disposed, so their lists go back to the pool.
class EntityRegistryDisposeSystem final : public Systems::SimpleInitializer {
public:
    void OnAwake() override;
};

}  // namespace Cobbleton::Ecs::Common
