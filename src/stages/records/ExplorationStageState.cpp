#include "stages/records/ExplorationStageState.h"

#include <utility>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Stages {

ExplorationStageState::ExplorationStageState() : StageState(std::string(TypeName)) {}

ExplorationStageState::ExplorationStageState(std::string stageId)
    : StageState(std::string(TypeName), std::move(stageId)) {}

void ExplorationStageState::WriteJson(Kestrel::Json::Writer& writer) const {
    StageState::WriteJson(writer);
    writer("navigatorState", navigatorState);
    writer("tiles", tiles);
    writer("worldObjectStates", worldObjectStates);
    writer("pickups", pickups);
    writer("dynamicObjects", dynamicObjects);
    writer("droppedCarryItems", droppedCarryItems);
}

void ExplorationStageState::ReadJson(const Kestrel::Json::Reader& reader) {
    StageState::ReadJson(reader);
    reader("navigatorState", navigatorState);
    reader("tiles", tiles);
    reader("worldObjectStates", worldObjectStates);
    reader("pickups", pickups);
    reader("dynamicObjects", dynamicObjects);
    reader("droppedCarryItems", droppedCarryItems);
}

bool ExplorationStageState::TryGetObjectState(const std::string& uniqueId,
                                              std::shared_ptr<World::WorldObjectState>& state) const {
    for (const auto& candidate : worldObjectStates) {
        if (candidate && candidate->uniqueId == uniqueId) {
            state = candidate;
            return true;
        }
    }
    state = nullptr;
    return false;
}

void ExplorationStageState::AddObjectState(std::shared_ptr<World::WorldObjectState> state) {
    worldObjectStates.push_back(std::move(state));
}

}  // namespace Cobbleton::Stages
