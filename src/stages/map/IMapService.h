#pragma once

#include <memory>
#include <string>
#include <vector>

#include "stages/map/MapData.h"

namespace Cobbleton::Stages {

// What the stage tells the map. (The map's views come with the map service.)
class IMapService {
public:
    virtual ~IMapService() = default;
    virtual void SetMap(std::shared_ptr<MapData> mapData) = 0;
    // An open tile to show; told again whenever a walk passes it.
    virtual void AddTile(const std::string& tileId) = 0;
};

// Keeps what it is told, until the map service lands.
class MapService final : public IMapService {
public:
    void SetMap(std::shared_ptr<MapData> mapData) override {
        map = std::move(mapData);
        tiles.clear();
    }
    void AddTile(const std::string& tileId) override {
        for (const auto& tile : tiles) {
            if (tile == tileId) {
                return;
            }
        }
        tiles.push_back(tileId);
    }

    std::shared_ptr<MapData> map;
    std::vector<std::string> tiles;
};

}  // namespace Cobbleton::Stages
