/*
 * Runs the life of a stage's tiles as entities: loading their conditions, assigning objects to
 * tiles, opening tiles and saving them. Loading looks up the tile's record and, if conditions
 * still apply, builds a handler entity that carries them. When that handler is flagged as
 * performed, the tile gets a performed and a dirty flag, and its model drops its conditions.
 * Saving then writes the dirty tile into its record and, once performed, removes the handler.
 * IsLoadingFlag keeps saving away from tiles whose loading has not ended.
 */
#include "stages/tiles/TileSystems.h"

#include <fmt/format.h>

#include "buildings/repair/RepairCompleteFrame.h"
#include "core/logging/IClientLogger.h"
#include "platform/engine/Debug.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/components/TileViewFinder.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/records/ExplorationStageState.h"
#include "stages/tiles/BuildingZoneContainer.h"
#include "stages/tiles/Tile.h"
#include "stages/tiles/TileModel.h"
#include "world/common/TransformComponent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/conditions/ConditionComponents.h"
#include "world/conditions/ConditionsFactory.h"
#include "world/conditions/ICondition.h"
#include "world/conditions/IConditionStateProvider.h"
#include "world/database/IsDirtyFlag.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"
#include "world/handlers/HandlerComponents.h"

namespace Cobbleton::Stages {

namespace {

using Kestrel::Ecs::Entity;

// The saved condition states of a tile's record: the first of the asked type.
struct StateDTO final : Ecs::Conditions::IConditionStateProvider {
    // Borrowed from the record, so this object must not outlive it; null means that nothing was
    // saved.
    const std::vector<std::shared_ptr<Cobbleton::World::ConditionState>>* conditionStatesProvider = nullptr;

protected:
    // Skips empty entries and takes the first that passes the test. On failure the output is
    // reset, so a caller cannot pick up an old value.
    bool TryFind(RecordTest test, std::shared_ptr<Cobbleton::World::ConditionState>& state) const override {
        if (conditionStatesProvider != nullptr) {
            for (const auto& saved : *conditionStatesProvider) {
                if (saved && test(*saved)) {
                    state = saved;
                    return true;
                }
            }
        }
        state.reset();
        return false;
    }
};

}  // namespace

// Finds the tile's record in the current stage or adds one, so even a lookup can change the
// stage's state. Null comes back only when no stage is current or the stage has no state, and
// callers have to check for it.
std::shared_ptr<TileState> FindTileState(IStageStateRepository& repository, const CurrentStageProvider& current,
                                         const std::string& tileId) {
    if (!current.Id()) {
        return nullptr;
    }
    const auto stage = repository.GetExplorationStageState(*current.Id());
    if (!stage) {
        return nullptr;
    }
    if (auto record = stage->GetTileState(tileId)) {
        return record;
    }
    auto record = std::make_shared<TileState>(tileId, false);
    stage->tiles.push_back(record);
    return record;
}

TileLoadingSystem::TileLoadingSystem(std::shared_ptr<CurrentStageProvider> currentStage,
                                     std::shared_ptr<IStageStateRepository> repository,
                                     std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditionsFactory,
                                     Kestrel::CancellationToken sessionToken)
    : currentStage(std::move(currentStage)),
      repository(std::move(repository)),
      conditionsFactory(std::move(conditionsFactory)),
      sessionToken(std::move(sessionToken)) {}

void TileLoadingSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // A completed building must be reported for one frame only; if the component stayed, the
    // trackers would count the same building again at every update.
    Ecs::Extensions::RegisterOneFrameFilter<Buildings::RepairCompleteFrame>(
        world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    reports = &world.Filter().With<Tile>().With<TileBuiltReport>().Build();
    // Leaving out tiles with TileLoadingProgress makes sure that conditions are requested once,
    // not at every update while the task runs.
    starting = &world.Filter().With<Tile>().With<IsLoadingFlag>().Without<TileLoadingProgress>().Build();
    loading = &world.Filter().With<Tile>().With<TileLoadingProgress>().Build();
}

void TileLoadingSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& tiles = world.GetStash<Tile>();
    auto& loadingFlags = world.GetStash<IsLoadingFlag>();
    auto& progress = world.GetStash<TileLoadingProgress>();
    if (!reports->IsEmpty()) {
        auto& built = world.GetStash<TileBuiltReport>();
        auto& frames = world.GetStash<Buildings::RepairCompleteFrame>();
        for (const Entity entity : *reports) {
            // The report becomes a RepairCompleteFrame on the tile, which the building conditions
            // count by id. Removing the report keeps it from being passed on twice.
            frames.Set(entity, {built.Get(entity).id});
            built.Remove(entity);
        }
    }
    for (const Entity entity : *starting) {
        Tile& tile = tiles.Get(entity);
        if (!tile.model) {
            loadingFlags.Remove(entity);
            continue;
        }
        auto record = FindTileState(*repository, *currentStage, tile.Id());
        const bool performed = record && record->isPerformed;
        // A tile with conditions and a record not yet performed is held, and its conditions start
        // to load. The same tile with isPerformed saved takes the other branch and is released at
        // once, as is a tile without conditions.
        if (!performed && !tile.conditions.empty()) {
            tile.model->AddConditions();
            // The record travels with the task, so its saved states are at hand when the task
            // ends.
            progress.Set(entity, {record, conditionsFactory->CreateSpecificationAsync(tile.conditions, sessionToken)});
        } else {
            tile.model->RemoveConditions();
            loadingFlags.Remove(entity);
        }
    }
    for (const Entity entity : *loading) {
        TileLoadingProgress& state = progress.Get(entity);
        if (!state.IsDone()) {
            continue;
        }
        const Tile& tile = tiles.Get(entity);
        if (state.loadingTask.IsCompletedSuccessfully()) {
            CreateConditions(entity, state.tileState.get(), state.loadingTask.Result());
        } else {
            // The tile stays held, without a handler, and the stage still loads.
            Kestrel::Engine::Debug::LogError(
                fmt::format("The conditions of tile \"{}\" did not load: {}", tile.Id(),
                            Kestrel::Engine::DescribeException(state.loadingTask.Exception())));
        }
        loadingFlags.Remove(entity);
        progress.Remove(entity);
    }
}

// Builds the handler entity for a tile: the conditions with their saved states, an active flag and
// a link back to the tile. The handler is tied to the tile's lifetime, and the tile's owner
// component points to it, which is how saving finds it later.
void TileLoadingSystem::CreateConditions(
    Entity tileEntity, const TileState* record,
    const std::vector<std::shared_ptr<Ecs::Conditions::IConditionSpecification>>& blueprints) {
    Kestrel::Ecs::World& world = *World();
    const Tile& tile = world.GetStash<Tile>().Get(tileEntity);
    StateDTO states;
    if (record != nullptr && record->conditionStates) {
        // The saved states are optional. If they were never written, the provider stays null,
        // every search fails and the conditions find nothing to resume.
        states.conditionStatesProvider = &*record->conditionStates;
    }
    auto conditions = conditionsFactory->CreateCondition(tile.Id(), blueprints, states);
    const Entity handler = world.CreateEntity();
    world.GetStash<Ecs::Conditions::ConditionComponent>().Set(handler, {conditions});
    world.GetStash<Ecs::Handlers::HandlerComponent>().Set(handler, {tile.Id() + "_handler", tileEntity});
    world.GetStash<Ecs::Common::Activation::IsActive>().Set(handler, {});
    Ecs::Extensions::DestroyWith(handler, tileEntity);
    world.GetStash<Ecs::Handlers::HandlerOwnerComponent>().Set(tileEntity, {{handler}});
    for (const auto& condition : conditions) {
        // OnAdd comes after the components are set, so a condition meets a complete handler.
        condition->OnAdd(world, handler);
    }
    Ecs::Handlers::BalloonParentComponent balloons;
    if (const TileView* view = tile.view.Get()) {
        if (const BuildingZoneContainer* zones = view->buildingZoneRoot.Get()) {
            for (const auto& balloon : zones->conditionBalloons) {
                if (auto* object = balloon.Get()) {
                    balloons.transforms.emplace_back(&object->GetTransform());
                }
            }
        }
    }
    // Set even when no view, zone or balloon was found; the list is then empty.
    world.GetStash<Ecs::Handlers::BalloonParentComponent>().Set(tileEntity, std::move(balloons));
}

void TileParentSystem::OnAwake() {
    filter = &World()
                  ->Filter()
                  .With<WorldObjectComponent>()
                  .With<Ecs::Common::TransformComponent>()
                  .Without<TileParent>()
                  .Build();
}

// Gives each world object the tile above it in the object hierarchy. An object outside any tile
// gets no TileParent, so it stays in the filter and is looked up again at the next update.
void TileParentSystem::OnUpdate(float) {
    if (filter->IsEmpty()) {
        return;
    }
    auto& transforms = World()->GetStash<Ecs::Common::TransformComponent>();
    auto& parents = World()->GetStash<TileParent>();
    for (const Entity entity : *filter) {
        const auto* transform = transforms.Get(entity).Transform();
        if (transform == nullptr) {
            continue;
        }
        if (const TileView* tile = transform->GetGameObject().GetComponentInParent<TileView>(true)) {
            parents.Set(entity, {tile->Id()});
        }
    }
}

UpdateTileParentSystem::UpdateTileParentSystem(std::shared_ptr<TileViewFinder> finder) : finder(std::move(finder)) {}

void UpdateTileParentSystem::OnAwake() {
    filter = &World()
                  ->Filter()
                  .With<UpdateTileParentRequest>()
                  .With<Ecs::Common::Activation::IsActive>()
                  .With<Ecs::Common::TransformComponent>()
                  .Build();
}

// Assigns an object to the tile found near its position, replacing any earlier parent. The request
// is removed only on success, so an object out of reach of every tile tries again at each update
// while it is active.
void UpdateTileParentSystem::OnUpdate(float) {
    if (filter->IsEmpty()) {
        return;
    }
    auto& transforms = World()->GetStash<Ecs::Common::TransformComponent>();
    auto& parents = World()->GetStash<TileParent>();
    auto& requests = World()->GetStash<UpdateTileParentRequest>();
    for (const Entity entity : *filter) {
        const auto* transform = transforms.Get(entity).Transform();
        if (transform == nullptr) {
            continue;
        }
        if (const TileView* tile = finder->GetTile(transform->Position(), MaxDistance)) {
            parents.Set(entity, {tile->Id()});
            requests.Remove(entity);
        }
    }
}

TilePerformSystem::TilePerformSystem(std::shared_ptr<Kestrel::IClientLogger> clientLogger)
    : clientLogger(std::move(clientLogger)) {}

void TilePerformSystem::OnAwake() {
    filter = &World()->Filter().With<Ecs::Handlers::HandlerComponent>().With<Ecs::Handlers::HandlerPerformedFlag>().Build();
}

// Works in two steps: it first flags the tiles and collects their models, then releases the
// models. RemoveConditions raises an event, and this way its listeners do not run in the middle of
// the filter loop.
void TilePerformSystem::OnUpdate(float) {
    toOpen.clear();
    if (filter->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& handlers = world.GetStash<Ecs::Handlers::HandlerComponent>();
    auto& tiles = world.GetStash<Tile>();
    auto& performed = world.GetStash<TilePerformedFlag>();
    for (const Entity entity : *filter) {
        const Entity target = handlers.Get(entity).target;
        // A handler may have lost its target or serve something other than a tile, and a tile
        // already flagged is not opened again.
        if (!target.IsAlive() || !tiles.Has(target) || performed.Has(target)) {
            continue;
        }
        performed.Set(target, {});
        Ecs::Extensions::SetDirty(target);
        if (const auto& model = tiles.Get(target).model) {
            toOpen.push_back(model);
        }
    }
    if (toOpen.empty()) {
        return;
    }
    // The flags are committed before the events go out, so listeners meet the updated world.
    world.Commit();
    if (clientLogger) {
        clientLogger->Log(fmt::format("Тайлов к открытию {}", toOpen.size()));
    }
    for (const auto& model : toOpen) {
        if (clientLogger) {
            clientLogger->Log("Удаление кондишенов из тайла " + model->Id());
        }
        model->RemoveConditions();
    }
    toOpen.clear();
}

TileSerializationSystem::TileSerializationSystem(std::shared_ptr<CurrentStageProvider> currentStage,
                                                 std::shared_ptr<IStageStateRepository> repository)
    : currentStage(std::move(currentStage)), repository(std::move(repository)) {}

void TileSerializationSystem::OnAwake() {
    // A tile still loading may have no handler yet, and saving it then would wipe its stored
    // condition states. It keeps its dirty flag and is saved once loading has ended.
    filter = &World()->Filter().With<Tile>().With<Ecs::Database::IsDirtyFlag>().Without<IsLoadingFlag>().Build();
}

void TileSerializationSystem::OnUpdate(float) {
    if (filter->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& tiles = world.GetStash<Tile>();
    auto& owners = world.GetStash<Ecs::Handlers::HandlerOwnerComponent>();
    auto& conditions = world.GetStash<Ecs::Conditions::ConditionComponent>();
    auto& performed = world.GetStash<TilePerformedFlag>();
    for (const Entity entity : *filter) {
        const Tile& tile = tiles.Get(entity);
        const auto record = tile.model ? FindTileState(*repository, *currentStage, tile.Id()) : nullptr;
        if (record) {
            // Overwrites amounts item by item and keeps the others. Saved wood 3 and stone 2, with
            // a model that reports only wood 5, become wood 5 and stone 2.
            for (const auto& [id, amount] : tile.model->CostPaid()) {
                record->costPaid.insert_or_assign(id, amount);
            }
            // Starts from none, so the states of a handler that is gone do not linger in the
            // record.
            record->conditionStates.reset();
            if (owners.Has(entity) && !owners.Get(entity).handlers.empty()) {
                const Entity handler = owners.Get(entity).handlers.front();
                if (handler.IsAlive() && conditions.Has(handler)) {
                    std::vector<std::shared_ptr<Cobbleton::World::ConditionState>> states;
                    for (const auto& condition : conditions.Get(handler).conditions) {
                        // Conditions without a tracker give null here and leave no entry.
                        if (auto* tracked = dynamic_cast<Ecs::Conditions::IConditionWithTracker*>(condition.get())) {
                            states.push_back(tracked->GetCurrentState(handler));
                        }
                    }
                    record->conditionStates = std::move(states);
                }
            }
            // Once true it stays true, even after the flag component is gone. This is what makes
            // the next load skip the conditions.
            record->isPerformed = record->isPerformed || performed.Has(entity);
            record->isEnabled = tile.model->IsEnabled();
            // With the result in the record, the handler is no longer needed. The performed flag
            // may go only now, after it was read above.
            if (record->isPerformed && owners.Has(entity)) {
                for (const Entity handler : owners.Get(entity).handlers) {
                    if (handler.IsAlive()) {
                        Ecs::Extensions::MarkToRemove(handler);
                    }
                }
                owners.Remove(entity);
                performed.Remove(entity);
            }
        }
        Ecs::Extensions::RemoveDirty(entity);
    }
}

}  // namespace Cobbleton::Stages
