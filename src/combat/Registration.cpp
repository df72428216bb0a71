#include "combat/Registration.h"

#include "combat/modifications/ModificationDataTypes.h"
#include "combat/weapons/MeleeWeaponModification.h"

namespace Cobbleton::Combat {

void RegisterComponents() {
    ModificationDataTypes::Register<MeleeWeaponModificationData>("MeleeWeaponModificationData");
    ModificationDataTypes::Register<MeleeLuckyShotModificationData>("MeleeLuckyShotModificationData");
}

}  // namespace Cobbleton::Combat
