#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/OrderedDictionary.h"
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
        known.clear();
    }
    // Told on every walk: a tile already known costs a lookup only.
    void AddTile(const std::string& tileId) override {
        if (known.try_emplace(tileId, true).second) {
            tiles.push_back(tileId);
        }
    }

    std::shared_ptr<MapData> map;
    // In the order first told.
    std::vector<std::string> tiles;

private:
    Kestrel::OrderedDictionary<std::string, bool> known;
};

}  // namespace Cobbleton::Stages
