#pragma once

#include "combat/modifications/ConditionalModification.h"
#include "combat/modifications/IModificationData.h"
#include "world/conditions/DataTypeRegistry.h"

namespace Cobbleton::Combat {

// The readers of modification and attachment data, by "type":
// ModificationDataTypes::Register<MeleeWeaponModificationData>("MeleeWeaponModificationData").
using ModificationDataTypes = Ecs::DataTypeRegistry<IModificationData>;
using AttachmentDataTypes = Ecs::DataTypeRegistry<IAttachmentData>;
// The condition kinds of conditional modifications, by "type".
using ModificationConditionTypes = Ecs::DataTypeRegistry<ModificationCondition>;

}  // namespace Cobbleton::Combat
