#include "stages/teleports/TeleportDataModel.h"

#include "platform/json/Reader.h"

namespace Cobbleton::Stages {

void TeleportDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("destinationLocation", destinationLocation);
    // The entry point by name or number, as a stage entry reads it.
    StageEntry destination;
    destination.ReadJson(reader);
    entry = destination.entry;
    Content::ReadShowComicsField(reader, "comicsData", comicsData);
    reader("conditions", conditions);
    reader("shouldShowConfirmationWindow", shouldShowConfirmationWindow);
}

}  // namespace Cobbleton::Stages
