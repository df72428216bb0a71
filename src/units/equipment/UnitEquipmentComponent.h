#pragma once

#include <algorithm>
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

// The equipment a unit owns (an entity once per stored unit), the kinds (template ids) it has ever
// been given and what it wears by slot. Owning and wearing are separate.
struct UnitEquipmentComponent {
    std::vector<Kestrel::Ecs::Entity> equipmentStorage;
    std::set<std::string> previouslyAddedEquipmentIds;
    std::map<WearableSlot, Kestrel::Ecs::Entity> equipment;

    void AddEquipment(Kestrel::Ecs::Entity item) { equipmentStorage.push_back(item); }
    // Drops the first occurrence only.
    void RemoveEquipment(Kestrel::Ecs::Entity item) {
        if (auto found = std::find(equipmentStorage.begin(), equipmentStorage.end(), item);
            found != equipmentStorage.end()) {
            equipmentStorage.erase(found);
        }
    }
    // The kinds once received stay known.
    void ClearEquipment() {
        equipmentStorage.clear();
        equipment.clear();
    }
    Kestrel::Ecs::Entity GetEquipInSlot(WearableSlot slot) const {
        auto found = equipment.find(slot);
        return found != equipment.end() ? found->second : Kestrel::Ecs::Entity{};
    }
    void AddEquipToSlot(Kestrel::Ecs::Entity item, WearableSlot slot) { equipment[slot] = item; }
    bool HasEquipInSlot(WearableSlot slot) const { return equipment.find(slot) != equipment.end(); }
    void RemoveEquipFromSlot(WearableSlot slot) { equipment.erase(slot); }
    bool IsFirstTimePickup(const std::string& id) const { return !previouslyAddedEquipmentIds.contains(id); }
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

// Request on the unit: wear the item (its slot's present item comes off first). `isRestored`: the
// item was worn when the unit was saved, so the wearing is not reported as a choice.
struct EquipRequest {
    Kestrel::Ecs::Entity equipment;
    RequestType type = RequestType::Manual;
    bool isRestored = false;
};

// Request on the unit: take the item off.
struct RemoveEquipRequest {
    Kestrel::Ecs::Entity equipment;
    RequestType type = RequestType::Manual;
};

// Request on the unit: the worn item's bonus and modifications change to its next level's.
struct UpgradeEquipRequest {
    Kestrel::Ecs::Entity equipment;
    Stats removeBonus;
    Stats addBonus;
    std::vector<std::shared_ptr<Combat::IModification>> addModifications;
};

// One-frame (cleanup): the item was put on this frame.
struct EquipIsOnFrame {
    Kestrel::Ecs::Entity equipment;
    RequestType type = RequestType::Manual;
    bool isRestored = false;
};

// One-frame (cleanup): the item was taken off this frame.
struct EquipRemovedFrame {
    Kestrel::Ecs::Entity equipment;
    RequestType type = RequestType::Manual;
};

// One-frame (cleanup) tag on the preview: one of its equipment requests was copied to the player.
struct UnitEquipmentChangedFrame {};

// A wear or take-off parked while the unit attacks (one per unit; a take-off always holds Manual).
struct EquipDelayRequest {
    bool takeOff = false;
    Kestrel::Ecs::Entity equipment;
    RequestType type = RequestType::Manual;
};

// An upgrade parked while the unit attacks (one per unit).
struct UpgradeEquipDelayRequest {
    Kestrel::Ecs::Entity equipment;
    Stats removeBonus;
    std::vector<std::shared_ptr<Combat::IModification>> removeModifications;
    Stats addBonus;
    std::vector<std::shared_ptr<Combat::IModification>> addModifications;
};

}  // namespace Cobbleton::Units
