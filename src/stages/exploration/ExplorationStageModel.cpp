/*
 * Opens the tiles of an exploration stage as a graph and keeps navigation in step with them.
 * Activation restores the saved tiles, walks outward from them along links and dependents, then
 * awaits a navigation scan. Later, a tile's built or conditions event reaches its handler, which
 * starts a new walk from that tile and, once it is built, another scan. Walks share member buffers
 * guarded by one flag, and scans share one cancellation source, so a newer scan cancels the
 * waiting of an older one.
 */
#include "stages/exploration/ExplorationStageModel.h"

#include <cmath>

#include <fmt/format.h>

#include "app/interfaces/ILogger.h"
#include "platform/async/FrameWaits.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/nav/engine/PathFinderComponent.h"
#include "stages/IStageStateRepository.h"
#include "stages/StageDataModel.h"
#include "stages/map/IMapService.h"
#include "stages/records/ExplorationStageState.h"
#include "stages/tiles/TileModel.h"
#include "stages/tiles/TileView.h"
#include "ui/loading/ILoadingUIController.h"
#include "world/ICobbleWorld.h"
#include "world/common/NavigationScanInProgress.h"

namespace Cobbleton::Stages {

namespace {

constexpr int RestoreSegment = 2;

// Outside a running frame loop the step is 0, so timers built on it stand still.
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
        // The coroutine that owns the marker can outlast the ECS world's contents, so the entity
        // is disposed only while the world still exists.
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
    // Lives in the coroutine frame, so the marker entity goes away on each way out: cancellation,
    // completion or an exception.
    const ScanMarker marker(world);
    float timer = 0;
    while (pathFinder && pathFinder->IsScanning()) {
        Kestrel::Engine::Debug::Log("Ожидаем выполнение предыдущего сканирования...");
        // Cancellation comes back as a bool instead of an exception, so a superseded scan ends
        // quietly.
        const bool cancelled = co_await Kestrel::NextFrame(token).SuppressCancellation();
        if (cancelled) {
            co_return;
        }
        timer += FrameDeltaTime();
    }
    // Time already spent waiting for the earlier scan counts towards the delay: with a delay of
    // 1.5 s and 0.25 s waited, 1250 ms remain. Rounding up keeps the scan from starting early.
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

namespace {

// Composite of the tiles' toggles.
class CompositeDisposable final : public Kestrel::IDisposable {
public:
    std::vector<std::shared_ptr<Kestrel::IDisposable>> items;
    void Dispose() override {
        // The list is emptied before the items are disposed, so a repeated or re-entrant Dispose
        // finds nothing left to do.
        auto held = std::move(items);
        items.clear();
        for (const auto& item : held) {
            if (item) {
                item->Dispose();
            }
        }
    }
};

}  // namespace

struct ExplorationStageModel::ScanState {
    Kestrel::ReloadableCancellationTokenSource scanningCancellation{false};
};

// Opens the graph from its tile when the tile is built or its conditions change.
class ExplorationStageModel::TileBuiltHandler final : public Kestrel::IDisposable {
public:
    // Both arguments are kept as plain references and Dispose touches the tile's events, so the
    // tile has to outlive its handler; call RemoveTile before destroying a tile.
    TileBuiltHandler(TileModel& tile, ExplorationStageModel& stage) : tile(tile), stage(stage) {
        built = tile.OnBuilt.Add([this] { OnTileBuilt(); });
        conditions = tile.OnConditionsChanged.Add([this] { OnConditionsChanged(); });
    }
    ~TileBuiltHandler() override { Dispose(); }

    void Dispose() override {
        tile.OnBuilt.Remove(built);
        tile.OnConditionsChanged.Remove(conditions);
        // Dispose runs again from the destructor; clearing the subscriptions keeps that second
        // pass from using stale ones.
        built = {};
        conditions = {};
    }

private:
    void OnTileBuilt() {
        // Once per handler.
        tile.OnBuilt.Remove(built);
        built = {};
        // The walk comes first, so the tile is opened before the scan is requested. The scan is
        // delayed by the opening animation and not awaited, which lets the event handler return at
        // once.
        stage.ActivateTile(tile);
        stage.ScanNavigation(stage.SessionToken(), tile.OpenAnimationTime()).Forget();
        if (stage.logger) {
            stage.logger->LogOpenTile(tile.Id());
        }
    }
    // A tile that is still locked is only walked again, which refreshes its building zones if its
    // constraints now hold. An unlocked one raises its built event, so it opens by the same path
    // as a tile that was just built.
    void OnConditionsChanged() {
        if (tile.IsLocked()) {
            stage.ActivateTile(tile);
        } else {
            tile.OnBuilt.Raise();
        }
    }

    TileModel& tile;
    ExplorationStageModel& stage;
    Kestrel::EventSubscription built;
    Kestrel::EventSubscription conditions;
};

// A null node map or map service is replaced by a fresh one, so later code uses both without
// checks. The logger and path finder may stay null and are tested where they are used.
ExplorationStageModel::ExplorationStageModel(std::shared_ptr<App::ILogger> logger,
                                             std::shared_ptr<Kestrel::Nav::PathFinderComponent> pathFinder,
                                             std::shared_ptr<TileNodeMap> tileIdNodeMap, TileNode startNode,
                                             std::shared_ptr<IMapService> mapService)
    : logger(std::move(logger)),
      pathFinder(std::move(pathFinder)),
      tileIdNodeMap(tileIdNodeMap ? std::move(tileIdNodeMap) : std::make_shared<TileNodeMap>()),
      startNode(std::move(startNode)),
      scanState(std::make_shared<ScanState>()),
      mapService(mapService ? std::move(mapService) : std::make_shared<Stages::MapService>()) {
    // Room for typical walks, so that they seldom reallocate: 10 nodes reserve 21 queue slots and
    // 11 for each of the other buffers. The queue may still grow past this.
    walkQueue.reserve(this->tileIdNodeMap->size() * 2 + 1);
    visited.reserve(this->tileIdNodeMap->size() + 1);
    walkStart.reserve(this->tileIdNodeMap->size() + 1);
}

ExplorationStageModel::~ExplorationStageModel() {
    Dispose();
}

const TileNode& ExplorationStageModel::NodeOf(const std::string& tileId) const {
    const auto found = tileIdNodeMap->find(tileId);
    if (found == tileIdNodeMap->end()) {
        throw Kestrel::KeyNotFoundException(fmt::format("The stage has no tile node \"{}\"", tileId));
    }
    return found->second;
}

bool ExplorationStageModel::IsTileLockedByPrice(const std::string& tileId) const {
    return NodeOf(tileId).isLocked;
}

// A constraint whose view is gone counts as unmet; a tile without constraints passes.
bool ExplorationStageModel::IsConstraintsSatisfied(const std::string& tileId) const {
    for (const auto& constraint : NodeOf(tileId).constraints) {
        const TileView* view = constraint.Get();
        if (view == nullptr || !view->IsEnabled()) {
            return false;
        }
    }
    return true;
}

// Adding a tile twice keeps the first handler, so its events are not subscribed twice.
void ExplorationStageModel::AddTile(TileModel& tile) {
    if (tileBuiltHandlers.contains(&tile)) {
        return;
    }
    tileBuiltHandlers.insert_or_assign(&tile, std::make_shared<TileBuiltHandler>(tile, *this));
}

void ExplorationStageModel::RemoveTile(TileModel& tile) {
    const auto found = tileBuiltHandlers.find(&tile);
    if (found == tileBuiltHandlers.end()) {
        return;
    }
    found->second->Dispose();
    tileBuiltHandlers.erase(&tile);
}

std::vector<TileModel*> ExplorationStageModel::Tiles() const {
    std::vector<TileModel*> tiles;
    tiles.reserve(tileBuiltHandlers.size());
    for (const auto& [tile, handler] : tileBuiltHandlers) {
        tiles.push_back(tile);
    }
    return tiles;
}

// Chooses where the opening walk begins: unlocked nodes, the start node, and locked nodes whose
// saved record is enabled. A locked node with a disabled record or none is left out, though the
// walk may still reach it through a neighbour. Paid costs are restored on the models before the
// walk looks at any lock.
void ExplorationStageModel::ActivateStartTiles(const std::vector<std::shared_ptr<TileState>>& tiles) {
    std::vector<const TileNode*> local;
    std::vector<const TileNode*>& nodes = walking ? local : walkStart;
    nodes.clear();
    for (const auto& [id, node] : *tileIdNodeMap) {
        const TileState* state = nullptr;
        for (const auto& record : tiles) {
            if (record && record->id == id) {
                state = record.get();
                break;
            }
        }
        TileView* view = node.tile.Get();
        if (state != nullptr && view != nullptr && view->Model()) {
            view->Model()->SetState(state->costPaid);
        }
        // The start reference is tested first, since otherwise an empty one would equal every node
        // whose view is gone.
        const bool isStart = startNode.tile && node.tile.Get() == startNode.tile.Get();
        if (node.isLocked && !isStart && (state == nullptr || !state->isEnabled)) {
            continue;
        }
        nodes.push_back(&node);
    }
    ActivateTiles(nodes, true);
    nodes.clear();
}

// Breadth-first walk that visits a view at most once, so cycles of links end. An open tile queues
// its neighbours and is enabled; a locked one stops the spread. For example, if A is open and
// links to open B and locked C, then A and B are enabled, while C only has its building zones
// invalidated, and only if its constraints hold.
void ExplorationStageModel::ActivateTiles(const std::vector<const TileNode*>& nodes, bool isStartTiles) {
    // A walk started from inside another (an event raised by an opening) gets buffers of its own.
    std::vector<const TileNode*> localQueue;
    std::vector<const TileView*> localVisited;
    const bool nested = walking;
    std::vector<const TileNode*>& queue = nested ? localQueue : walkQueue;
    std::vector<const TileView*>& seen = nested ? localVisited : visited;
    walking = true;
    queue.assign(nodes.begin(), nodes.end());
    seen.clear();
    try {
        for (std::size_t head = 0; head < queue.size(); ++head) {
            // Refers to the node in the map, not to the queue slot, so the pushes below may
            // reallocate the queue.
            const TileNode& node = *queue[head];
            const TileView* view = node.tile.Get();
            if (view == nullptr || std::find(seen.begin(), seen.end(), view) != seen.end()) {
                continue;
            }
            seen.push_back(view);
            TileView& tile = *node.tile.Get();
            if (!tile.IsLocked()) {
                for (const auto& link : node.links) {
                    if (const TileView* next = link.Get()) {
                        // A link to a tile without a node throws here and ends the walk partway.
                        queue.push_back(&NodeOf(next->Id()));
                    }
                }
                for (const auto& dependent : node.dependents) {
                    if (const TileView* next = dependent.Get()) {
                        queue.push_back(&NodeOf(next->Id()));
                    }
                }
                mapService->AddTile(tile.Id());
                tile.Enable(!isStartTiles);
            } else if (IsConstraintsSatisfied(tile.Id())) {
                tile.InvalidateBuildingZones();
            }
        }
    } catch (...) {
        // The flag returns to its value on entry: an inner walk leaves it set for the outer one,
        // and a failed outermost walk does not make later ones count as nested.
        walking = nested;
        throw;
    }
    walking = nested;
    queue.clear();
}

void ExplorationStageModel::ActivateTile(TileModel& tile) {
    const auto found = tileIdNodeMap->find(tile.Id());
    if (found == tileIdNodeMap->end()) {
        throw Kestrel::KeyNotFoundException(fmt::format("The stage has no tile node \"{}\"", tile.Id()));
    }
    std::vector<const TileNode*> local;
    std::vector<const TileNode*>& nodes = walking ? local : walkStart;
    nodes.assign(1, &found->second);
    ActivateTiles(nodes, false);
    nodes.clear();
}

// Cancels an earlier scan that is still waiting for its turn. One already under way runs on, and
// the new one waits for it to finish.
Kestrel::Task<> ExplorationStageModel::ScanNavigation(Kestrel::CancellationToken token, float delay) {
    scanState->scanningCancellation.CancelAndReload(token);
    return RunScan(World(), pathFinder, scanState->scanningCancellation.Token(), delay);
}

// Also called by the destructor. Tiles that still have handlers must be alive here, because the
// handlers unsubscribe from them.
void ExplorationStageModel::Dispose() {
    scanState->scanningCancellation.Cancel();
    for (const auto& [tile, handler] : tileBuiltHandlers) {
        handler->Dispose();
    }
    tileBuiltHandlers.clear();
}

// Returns one handle for the toggles of all views still present; disposing it disposes each of
// them.
std::shared_ptr<Kestrel::IDisposable> ExplorationStageModel::ToggleAllGameObjects() {
    auto composite = std::make_shared<CompositeDisposable>();
    for (const auto& [id, node] : *tileIdNodeMap) {
        if (TileView* view = node.tile.Get()) {
            composite->items.push_back(view->ToggleAllGameObjects());
        }
    }
    return composite;
}

// An existing state is left untouched. A new one records only tiles with a handler, so tiles have
// to be added before this runs.
void ExplorationStageModel::EnsureStageState() {
    const std::string stageId = CurrentStageId();
    if (StageStateRepository()->HasStageState(stageId)) {
        return;
    }
    auto state = std::make_shared<ExplorationStageState>(stageId);
    for (const auto& [tile, handler] : tileBuiltHandlers) {
        state->tiles.push_back(std::make_shared<TileState>(tile->Id(), tile->IsEnabled()));
    }
    StageStateRepository()->SetStageState(std::move(state));
}

Kestrel::Task<> ExplorationStageModel::ActivateInternal(std::shared_ptr<StageDataModel> stageDataModel,
                                                        Kestrel::CancellationToken token) {
    LoadingUIController()->UpdateText("Восстанавливаем состояние");
    if (const auto segments = LoadingUIController()->GetLoadingSegments()) {
        if (const auto segment = segments->GetSegment(RestoreSegment)) {
            segment->SetProgress(1);
        }
    }
    // The map is set before the start tiles are activated, because the walk adds opened tiles to
    // the map service.
    if (const auto exploration = std::dynamic_pointer_cast<ExplorationStageDataModel>(stageDataModel)) {
        mapService->SetMap(exploration->mapData.Get());
    }
    if (const auto state = StageStateRepository()->GetExplorationStageState(CurrentStageId())) {
        ActivateStartTiles(state->tiles);
    }
    // With a delay of 0 only a scan already running is waited for. Activation finishes after the
    // scan, or early and without an exception if the wait is cancelled.
    auto scan = ScanNavigation(std::move(token), 0);
    co_await scan;
}

}  // namespace Cobbleton::Stages
