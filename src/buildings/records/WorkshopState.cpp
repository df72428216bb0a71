/*
 * Creates a workshop's record and carries it to and from JSON: the world object part, then the
 * repaired flag and the amounts paid.
 */
#include "buildings/records/WorkshopState.h"

#include <utility>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Buildings {

WorkshopState::WorkshopState() : WorldObjectState(std::string(TypeName)) {}

WorkshopState::WorkshopState(std::string modelId, std::string uniqueId)
    : WorldObjectState(std::string(TypeName), std::move(modelId), std::move(uniqueId)) {}

void WorkshopState::WriteJson(Kestrel::Json::Writer& writer) const {
    WorldObjectState::WriteJson(writer);
    // The flag is saved in its own right; ReadJson does not work it out from the payments.
    writer("isRepaired", isRepaired);
    writer("repairPricePaid", repairPricePaid);
}

void WorkshopState::ReadJson(const Kestrel::Json::Reader& reader) {
    WorldObjectState::ReadJson(reader);
    reader("isRepaired", isRepaired);
    reader("repairPricePaid", repairPricePaid);
}

}  // namespace Cobbleton::Buildings
