#pragma once

#include <string>

namespace Cobbleton::Stages {

class TileModel;

// What a tile asks of the stage that holds its graph.
class ITiledStageModel {
public:
    virtual ~ITiledStageModel() = default;
    // The tile's node costs a price. An unknown id throws KeyNotFoundException.
    virtual bool IsTileLockedByPrice(const std::string& tileId) const = 0;
    // Every constraint tile of the node is open. An unknown id throws KeyNotFoundException.
    virtual bool IsConstraintsSatisfied(const std::string& tileId) const = 0;
    // A model already registered is ignored.
    virtual void AddTile(TileModel& tile) = 0;
    // A model not registered is ignored.
    virtual void RemoveTile(TileModel& tile) = 0;
};

}  // namespace Cobbleton::Stages
