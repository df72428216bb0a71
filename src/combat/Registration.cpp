#include "combat/Registration.h"

#include "combat/modifications/ModificationDataTypes.h"
#include "combat/modifications/StatsModifications.h"
#include "combat/weapons/MeleeWeaponModification.h"

namespace Cobbleton::Combat {

void RegisterComponents() {
    ModificationDataTypes::Register<MeleeWeaponModificationData>("MeleeWeaponModificationData");
    ModificationDataTypes::Register<MeleeLuckyShotModificationData>("MeleeLuckyShotModificationData");
    ModificationDataTypes::Register<StatsModificationData>("StatsModificationData");
    ModificationDataTypes::Register<SkillsModificationData>("SkillsModificationData");
    ModificationDataTypes::Register<ExplosiveDeathModificationData>("ExplosiveDeathModificationData");
    ModificationDataTypes::Register<ConditionalModificationData>("ConditionalModificationData");
    ModificationConditionTypes::Register<UnitHasWeaponCondition>("UnitHasWeaponCondition");
    ModificationConditionTypes::Register<UnitHealthCondition>("UnitHealthCondition");
}

}  // namespace Cobbleton::Combat
