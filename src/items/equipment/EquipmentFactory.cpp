/*
 * Makes the entity of an owned item and records its id, level and template entity on it.
 */
#include "items/equipment/EquipmentFactory.h"

#include "items/components/EquipmentComponents.h"
#include "items/equipment/EquipmentComponent.h"
#include "platform/ecs/World.h"

namespace Cobbleton::Items {

Kestrel::Ecs::Entity EquipmentFactory::Create(Kestrel::Ecs::World& world, const EquipmentCreationData& data) {
    const Kestrel::Ecs::Entity entity = world.CreateEntity();
    world.GetStash<EquipmentStateComponent>().Set(entity,
                                                  EquipmentStateComponent{data.id, data.level, data.template_});
    // Each new-mark is a component of its own, so its presence is the whole information; a false
    // value adds nothing.
    if (data.isNew) {
        world.GetStash<IsNewEquipmentFlag>().Set(entity, {});
    }
    if (data.isNewInWorkshop) {
        world.GetStash<IsNewEquipmentInWorkshopFlag>().Set(entity, {});
    }
    return entity;
}

}  // namespace Cobbleton::Items
