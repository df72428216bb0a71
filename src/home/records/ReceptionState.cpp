/*
 * Hands the type name to the carriage base in both constructors and leaves saving and loading
 * wholly to it, so a field added here needs a line in both JSON methods.
 */
#include "home/records/ReceptionState.h"

#include <utility>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Home {

ReceptionState::ReceptionState() : CarriageState(std::string(TypeName)) {}

ReceptionState::ReceptionState(std::string modelId, std::string uniqueId)
    : CarriageState(std::string(TypeName), std::move(modelId), std::move(uniqueId)) {}

void ReceptionState::WriteJson(Kestrel::Json::Writer& writer) const {
    CarriageState::WriteJson(writer);
}

void ReceptionState::ReadJson(const Kestrel::Json::Reader& reader) {
    CarriageState::ReadJson(reader);
}

}  // namespace Cobbleton::Home
