#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ReloadableCancellationTokenSource.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/base/IDisposable.h"
#include "platform/base/OrderedDictionary.h"
#include "platform/di/Inject.h"
#include "stages/StageModel.h"
#include "stages/exploration/ExplorationStageView.h"
#include "stages/map/IMapService.h"
#include "stages/tiles/ITiledStageModel.h"

namespace Cobbleton::App {
class ILogger;
}
namespace Kestrel::Nav {
class PathFinderComponent;
}

namespace Cobbleton::Cheats {
class TileDebug;
}

namespace Cobbleton::Stages {

struct TileState;
class TileModel;

// The stage model of an exploration stage: it holds the stage's tile graph, opens the tiles at the
// start and whatever a tile's opening reaches, and rescans the navigation graph after an opening.
class ExplorationStageModel final : public StageModel, public ITiledStageModel, public Kestrel::IDisposable {
public:
    using Interfaces = Kestrel::Di::Types<StageModel, ITiledStageModel, Kestrel::IDisposable>;
    // By tile id, in the view's order.
    using TileNodeMap = Kestrel::OrderedDictionary<std::string, TileNode>;
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<App::ILogger>, std::shared_ptr<Kestrel::Nav::PathFinderComponent>,
                            std::shared_ptr<TileNodeMap>, TileNode, Kestrel::Di::Optional<IMapService>>;
    // Without a map service it keeps the tiles itself.
    ExplorationStageModel(std::shared_ptr<App::ILogger> logger,
                          std::shared_ptr<Kestrel::Nav::PathFinderComponent> pathFinder,
                          std::shared_ptr<TileNodeMap> tileIdNodeMap, TileNode startNode,
                          std::shared_ptr<IMapService> mapService = nullptr);
    ~ExplorationStageModel() override;

    bool IsTileLockedByPrice(const std::string& tileId) const override;
    bool IsConstraintsSatisfied(const std::string& tileId) const override;
    void AddTile(TileModel& tile) override;
    void RemoveTile(TileModel& tile) override;

    // The registered tiles, in registration order.
    std::vector<TileModel*> Tiles() const;
    const std::shared_ptr<IMapService>& MapService() const { return mapService; }

    // Walks from every node that costs no price, the start node and every priced tile saved open.
    void ActivateStartTiles(const std::vector<std::shared_ptr<TileState>>& tiles);
    // Breadth first from the nodes: opens every reachable unlocked tile (silently at the start) and
    // shows the zones of the locked border tiles whose constraints are met.
    void ActivateTiles(const std::vector<const TileNode*>& nodes, bool isStartTiles);
    void ActivateTile(TileModel& tile);

    // Rescans the navigation graph once `delay` seconds of game time have passed (counted from
    // the call, including the wait for an earlier scan); a later call cancels one still waiting.
    // While it runs an entity carries NavigationScanInProgress.
    Kestrel::Task<> ScanNavigation(Kestrel::CancellationToken token, float delay);

    void Dispose() override;

protected:
    std::shared_ptr<Kestrel::IDisposable> ToggleAllGameObjects() override;
    void EnsureStageState() override;
    Kestrel::Task<> ActivateInternal(std::shared_ptr<StageDataModel> stageDataModel,
                                     Kestrel::CancellationToken token) override;

private:
    // The console's tile commands reach the tile graph through it.
    friend class Cheats::TileDebug;

    // Held by the scan, so that a scan still running when the model goes never reaches back into it.
    struct ScanState;
    class TileBuiltHandler;

    const TileNode& NodeOf(const std::string& tileId) const;

    std::shared_ptr<App::ILogger> logger;
    std::shared_ptr<Kestrel::Nav::PathFinderComponent> pathFinder;
    std::shared_ptr<TileNodeMap> tileIdNodeMap;
    TileNode startNode;
    std::shared_ptr<ScanState> scanState;
    std::shared_ptr<IMapService> mapService;
    Kestrel::OrderedDictionary<TileModel*, std::shared_ptr<TileBuiltHandler>> tileBuiltHandlers;
    // Reused by every walk.
    std::vector<const TileNode*> walkQueue;
    std::vector<const TileView*> visited;
    std::vector<const TileNode*> walkStart;
    bool walking = false;
};

}  // namespace Cobbleton::Stages
