/*
 * Saves and loads the fields common to carriage records, on top of those of the base record.
 * Derived records call these methods first and then handle their own fields.
 */
#include "home/records/CarriageState.h"

#include <utility>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Home {

CarriageState::CarriageState(std::string carriageType)
    : WorldObjectWithHandlerState(std::move(carriageType)) {}

CarriageState::CarriageState(std::string carriageType, std::string modelId, std::string uniqueId)
    : WorldObjectWithHandlerState(std::move(carriageType), std::move(modelId), std::move(uniqueId)) {}

void CarriageState::WriteJson(Kestrel::Json::Writer& writer) const {
    // The base part goes first, in the same order as in ReadJson.
    WorldObjectWithHandlerState::WriteJson(writer);
    writer("levelIndex", levelIndex);
    writer("lineIndex", lineIndex);
    writer("carriageIndex", carriageIndex);
    writer("constructionStartTimeDate", constructionStartTimeDate);
    writer("isBuilt", isBuilt);
    writer("isLocked", isLocked);
}

// Each key must match the one in WriteJson exactly, so a renamed or added field has to be changed
// in both methods.
void CarriageState::ReadJson(const Kestrel::Json::Reader& reader) {
    WorldObjectWithHandlerState::ReadJson(reader);
    reader("levelIndex", levelIndex);
    reader("lineIndex", lineIndex);
    reader("carriageIndex", carriageIndex);
    reader("constructionStartTimeDate", constructionStartTimeDate);
    reader("isBuilt", isBuilt);
    reader("isLocked", isLocked);
}

}  // namespace Cobbleton::Home
