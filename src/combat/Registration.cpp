/*
 * Fills the registries that link type names in editor data to the C++ data classes of combat.
 * Modifications, attachments and modification conditions each have their own registry, and two
 * groups are handed on to the functions that list them. It has to run before data is read, because
 * a name can only be found once it is registered.
 */
#include "combat/Registration.h"

#include "combat/attachments/HitAttachments.h"
#include "combat/lucky/RangeLuckyShotModification.h"
#include "combat/modifications/ModificationDataTypes.h"
#include "combat/modifications/StatsModifications.h"
#include "combat/telegraphs/AttackFillDrawers.h"
#include "combat/weapons/MeleeWeaponModification.h"
#include "combat/weapons/RangeWeaponModification.h"
#include "combat/weapons/RangedAttachments.h"

namespace Cobbleton::Combat {

void RegisterComponents() {
    // The string is the name that data carries, so it has to stay the same even if the class is
    // renamed.
    ModificationDataTypes::Register<MeleeWeaponModificationData>("MeleeWeaponModificationData");
    ModificationDataTypes::Register<MeleeLuckyShotModificationData>("MeleeLuckyShotModificationData");
    ModificationDataTypes::Register<RangeWeaponModificationData>("RangeWeaponModificationData");
    ModificationDataTypes::Register<BoomerangModificationData>("BoomerangModificationData");
    ModificationDataTypes::Register<RangeLuckyShotModificationData>("RangeLuckyShotModificationData");
    AttachmentDataTypes::Register<BuckshotAttachmentData>("BuckshotAttachmentData");
    AttachmentDataTypes::Register<UniformSpreadAttachmentData>("UniformSpreadAttachmentData");
    AttachmentDataTypes::Register<RapidFireAttachmentData>("RapidFireAttachmentData");
    AttachmentDataTypes::Register<PiercingAmmoAttachmentData>("PiercingAmmoAttachmentData");
    AttachmentDataTypes::Register<AmmoHomingAttachmentData>("AmmoHomingAttachmentData");
    // These go into AttachmentDataTypes as well; a new hit attachment is added to that function's
    // list, not here.
    RegisterHitAttachments();
    ModificationDataTypes::Register<StatsModificationData>("StatsModificationData");
    ModificationDataTypes::Register<SkillsModificationData>("SkillsModificationData");
    ModificationDataTypes::Register<ExplosiveDeathModificationData>("ExplosiveDeathModificationData");
    ModificationDataTypes::Register<ConditionalModificationData>("ConditionalModificationData");
    ModificationConditionTypes::Register<UnitHasWeaponCondition>("UnitHasWeaponCondition");
    ModificationConditionTypes::Register<UnitHealthCondition>("UnitHealthCondition");
    RegisterTelegraphComponents();
}

}  // namespace Cobbleton::Combat
