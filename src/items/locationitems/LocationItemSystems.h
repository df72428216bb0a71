#pragma once

#include <memory>

#include "items/locationitems/LocationItem.h"
#include "items/pickups/PickupComponents.h"
#include "platform/di/Inject.h"
#include "stages/records/DisposedWorldObjectState.h"
#include "stages/spawn/SpawnSystem.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Stages {
class CountedItemLoader;
}

namespace Cobbleton::Items {

// A fresh location item becomes a lying pickup (its unique id the pickup's id, source
// LocationItem with the model id); one collected before (its disposed record saved) is destroyed
// at once and never shown.
class LocationItemSpawnSystem final
    : public Stages::SpawnSystem<LocationItem, LocationItemTemplate, LocationItemComponent,
                                 Stages::DisposedWorldObjectState> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::CountedItemLoader>>;
    explicit LocationItemSpawnSystem(std::shared_ptr<Stages::CountedItemLoader> itemLoader);

protected:
    Kestrel::Task<LocationItemTemplate> CreateTemplate(LocationItem data, Kestrel::CancellationToken token) override;
    void CreateRuntimeComponent(const LocationItem& data, const LocationItemTemplate& objectTemplate,
                                Kestrel::Ecs::Entity entity) override;
    void CreateRuntimeComponent(const LocationItem& data, const LocationItemTemplate& objectTemplate,
                                const Stages::DisposedWorldObjectState& objectState,
                                Kestrel::Ecs::Entity entity) override;

private:
    std::shared_ptr<Stages::CountedItemLoader> itemLoader;
};

// A location item whose collection started is dirty: its disposed record is written this frame.
class LocationItemCollectSystem final
    : public Ecs::Systems::SimpleUpdateSystem<LocationItemComponent, PickupCollectionStartFrame> {
protected:
    void Process(Kestrel::Ecs::Entity entity, LocationItemComponent& item, PickupCollectionStartFrame& frame,
                 float deltaTime) override;
};

// A location item that arrived goes with its scene object, not back to the pickup pools.
class LocationItemCollectFinalizeSystem final
    : public Ecs::Systems::SimpleLateUpdateSystem<LocationItemComponent, DespawnPickup> {
protected:
    void Process(Kestrel::Ecs::Entity entity, LocationItemComponent& item, DespawnPickup& despawn,
                 float deltaTime) override;
};

}  // namespace Cobbleton::Items
