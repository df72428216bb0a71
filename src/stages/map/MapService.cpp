/*
 * Keeps the list of opened tiles for the current map, in the order they were first added, and
 * passes it to the runtime map maker when a texture is wanted. SetMap starts the list afresh,
 * AddTile extends it and raises onTilesUpdated, and UpdateRuntimeTexture draws from whatever is
 * listed at that moment.
 */
#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/rendering/Texture.h"
#include "stages/map/IMapService.h"
#include "stages/map/MapCreators.h"

namespace Cobbleton::Stages {

MapService::MapService(std::shared_ptr<PlayerIconDataCreator> playerIconCreator,
                       std::shared_ptr<RuntimeMapCreator> runtimeMapCreator, std::shared_ptr<MapDataContainer> container)
    : playerIconCreator(std::move(playerIconCreator)),
      runtimeMapCreator(std::move(runtimeMapCreator)),
      container(container ? std::move(container) : std::make_shared<MapDataContainer>()) {}

// Both collections are emptied together: an id left in known would keep that tile out of
// openedTiles on the new map.
void MapService::SetMap(std::shared_ptr<MapData> mapData) {
    openedTiles.clear();
    known.clear();
    container->SetLocationId(std::move(mapData));
}

// A repeated tile is listed once but still raises the event.
void MapService::AddTile(const std::string& tileId) {
    if (known.try_emplace(tileId, true).second) {
        openedTiles.push_back(tileId);
    }
    onTilesUpdated.Raise();
}

IconData MapService::GetPlayerIconData() {
    if (!playerIconCreator) {
        throw Kestrel::InvalidOperationException("The map service has no player icon maker");
    }
    return playerIconCreator->Create();
}

void MapService::UpdateRuntimeTexture() {
    if (!runtimeMapCreator) {
        throw Kestrel::InvalidOperationException("The map service has no runtime map maker");
    }
    runtimeTexture = runtimeMapCreator->CreateTexture(openedTiles);
}

}  // namespace Cobbleton::Stages
