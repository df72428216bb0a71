#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ecs/Entity.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"
#include "units/WearableSlot.h"

namespace Cobbleton::Items {
class WearableConfig;
}

namespace Cobbleton::Units {

// A transform a worn item's visual is put under, by its holder key.
struct WearableHolderPoint {
    std::string key;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> point;

    static void DeclareFields(Kestrel::Engine::FieldList<WearableHolderPoint>& fields) {
        fields.Add("key", &WearableHolderPoint::key).Add("point", &WearableHolderPoint::point);
    }
};

// The holder points of a unit's model (editor data).
struct UnitWearablePoints {
    std::vector<WearableHolderPoint> points;

    // The point of the first entry with exactly this key, or null.
    Kestrel::Engine::Transform* GetHolder(std::string_view key) const {
        for (const WearableHolderPoint& holder : points) {
            if (holder.key == key) {
                return holder.point.Get();
            }
        }
        return nullptr;
    }

    static void DeclareFields(Kestrel::Engine::FieldList<UnitWearablePoints>& fields) {
        fields.Add("points", &UnitWearablePoints::points);
    }
};

// A shown wearable: the item entity and the visual copy made of its skin for this unit (a weak
// handle: the copy may go with the unit's model).
struct ShownWearable {
    Kestrel::Ecs::Entity wearable;
    Kestrel::Engine::Ref<Items::WearableConfig> skin;
};

// What a unit shows of its wearables: the holder points, the visual shown per slot and the slots in
// which nothing may be shown meanwhile (a carried item, an interaction, a hidden weapon).
struct UnitWearableComponent {
    UnitWearablePoints points;
    std::map<WearableSlot, ShownWearable> shownWearable;
    std::set<WearableSlot> closedSlots;

    void CloseSlot(WearableSlot slot) { closedSlots.insert(slot); }
    void OpenSlot(WearableSlot slot) { closedSlots.erase(slot); }
    bool IsClosed(WearableSlot slot) const { return closedSlots.contains(slot); }
    // The slot's pair, or an empty one.
    ShownWearable GetShownWearable(WearableSlot slot) const {
        auto found = shownWearable.find(slot);
        return found != shownWearable.end() ? found->second : ShownWearable{};
    }
    bool HasShownWearableInSlot(WearableSlot slot) const { return shownWearable.contains(slot); }
    bool HasSameWearableInSlot(WearableSlot slot, Kestrel::Ecs::Entity wearable) const {
        auto found = shownWearable.find(slot);
        return found != shownWearable.end() && found->second.wearable == wearable;
    }
    void ShowWearable(Kestrel::Ecs::Entity wearable, Kestrel::Engine::Ref<Items::WearableConfig> skin,
                      WearableSlot slot) {
        shownWearable[slot] = ShownWearable{wearable, std::move(skin)};
    }
    void HideWearable(WearableSlot slot) { shownWearable.erase(slot); }
    Kestrel::Engine::Transform* GetHolder(std::string_view key) const { return points.GetHolder(key); }
};

}  // namespace Cobbleton::Units
