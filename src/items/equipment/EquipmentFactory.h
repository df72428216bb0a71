#pragma once

#include "items/components/ItemLoaders.h"
#include "platform/ecs/Entity.h"

namespace Kestrel::Ecs {
class World;
}

namespace Cobbleton::Items {

// Creates an owned equipment item's entity from its template at the given level: its
// EquipmentComponent (slot, the level's bonus and modifications), EquipmentStateComponent,
// WearableComponent and the two new-marks as asked. `worn` is the player factory's to apply.
class EquipmentFactory {
public:
    virtual ~EquipmentFactory() = default;
    virtual Kestrel::Ecs::Entity Create(Kestrel::Ecs::World& world, const EquipmentCreationData& data);
};

}  // namespace Cobbleton::Items
