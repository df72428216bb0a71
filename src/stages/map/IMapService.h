#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/base/OrderedDictionary.h"
#include "platform/di/Inject.h"
#include "stages/map/MapData.h"

namespace Kestrel::Engine {
class Texture2D;
}

namespace Cobbleton::Stages {

class PlayerIconDataCreator;
class RuntimeMapCreator;

// The current stage's map: the tiles opened so far, the runtime picture of them and the player's icon.
class IMapService {
public:
    virtual ~IMapService() = default;
    virtual const std::shared_ptr<MapData>& GetMapData() const = 0;
    // The last texture UpdateRuntimeTexture built; none before the first.
    virtual const std::shared_ptr<Kestrel::Engine::Texture2D>& RuntimeTexture() const = 0;
    // In the order they were first added.
    virtual const std::vector<std::string>& OpenedTilesId() const = 0;
    virtual bool HasRuntimeMap() const = 0;
    // Clears the opened tiles; null data leaves no map.
    virtual void SetMap(std::shared_ptr<MapData> mapData) = 0;
    // Raises OnTilesUpdated on every call.
    virtual void AddTile(const std::string& tileId) = 0;
    virtual IconData GetPlayerIconData() = 0;
    // A failed build keeps the texture built before.
    virtual void UpdateRuntimeTexture() = 0;
    virtual Kestrel::EventSubscription AddOnTilesUpdated(std::function<void()> handler) = 0;
    virtual void RemoveOnTilesUpdated(Kestrel::EventSubscription subscription) = 0;
};

class MapService final : public IMapService {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<PlayerIconDataCreator>,
                                             std::shared_ptr<RuntimeMapCreator>, std::shared_ptr<MapDataContainer>>;
    // Without the makers it keeps the tiles only (the icon and the texture then throw).
    MapService(std::shared_ptr<PlayerIconDataCreator> playerIconCreator = nullptr,
               std::shared_ptr<RuntimeMapCreator> runtimeMapCreator = nullptr,
               std::shared_ptr<MapDataContainer> container = nullptr);

    const std::shared_ptr<MapData>& GetMapData() const override { return container->Data(); }
    const std::shared_ptr<Kestrel::Engine::Texture2D>& RuntimeTexture() const override { return runtimeTexture; }
    const std::vector<std::string>& OpenedTilesId() const override { return openedTiles; }
    bool HasRuntimeMap() const override { return container->IsValid(); }
    void SetMap(std::shared_ptr<MapData> mapData) override;
    void AddTile(const std::string& tileId) override;
    IconData GetPlayerIconData() override;
    void UpdateRuntimeTexture() override;
    Kestrel::EventSubscription AddOnTilesUpdated(std::function<void()> handler) override {
        return onTilesUpdated.Add(std::move(handler));
    }
    void RemoveOnTilesUpdated(Kestrel::EventSubscription subscription) override {
        onTilesUpdated.Remove(subscription);
    }

private:
    std::shared_ptr<PlayerIconDataCreator> playerIconCreator;
    std::shared_ptr<RuntimeMapCreator> runtimeMapCreator;
    std::shared_ptr<MapDataContainer> container;
    std::vector<std::string> openedTiles;
    // The stage reports every open tile on each walk of its graph: the list keeps each once.
    Kestrel::OrderedDictionary<std::string, bool> known;
    std::shared_ptr<Kestrel::Engine::Texture2D> runtimeTexture;
    Kestrel::Event<> onTilesUpdated;
};

}  // namespace Cobbleton::Stages
