#include "stages/records/StageState.h"

#include <utility>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Stages {

StageState::StageState(std::string stageType) : type(std::move(stageType)) {}

StageState::StageState(std::string stageType, std::string stageId)
    : type(std::move(stageType)), id(std::move(stageId)) {}

void StageState::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("type", type);
    writer("id", id);
    writer("shownComicsId", shownComicsId);
    writer("startedComics", startedComics);
    writer("transactions", transactions);
    writer("playtime", playtime);
}

void StageState::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
    reader("id", id);
    reader("shownComicsId", shownComicsId);
    reader("startedComics", startedComics);
    reader("transactions", transactions);
    reader("playtime", playtime);
}

}  // namespace Cobbleton::Stages
