/*
 * Stores what has changed on an exploration stage as flat lists of records beside the fields of
 * the base state. Lookups and removals walk a list from the front and act on the first record
 * whose id matches, skipping null entries. The add methods append without checking for duplicates,
 * so when an id occurs twice the older record is the one found or removed first.
 */
#include "stages/records/ExplorationStageState.h"

#include <algorithm>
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

// The output is overwritten on a miss too, so a pointer the caller held in it before the call is
// gone when this returns false.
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

namespace {

// Takes out one match at most and keeps the order of the rest: removing "b" from a, b, b leaves a,
// b. The null test must precede key, which dereferences the item.
template <class T, class Key>
void EraseFirst(std::vector<std::shared_ptr<T>>& list, const std::string& value, Key key) {
    auto found =
        std::find_if(list.begin(), list.end(), [&](const auto& item) { return item && key(*item) == value; });
    if (found != list.end()) {
        list.erase(found);
    }
}

}  // namespace

// The result shares ownership with the list, so changes made through it end up in the next save.
std::shared_ptr<TileState> ExplorationStageState::GetTileState(const std::string& tileId) const {
    for (const auto& tile : tiles) {
        if (tile && tile->id == tileId) {
            return tile;
        }
    }
    return nullptr;
}

void ExplorationStageState::AddPickupState(std::shared_ptr<PickupState> state) {
    pickups.push_back(std::move(state));
}

void ExplorationStageState::RemovePickupState(const std::string& uniqueId) {
    EraseFirst(pickups, uniqueId,
               [](const PickupState& pickup) -> const std::string& { return pickup.uniqueId; });
}

void ExplorationStageState::AddDynamicObjectState(std::shared_ptr<DynamicObjectState> state) {
    dynamicObjects.push_back(std::move(state));
}

// Dynamic objects are matched by their id field, whereas pickups use uniqueId.
void ExplorationStageState::RemoveDynamicObjectState(const std::string& uniqueObjectId) {
    EraseFirst(dynamicObjects, uniqueObjectId,
               [](const DynamicObjectState& object) -> const std::string& { return object.id; });
}

}  // namespace Cobbleton::Stages
