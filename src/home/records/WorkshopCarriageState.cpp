/*
 * Tags the carriage base with the workshop's type name, whether built empty for loading or with
 * ids, and lets the base write and read everything, so both directions stay in step without code
 * here.
 */
#include "home/records/WorkshopCarriageState.h"

#include <utility>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Home {

WorkshopCarriageState::WorkshopCarriageState() : CarriageState(std::string(TypeName)) {}

WorkshopCarriageState::WorkshopCarriageState(std::string modelId, std::string uniqueId)
    : CarriageState(std::string(TypeName), std::move(modelId), std::move(uniqueId)) {}

void WorkshopCarriageState::WriteJson(Kestrel::Json::Writer& writer) const {
    CarriageState::WriteJson(writer);
}

void WorkshopCarriageState::ReadJson(const Kestrel::Json::Reader& reader) {
    CarriageState::ReadJson(reader);
}

}  // namespace Cobbleton::Home
