/*
 * Reads stage definitions and the stage sequence from JSON, with each key spelled as its field.
 * Asset references go through ReadReference, while links and lists are read by the reader itself.
 */
#include "stages/StageDataModel.h"

#include <optional>
#include <string>

#include "platform/engine/scenes/RecordJson.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Stages {

namespace {

using Kestrel::Engine::ReadReference;

}  // namespace

void StageDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    ReadReference(reader, "sceneReference", sceneReference);
    reader("questState", questState);
    ReadReference(reader, "icon", icon);
    Content::ReadShowComicsField(reader, "startComicsData", startComicsData);
    ReadReference(reader, "musicReference", musicReference);
}

void ExplorationStageDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    // The common fields come from the base reader; without this call an exploration stage would
    // have a map but no scene, quests or music.
    StageDataModel::ReadJson(reader);
    reader("mapData", mapData);
}

void StageSequenceSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("startStage", startStage);
    reader("homeStage", homeStage);
    reader("stages", stages);
}

}  // namespace Cobbleton::Stages
