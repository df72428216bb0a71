#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ecs/Entity.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"
#include "units/WearableSlot.h"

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

    static void DeclareFields(Kestrel::Engine::FieldList<UnitWearablePoints>& fields) {
        fields.Add("points", &UnitWearablePoints::points);
    }
};

// What a unit shows of its worn items: the holder points, the visual shown per slot and the slots
// closed meanwhile (while an item is carried).
struct UnitWearableComponent {
    UnitWearablePoints points;
    std::map<WearableSlot, Kestrel::Ecs::Entity> shownWearable;
    std::set<WearableSlot> closedSlots;
};

}  // namespace Cobbleton::Units
