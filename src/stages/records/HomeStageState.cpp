/*
 * Saves the home stage and routes object records to one of two typed lists, carriages or
 * inhabitants. TryGetObjectState searches those same lists; the locomotive and lock handler states
 * are separate fields that it does not look at.
 */
#include "stages/records/HomeStageState.h"

#include <utility>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Stages {

HomeStageState::HomeStageState() : StageState(std::string(TypeName), std::string(HomeStageId)) {}

void HomeStageState::WriteJson(Kestrel::Json::Writer& writer) const {
    StageState::WriteJson(writer);
    writer("lockHandlerState", lockHandlerState);
    writer("inhabitants", inhabitants);
    writer("locomotiveState", locomotiveState);
    writer("carriages", carriages);
}

void HomeStageState::ReadJson(const Kestrel::Json::Reader& reader) {
    StageState::ReadJson(reader);
    reader("lockHandlerState", lockHandlerState);
    reader("inhabitants", inhabitants);
    reader("locomotiveState", locomotiveState);
    reader("carriages", carriages);
}

// Carriages are searched before inhabitants, so if both hold the same unique id the carriage is
// returned. A miss sets the output to null.
bool HomeStageState::TryGetObjectState(const std::string& uniqueId,
                                       std::shared_ptr<World::WorldObjectState>& state) const {
    for (const auto& carriage : carriages) {
        if (carriage && carriage->uniqueId == uniqueId) {
            state = carriage;
            return true;
        }
    }
    for (const auto& inhabitant : inhabitants) {
        if (inhabitant && inhabitant->uniqueId == uniqueId) {
            state = inhabitant;
            return true;
        }
    }
    state = nullptr;
    return false;
}

// The record's dynamic type picks the list, not its type string. A null pointer fails both casts
// and is therefore dropped like any unrelated record.
void HomeStageState::AddObjectState(std::shared_ptr<World::WorldObjectState> state) {
    if (auto carriage = std::dynamic_pointer_cast<Home::CarriageState>(state)) {
        carriages.push_back(std::move(carriage));
    } else if (auto inhabitant = std::dynamic_pointer_cast<Home::InhabitantHomeState>(state)) {
        inhabitants.push_back(std::move(inhabitant));
    }
}

}  // namespace Cobbleton::Stages
