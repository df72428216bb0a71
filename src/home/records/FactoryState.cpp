/*
 * Adds the item counts and the production start time to the saved carriage record, with both
 * constructors fixing the record's type name.
 */
#include "home/records/FactoryState.h"

#include <utility>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Home {

FactoryState::FactoryState() : CarriageState(std::string(TypeName)) {}

FactoryState::FactoryState(std::string modelId, std::string uniqueId)
    : CarriageState(std::string(TypeName), std::move(modelId), std::move(uniqueId)) {}

void FactoryState::WriteJson(Kestrel::Json::Writer& writer) const {
    CarriageState::WriteJson(writer);
    writer("items", items);
    writer("productionStartTimeDate", productionStartTimeDate);
}

void FactoryState::ReadJson(const Kestrel::Json::Reader& reader) {
    // Without this call the level, position and construction fields would not be restored.
    CarriageState::ReadJson(reader);
    reader("items", items);
    reader("productionStartTimeDate", productionStartTimeDate);
}

}  // namespace Cobbleton::Home
