/*
 * Gives the carriage base this kind's type name and forwards both JSON directions to it unchanged;
 * the saved data is exactly what the base handles, with nothing added on either side.
 */
#include "home/records/WarehouseState.h"

#include <utility>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Home {

WarehouseState::WarehouseState() : CarriageState(std::string(TypeName)) {}

WarehouseState::WarehouseState(std::string modelId, std::string uniqueId)
    : CarriageState(std::string(TypeName), std::move(modelId), std::move(uniqueId)) {}

void WarehouseState::WriteJson(Kestrel::Json::Writer& writer) const {
    CarriageState::WriteJson(writer);
}

void WarehouseState::ReadJson(const Kestrel::Json::Reader& reader) {
    CarriageState::ReadJson(reader);
}

}  // namespace Cobbleton::Home
