#pragma once

#include <memory>
#include <vector>

#include "items/components/CountedItems.h"
#include "items/components/EquipmentComponents.h"
#include "platform/ecs/Entity.h"
#include "units/WearableSlot.h"
#include "units/stats/Stats.h"

namespace Cobbleton::Combat {
class IModification;
}

namespace Cobbleton::Items {

class WearableDataModel;

// On an equipment entity: the values of its current level.
struct EquipmentComponent {
    Units::WearableSlot slot = Units::WearableSlot::Weapon;
    Units::Stats bonus;
    std::vector<std::shared_ptr<Combat::IModification>> modifications;
};

// Not yet seen in the player menu / in the workshop.
struct IsNewEquipmentFlag {};
struct IsNewEquipmentInWorkshopFlag {};

// On a StoreItem entity whose stored item was equipment: the equipment entity made for it.
struct StoreEquipmentItem {
    Kestrel::Ecs::Entity equipment;
};

// Added to an equipment entity by the player menu and by the workshop when the item is looked at.
struct RemoveIsNewEquipmentRequest {};
struct RemoveIsNewEquipmentInWorkshopRequest {};

// The debug path of adding equipment (its system stands in no list).
struct AddEquipRequest {
    std::shared_ptr<const WearableDataModel> model;
};
struct StoreEquipRequest {
    CountedEntityItem item;
};

}  // namespace Cobbleton::Items
