#pragma once

#include <memory>

#include "items/pickups/PickupComponents.h"
#include "platform/di/MemoryPool.h"
#include "platform/engine/entities/ComponentProvider.h"

namespace Cobbleton::Items {

// The pooled pickup object. Its entity gets the Pickup edited on it (collider, idle animation) and
// a TransformComponent; the provider points the data at itself and its transform.
class PickupProvider final : public Kestrel::Ecs::ComponentProvider<Pickup> {
public:
    // Spawned: unit local scale, zero local position, identity local rotation. Despawned: the
    // Pickup data forgets its skin and info.
    class Pool final : public Kestrel::Di::ObjectMemoryPool<PickupProvider> {
    protected:
        void Reinitialize(const std::shared_ptr<PickupProvider>& item) override;
        void OnDespawned(const std::shared_ptr<PickupProvider>& item) override;
    };

protected:
    void Initialize() override;
};

}  // namespace Cobbleton::Items
