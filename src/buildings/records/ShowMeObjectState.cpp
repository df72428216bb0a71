/*
 * Creates a show-me object's record under its own type name; the JSON methods pass straight
 * through to the handler record.
 */
#include "buildings/records/ShowMeObjectState.h"

#include <utility>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Buildings {

ShowMeObjectState::ShowMeObjectState() : WorldObjectWithHandlerState(std::string(TypeName)) {}

ShowMeObjectState::ShowMeObjectState(std::string modelId, std::string uniqueId)
    : WorldObjectWithHandlerState(std::string(TypeName), std::move(modelId), std::move(uniqueId)) {}

void ShowMeObjectState::WriteJson(Kestrel::Json::Writer& writer) const {
    // This class has no fields of its own, so the base output is the whole record.
    WorldObjectWithHandlerState::WriteJson(writer);
}

void ShowMeObjectState::ReadJson(const Kestrel::Json::Reader& reader) {
    WorldObjectWithHandlerState::ReadJson(reader);
}

}  // namespace Cobbleton::Buildings
