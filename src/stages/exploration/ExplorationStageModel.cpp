#include "stages/exploration/ExplorationStageModel.h"

namespace Cobbleton::Stages {

struct ExplorationStageModel::ScanState {};

ExplorationStageModel::ExplorationStageModel(std::shared_ptr<App::ILogger> logger,
                                             std::shared_ptr<Kestrel::Nav::PathFinderComponent> pathFinder,
                                             std::shared_ptr<TileNodeMap> tileIdNodeMap, TileNode startNode)
    : logger(std::move(logger)),
      pathFinder(std::move(pathFinder)),
      tileIdNodeMap(std::move(tileIdNodeMap)),
      startNode(std::move(startNode)) {}

ExplorationStageModel::~ExplorationStageModel() = default;

Kestrel::Task<> ExplorationStageModel::ScanNavigation(Kestrel::CancellationToken, float) {
    co_return;
}

void ExplorationStageModel::Dispose() {}

void ExplorationStageModel::EnsureStageState() {}

Kestrel::Task<> ExplorationStageModel::ActivateInternal(std::shared_ptr<StageDataModel>,
                                                        Kestrel::CancellationToken) {
    co_return;
}

}  // namespace Cobbleton::Stages
