#include "stages/exploration/ExplorationStageModel.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/async/FrameWaits.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/nav/engine/PathFinderComponent.h"
#include "stages/IStageStateRepository.h"
#include "stages/records/ExplorationStageState.h"
#include "ui/loading/ILoadingUIController.h"
#include "world/ICobbleWorld.h"
#include "world/common/NavigationScanInProgress.h"

namespace Cobbleton::Stages {

namespace {

constexpr int RestoreSegment = 2;

float FrameDeltaTime() {
    auto* loop = Kestrel::Engine::FrameLoop::TryCurrent();
    return loop != nullptr ? loop->Time().DeltaTime() : 0.0f;
}

// The marker of a running scan: other systems wait while it exists.
class ScanMarker {
public:
    explicit ScanMarker(std::shared_ptr<Ecs::ICobbleWorld> world) : world(std::move(world)) {
        Kestrel::Ecs::World& ecs = this->world->Get();
        entity = ecs.CreateEntity();
        ecs.GetStash<Ecs::Common::NavigationScanInProgress>().Set(entity, {});
    }
    ScanMarker(const ScanMarker&) = delete;
    ScanMarker& operator=(const ScanMarker&) = delete;
    ~ScanMarker() {
        Kestrel::Ecs::World& ecs = world->Get();
        if (!ecs.IsDisposed()) {
            ecs.DisposeEntity(entity);
        }
    }

private:
    std::shared_ptr<Ecs::ICobbleWorld> world;
    Kestrel::Ecs::Entity entity;
};

// The scan itself, holding what it uses, so that it never reaches back into a model already gone.
Kestrel::Task<> RunScan(std::shared_ptr<Ecs::ICobbleWorld> world,
                        std::shared_ptr<Kestrel::Nav::PathFinderComponent> pathFinder,
                        Kestrel::CancellationToken token, float delay) {
    const ScanMarker marker(world);
    float timer = 0;
    while (pathFinder && pathFinder->IsScanning()) {
        Kestrel::Engine::Debug::Log("Ожидаем выполнение предыдущего сканирования...");
        const bool cancelled = co_await Kestrel::NextFrame(token).SuppressCancellation();
        if (cancelled) {
            co_return;
        }
        timer += FrameDeltaTime();
    }
    if (delay - timer > 0) {
        const int milliseconds = static_cast<int>(std::ceil((delay - timer) * 1000.0f));
        const bool cancelled = co_await Kestrel::Delay(milliseconds, Kestrel::DelayType::DeltaTime, token)
                                   .SuppressCancellation();
        if (cancelled) {
            co_return;
        }
    }
    if (pathFinder) {
        // A started scan always runs to its end: its steps do not watch the token.
        auto scan = pathFinder->ScanAsync();
        while (!scan.IsCompleted()) {
            Kestrel::Engine::Debug::Log(
                fmt::format("Прогресс сканирования навигации: {0}", pathFinder->ScanProgress()));
            co_await Kestrel::NextFrame();
            timer += FrameDeltaTime();
        }
        co_await scan;
    }
    Kestrel::Engine::Debug::Log(
        fmt::format("Время анимации открытии тайла: {0}. Время сканирования навигации: {1}", delay, timer));
}

}  // namespace

struct ExplorationStageModel::ScanState {
    Kestrel::ReloadableCancellationTokenSource scanningCancellation{false};
};

ExplorationStageModel::ExplorationStageModel(std::shared_ptr<App::ILogger> logger,
                                             std::shared_ptr<Kestrel::Nav::PathFinderComponent> pathFinder,
                                             std::shared_ptr<TileNodeMap> tileIdNodeMap, TileNode startNode)
    : logger(std::move(logger)),
      pathFinder(std::move(pathFinder)),
      tileIdNodeMap(std::move(tileIdNodeMap)),
      startNode(std::move(startNode)),
      scanState(std::make_shared<ScanState>()) {}

ExplorationStageModel::~ExplorationStageModel() {
    Dispose();
}

Kestrel::Task<> ExplorationStageModel::ScanNavigation(Kestrel::CancellationToken token, float delay) {
    scanState->scanningCancellation.CancelAndReload(token);
    return RunScan(World(), pathFinder, scanState->scanningCancellation.Token(), delay);
}

void ExplorationStageModel::Dispose() {
    scanState->scanningCancellation.Cancel();
}

void ExplorationStageModel::EnsureStageState() {
    const std::string stageId = CurrentStageId();
    if (StageStateRepository()->HasStageState(stageId)) {
        return;
    }
    StageStateRepository()->SetStageState(std::make_shared<ExplorationStageState>(stageId));
}

Kestrel::Task<> ExplorationStageModel::ActivateInternal(std::shared_ptr<StageDataModel>,
                                                        Kestrel::CancellationToken token) {
    LoadingUIController()->UpdateText("Восстанавливаем состояние");
    if (const auto segments = LoadingUIController()->GetLoadingSegments()) {
        if (const auto segment = segments->GetSegment(RestoreSegment)) {
            segment->SetProgress(1);
        }
    }
    auto scan = ScanNavigation(std::move(token), 0);
    co_await scan;
}

}  // namespace Cobbleton::Stages
