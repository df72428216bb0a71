/*
 * Saves and loads an inhabitant on top of the world object record, whose fields go first in both
 * directions. The keys written must match the keys read, or a saved value is not found again.
 */
#include "units/records/InhabitantState.h"

#include <utility>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Units {

// Both constructors pass the same type name to the base, so a default-made record is tagged like a
// full one.
InhabitantState::InhabitantState() : WorldObjectState(std::string(TypeName)) {}

InhabitantState::InhabitantState(std::string modelId, std::string uniqueId)
    : WorldObjectState(std::string(TypeName), std::move(modelId), std::move(uniqueId)) {}

void InhabitantState::WriteJson(Kestrel::Json::Writer& writer) const {
    WorldObjectState::WriteJson(writer);
    writer("conditions", conditions);
    writer("isPerformed", isPerformed);
}

void InhabitantState::ReadJson(const Kestrel::Json::Reader& reader) {
    WorldObjectState::ReadJson(reader);
    reader("conditions", conditions);
    reader("isPerformed", isPerformed);
}

}  // namespace Cobbleton::Units
