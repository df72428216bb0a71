#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/ReloadableCancellationTokenSource.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/base/IDisposable.h"
#include "platform/di/Inject.h"
#include "stages/StageModel.h"
#include "stages/exploration/ExplorationStageView.h"

namespace Cobbleton::App {
class ILogger;
}
namespace Kestrel::Nav {
class PathFinderComponent;
}

namespace Cobbleton::Stages {

// The stage model of an exploration stage. Tiles (and their graph walk) come with the tiles; until
// then a stage's start walk has no tiles to open and the activation restores the state and scans
// the navigation graph.
class ExplorationStageModel final : public StageModel, public Kestrel::IDisposable {
public:
    using Interfaces = Kestrel::Di::Types<StageModel, Kestrel::IDisposable>;
    using TileNodeMap = std::map<std::string, TileNode>;
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<App::ILogger>, std::shared_ptr<Kestrel::Nav::PathFinderComponent>,
                            std::shared_ptr<TileNodeMap>, TileNode>;
    ExplorationStageModel(std::shared_ptr<App::ILogger> logger,
                          std::shared_ptr<Kestrel::Nav::PathFinderComponent> pathFinder,
                          std::shared_ptr<TileNodeMap> tileIdNodeMap, TileNode startNode);
    ~ExplorationStageModel() override;

    // Rescans the navigation graph once `delay` seconds of game time have passed (counted from
    // the call, including the wait for an earlier scan); a later call cancels one still waiting.
    // While it runs an entity carries NavigationScanInProgress.
    Kestrel::Task<> ScanNavigation(Kestrel::CancellationToken token, float delay);

    void Dispose() override;

protected:
    void EnsureStageState() override;
    Kestrel::Task<> ActivateInternal(std::shared_ptr<StageDataModel> stageDataModel,
                                     Kestrel::CancellationToken token) override;

private:
    // Held by the scan, so that a scan still running when the model goes never reaches back into it.
    struct ScanState;

    std::shared_ptr<App::ILogger> logger;
    std::shared_ptr<Kestrel::Nav::PathFinderComponent> pathFinder;
    std::shared_ptr<TileNodeMap> tileIdNodeMap;
    TileNode startNode;
    std::shared_ptr<ScanState> scanState;
};

}  // namespace Cobbleton::Stages
