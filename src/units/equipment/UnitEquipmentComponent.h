#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ecs/Entity.h"
#include "units/WearableSlot.h"

namespace Cobbleton::Units {

// The equipment a unit owns, the kinds (template ids) it has ever received and what it wears by slot.
struct UnitEquipmentComponent {
    std::vector<Kestrel::Ecs::Entity> equipmentStorage;
    std::set<std::string> previouslyAddedEquipmentIds;
    std::map<WearableSlot, Kestrel::Ecs::Entity> equipment;

    void AddEquipment(Kestrel::Ecs::Entity item) { equipmentStorage.push_back(item); }
};

// Request: wear the item (its slot's present item comes off first). `isRestored`: the item was worn
// when the unit was saved.
struct EquipRequest {
    Kestrel::Ecs::Entity equipment;
    RequestType type = RequestType::Manual;
    bool isRestored = false;
};

}  // namespace Cobbleton::Units
