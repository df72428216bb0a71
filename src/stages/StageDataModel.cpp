#include "stages/StageDataModel.h"

#include <optional>
#include <string>

#include "platform/json/Reader.h"

namespace Cobbleton::Stages {

namespace {

void ReadReference(const Kestrel::Json::Reader& reader, const char* name,
                   Kestrel::Engine::AssetReference& reference) {
    std::optional<std::string> key;
    reader(name, key);
    if (key) {
        reference.key = *key;
    }
}

}  // namespace

void StageDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    ReadReference(reader, "sceneReference", sceneReference);
    reader("questState", questState);
    ReadReference(reader, "icon", icon);
    reader("startComicsData", startComicsData);
    ReadReference(reader, "musicReference", musicReference);
}

void ExplorationStageDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    StageDataModel::ReadJson(reader);
    reader("mapData", mapData);
}

void StageSequenceSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("startStage", startStage);
    reader("homeStage", homeStage);
    reader("stages", stages);
}

}  // namespace Cobbleton::Stages
