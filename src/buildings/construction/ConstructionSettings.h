#pragma once

#include <memory>
#include <vector>

#include "items/components/CountedItems.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Ecs::Conditions {
class IConditionData;
}

namespace Cobbleton::Buildings {

// The editor record of a construction site (one per tile, or per stand-alone site).
struct ConstructionSettings {
    // The opening conditions of a tile; the site itself never reads them.
    std::vector<std::shared_ptr<Ecs::Conditions::IConditionData>> conditions;
    // The price; each item data model at most once.
    std::vector<Items::CountedItem> buildCostData;
    // The rate, evaluated at the seconds spent paying in the current run.
    Kestrel::Engine::AnimationCurve animationCurve = Kestrel::Engine::AnimationCurve::Constant(0, 1, 1);
    // Scales the curve value.
    float multiplier = 1;
    // Seconds between two payment steps.
    float stepTime = 0.1f;
    // The site needs no building zone.
    bool isUnlocked = false;
    bool forceShowBuildZones = false;

    // "conditions", "buildCostData" ({"itemData": id, "count": n}; an item listed twice fails the file),
    // "animationCurve", "multiplier", "stepTime", "isUnlocked", "forceShowBuildZones".
    static void DeclareFields(Kestrel::Engine::FieldList<ConstructionSettings>& fields);

    bool HasCost() const {
        for (const auto& entry : buildCostData) {
            if (entry.item) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace Cobbleton::Buildings
