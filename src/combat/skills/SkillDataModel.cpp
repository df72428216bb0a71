/*
 * Reads the fields all skill kinds share, after the base model's own; the kinds call it before
 * reading theirs. The drawer is kept as a key only.
 */
#include "combat/skills/SkillDataModel.h"

#include "platform/json/Reader.h"

namespace Cobbleton::Combat {

void SkillDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    BaseDataModel::ReadJson(reader);
    reader("priority", priority);
    reader("cooldown", cooldown);
    reader("skillClipDuration", skillClipDuration);
    reader("skillClipSpedUpDuration", skillClipSpedUpDuration);
    reader("invokeEffectPointer", invokeEffectPointer);
    reader("slot", slot);
    reader("areaDamageDrawer", areaDamageDrawer.key);
}

}  // namespace Cobbleton::Combat
