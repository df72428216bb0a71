#include "buildings/construction/ConstructionSettings.h"

#include "core/assets/DataAssetFields.h"
#include "world/conditions/IConditionData.h"

namespace Cobbleton::Buildings {

void ConstructionSettings::DeclareFields(Kestrel::Engine::FieldList<ConstructionSettings>& fields) {
    fields.Add("conditions", &ConstructionSettings::conditions)
        .Add("multiplier", &ConstructionSettings::multiplier)
        .Add("stepTime", &ConstructionSettings::stepTime)
        .Add("isUnlocked", &ConstructionSettings::isUnlocked)
        .Add("forceShowBuildZones", &ConstructionSettings::forceShowBuildZones);
}

}  // namespace Cobbleton::Buildings
