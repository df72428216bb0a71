#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ecs/Entity.h"
#include "units/WearableSlot.h"
#include "units/stats/Stats.h"

namespace Cobbleton::Combat {
class IModification;
}

namespace Cobbleton::Units {

// The equipment a unit owns, the kinds (template ids) it has ever received and what it wears by slot.
struct UnitEquipmentComponent {
    std::vector<Kestrel::Ecs::Entity> equipmentStorage;
    std::set<std::string> previouslyAddedEquipmentIds;
    std::map<WearableSlot, Kestrel::Ecs::Entity> equipment;

    void AddEquipment(Kestrel::Ecs::Entity item) { equipmentStorage.push_back(item); }
    // Whether the item is the one worn in some slot.
    bool IsEquipped(Kestrel::Ecs::Entity item) const {
        for (const auto& [slot, worn] : equipment) {
            if (worn == item) {
                return true;
            }
        }
        return false;
    }
};

// Request on the unit: the worn item's bonus and modifications change to its next level's.
struct UpgradeEquipRequest {
    Kestrel::Ecs::Entity equipment;
    Stats removeBonus;
    Stats addBonus;
    std::vector<std::shared_ptr<Combat::IModification>> addModifications;
};

// Request: wear the item (its slot's present item comes off first). `isRestored`: the item was worn
// when the unit was saved.
struct EquipRequest {
    Kestrel::Ecs::Entity equipment;
    RequestType type = RequestType::Manual;
    bool isRestored = false;
};

}  // namespace Cobbleton::Units
