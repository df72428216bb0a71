#include "items/equipment/EquipmentFactory.h"

#include <string>

#include "items/components/EquipmentComponents.h"
#include "items/components/ItemTemplate.h"
#include "items/components/WearableComponent.h"
#include "items/equipment/EquipmentComponent.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"

namespace Cobbleton::Items {

Kestrel::Ecs::Entity EquipmentFactory::Create(Kestrel::Ecs::World& world, const EquipmentCreationData& data) {
    const EquipmentTemplate* equipmentTemplate =
        world.IsAlive(data.template_) ? world.GetStash<EquipmentTemplate>().TryGet(data.template_) : nullptr;
    const WearableTemplate* wearableTemplate =
        world.IsAlive(data.template_) ? world.GetStash<WearableTemplate>().TryGet(data.template_) : nullptr;
    if (equipmentTemplate == nullptr || wearableTemplate == nullptr) {
        throw Kestrel::InvalidOperationException("Equipment " + data.id + ": its template entity is no equipment");
    }
    if (data.level < 0 || data.level >= static_cast<int>(equipmentTemplate->levels.size())) {
        throw Kestrel::ArgumentOutOfRangeException("level: " + std::to_string(data.level) + " is not a level of " +
                                                   equipmentTemplate->id);
    }
    const EquipmentTemplate::Level& level = equipmentTemplate->levels[static_cast<std::size_t>(data.level)];
    const Kestrel::Ecs::Entity entity = world.CreateEntity();
    world.GetStash<EquipmentComponent>().Set(
        entity, EquipmentComponent{wearableTemplate->slot, level.bonus, level.modifications});
    world.GetStash<EquipmentStateComponent>().Set(entity,
                                                  EquipmentStateComponent{data.id, data.level, data.template_});
    world.GetStash<WearableComponent>().Set(entity, WearableComponent{wearableTemplate->slot, wearableTemplate->holderKey,
                                                                      equipmentTemplate->skin, wearableTemplate->icon});
    if (data.isNew) {
        world.GetStash<IsNewEquipmentFlag>().Set(entity, {});
    }
    if (data.isNewInWorkshop) {
        world.GetStash<IsNewEquipmentInWorkshopFlag>().Set(entity, {});
    }
    return entity;
}

}  // namespace Cobbleton::Items
