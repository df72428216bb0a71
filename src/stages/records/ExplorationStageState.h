#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/records/NavigatorState.h"
#include "stages/records/DynamicObjectState.h"
#include "stages/records/PickupState.h"
#include "stages/records/StageState.h"
#include "stages/records/TileState.h"

namespace Cobbleton::Stages {

class ExplorationStageState : public StageState {
public:
    static constexpr std::string_view TypeName = "exploration";

    ExplorationStageState();
    explicit ExplorationStageState(std::string stageId);

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    // The first record of worldObjectStates with that unique id.
    bool TryGetObjectState(const std::string& uniqueId,
                           std::shared_ptr<World::WorldObjectState>& state) const override;
    // Appends, without looking for a record already there.
    void AddObjectState(std::shared_ptr<World::WorldObjectState> state) override;

    // The first tile record with that id, or none.
    std::shared_ptr<TileState> GetTileState(const std::string& tileId) const;
    void AddPickupState(std::shared_ptr<PickupState> state);
    // Removes the first pickup with that unique id.
    void RemovePickupState(const std::string& uniqueId);
    void AddDynamicObjectState(std::shared_ptr<DynamicObjectState> state);
    // Removes the first dynamic object whose id is that id.
    void RemoveDynamicObjectState(const std::string& uniqueObjectId);

    std::shared_ptr<Content::NavigatorState> navigatorState;
    std::vector<std::shared_ptr<TileState>> tiles;
    std::vector<std::shared_ptr<World::WorldObjectState>> worldObjectStates;
    std::vector<std::shared_ptr<PickupState>> pickups;
    std::vector<std::shared_ptr<DynamicObjectState>> dynamicObjects;
    std::vector<std::string> droppedCarryItems;
};

}  // namespace Cobbleton::Stages
