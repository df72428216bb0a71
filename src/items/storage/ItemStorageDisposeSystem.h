#pragma once

#include "platform/di/Inject.h"
#include "world/systems/SimpleInitializer.h"

namespace Cobbleton::Items {

// At world start: the change record becomes one-frame (cleanup) and storages dispose with their
// component or entity, giving their dictionaries back to the pool.
class ItemStorageDisposeSystem final : public Ecs::Systems::SimpleInitializer {
public:
    using Dependencies = Kestrel::Di::Inject<>;
    void OnAwake() override;
};

}  // namespace Cobbleton::Items
