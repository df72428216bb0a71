/*
 * Brings the player into the stage in steps that meet on one team entity. A load flag makes the
 * first system read the saved state and load its data in a coroutine; the result is set on the
 * team as LoadedPlayerUnitState. The spawn system creates the unit once that result,
 * ReadyToCreateFlag and a ready world are all present, and also feeds queued equipment to units
 * one item at a time. Between load and creation the third system points the camera at the arrival
 * point. Taking flags off the team keeps the load and the creation from running twice.
 */
#include "units/player/PlayerSpawnSystems.h"

#include <exception>

#include "app/errors/IErrorHandler.h"
#include "app/interfaces/ILogger.h"
#include "camera/IGameCameraController.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/engine/Debug.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/entries/StagePoint.h"
#include "stages/entries/StagePointFinder.h"
#include "units/components/TeleportUnitRequest.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "units/player/IPlayerStateRepository.h"
#include "units/player/PlayerComponents.h"
#include "combat/turrets/TurretSeat.h"
#include "units/player/PlayerFactory.h"
#include "units/records/PlayerUnitState.h"
#include "world/WorldReadyFlag.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Units {

using Kestrel::Ecs::Entity;

PlayerLoadingSystem::PlayerLoadingSystem(std::shared_ptr<IPlayerStateRepository> repository,
                                         std::shared_ptr<PlayerUnitStateLoader> loader,
                                         Kestrel::CancellationToken token,
                                         std::shared_ptr<App::IErrorHandler> errorHandler)
    : repository_(std::move(repository)),
      loader_(std::move(loader)),
      token_(std::move(token)),
      errorHandler_(std::move(errorHandler)) {}

void PlayerLoadingSystem::OnAwake() {
    auto& world = *World();
    toLoad_ = &world.Filter().With<PlayerComponent>().With<ShouldLoadPlayerUnitStateFlag>().Build();
    teams_ = &world.Filter().With<PlayerComponent>().Build();
    const Entity team = world.CreateEntity();
    world.GetStash<PlayerComponent>().Set(team, {});
    // The load flag starts LoadAsync; ReadyToCreateFlag lets PlayerSpawnSystem use the result,
    // with false marking a first spawn rather than a respawn.
    world.GetStash<ShouldLoadPlayerUnitStateFlag>().Set(team, {});
    world.GetStash<ReadyToCreateFlag>().Set(team, {false});
    Ecs::Extensions::DestroyWithSystems(team);
}

void PlayerLoadingSystem::OnUpdate(float) {
    if (toLoad_->IsEmpty()) {
        return;
    }
    for (const Entity team : *toLoad_) {
        LoadAsync(team, repository_, loader_, errorHandler_, token_).Forget();
    }
}

// Works from by-value arguments, which the coroutine frame keeps through the wait. Outcomes of the
// load are recorded first and handled after the try block, so that success, cancellation and
// failure all pass the same check for a living team and the same removal of IsLoadingFlag.
Kestrel::Task<void> PlayerLoadingSystem::LoadAsync(Entity team,
                                                   std::shared_ptr<IPlayerStateRepository> repository,
                                                   std::shared_ptr<PlayerUnitStateLoader> loader,
                                                   std::shared_ptr<App::IErrorHandler> errorHandler,
                                                   Kestrel::CancellationToken token) {
    Kestrel::Ecs::World* world = team.World();
    if (world == nullptr) {
        co_return;
    }
    world->GetStash<Stages::IsLoadingFlag>().Set(team, {});
    // Removed before the wait, so that updates during the load do not start a second one.
    world->GetStash<ShouldLoadPlayerUnitStateFlag>().Remove(team);
    std::exception_ptr failure;
    bool cancelled = false;
    std::shared_ptr<PlayerUnitCreationData> specs;
    Stages::StageEntry entry;
    try {
        std::shared_ptr<PlayerUnitState> state = repository->GetPlayerUnitState();
        if (!state) {
            throw Kestrel::InvalidOperationException("Player: the player state holds no unit");
        }
        // Copied, so a later change of the current entry does not move this spawn; with no current
        // entry the default one is used.
        if (std::shared_ptr<Stages::StageEntry> current = repository->GetCurrentStageEntry()) {
            entry = *current;
        }
        auto load = loader->LoadAsync(*world, *state, token);
        specs = co_await load;
    } catch (const Kestrel::OperationCanceledException&) {
        cancelled = true;
    } catch (...) {
        failure = std::current_exception();
    }
    // Looked up again, because the team or its world may be gone after the wait.
    world = team.World();
    if (world == nullptr || !world->IsAlive(team)) {
        co_return;
    }
    world->GetStash<Stages::IsLoadingFlag>().Remove(team);
    // Cancellation is not reported, and ReadyToCreateFlag stays on the team.
    if (cancelled) {
        co_return;
    }
    if (failure) {
        // Not retried each frame: the team entity is left without its load state.
        world->GetStash<ReadyToCreateFlag>().Remove(team);
        if (errorHandler) {
            errorHandler->HandleError(failure);
        } else {
            Kestrel::Engine::Debug::LogException(failure);
        }
        co_return;
    }
    world->GetStash<LoadedPlayerUnitState>().Set(team, {std::move(specs), std::move(entry)});
}

void PlayerLoadingSystem::Dispose() {
    Kestrel::Ecs::World* world = World();
    if (world == nullptr || teams_ == nullptr) {
        return;
    }
    // Collected first, since disposing entities changes the filter being walked.
    std::vector<Entity> teams;
    for (const Entity team : *teams_) {
        teams.push_back(team);
    }
    for (const Entity team : teams) {
        if (world->IsAlive(team)) {
            world->DisposeEntity(team);
        }
    }
}

PlayerSpawnSystem::PlayerSpawnSystem(std::shared_ptr<PlayerFactory> factory,
                                     std::shared_ptr<PlayerUnitDisposer> disposer,
                                     std::shared_ptr<App::ILocationLogger> logger,
                                     std::shared_ptr<App::IErrorHandler> errorHandler)
    : factory_(std::move(factory)),
      disposer_(std::move(disposer)),
      logger_(std::move(logger)),
      errorHandler_(std::move(errorHandler)) {}

void PlayerSpawnSystem::OnAwake() {
    auto& world = *World();
    worldReady_ = &world.Filter().With<Ecs::WorldReadyFlag>().Build();
    ready_ = &world.Filter()
                  .With<PlayerComponent>()
                  .With<ReadyToCreateFlag>()
                  .With<LoadedPlayerUnitState>()
                  .Build();
    pending_ = &world.Filter().With<PendingEquipRequests>().Without<EquipRequest>().Build();
    // A manned turret counts as the player's too; its parts are the turret's, not the player's.
    players_ = &world.Filter().With<ControlledByPlayer>().Without<Combat::TurretSeat>().Build();
    Ecs::Extensions::RegisterOneFrameFilter<UnitCreatedFrame>(world,
                                                              Ecs::Common::OneFrame::CleanupOrder::Cleanup);
}

void PlayerSpawnSystem::OnUpdate(float) {
    auto& world = *World();
    if (!pending_->IsEmpty()) {
        auto& pendings = world.GetStash<PendingEquipRequests>();
        // Only units without an EquipRequest are here, so with A, B and C queued, B waits until
        // A's request is gone. This runs ahead of the world check below, so it does not depend on
        // a team being ready to spawn.
        for (const Entity unit : *pending_) {
            PendingEquipRequests& pending = pendings.Get(unit);
            // front() needs a non-empty list. Removing the component with its last item keeps this
            // true; code that adds the component must give it at least one item.
            const Entity next = pending.items.front();
            pending.items.erase(pending.items.begin());
            world.GetStash<EquipRequest>().Set(unit, {next, RequestType::Auto, true});
            if (pending.items.empty()) {
                pendings.Remove(unit);
            }
        }
    }
    if (worldReady_->IsEmpty() || ready_->IsEmpty()) {
        return;
    }
    auto& loaded = world.GetStash<LoadedPlayerUnitState>();
    auto& readyFlags = world.GetStash<ReadyToCreateFlag>();
    for (const Entity team : *ready_) {
        // Copied out, because the component is removed before the copy is used.
        LoadedPlayerUnitState state = loaded.Get(team);
        const bool isRespawn = readyFlags.Get(team).isRespawn;
        loaded.Remove(team);
        // Both go before Create, so a failed creation is not tried again in the next update.
        // Taking this flag off also lets the revive timer in PlayerRespawnSystem run, which waits
        // while it is set.
        readyFlags.Remove(team);
        Entity unit;
        try {
            // The pose given here is provisional: the teleport request set below carries the entry
            // the unit is to stand at.
            unit = factory_->Create(world, *state.specs, Kestrel::Engine::Vector3::Zero(),
                                    Kestrel::Engine::Quaternion::Identity(), team);
        } catch (...) {
            // Without a handler the exception leaves the update and any remaining teams wait; with
            // one, the loop goes on to the next team.
            if (!errorHandler_) {
                throw;
            }
            errorHandler_->HandleError(std::current_exception());
            continue;
        }
        world.GetStash<TeleportUnitRequest>().Set(unit, {state.entry, nullptr, Entity{}});
        world.GetStash<UnitCreatedFrame>().Set(unit, {isRespawn});
        if (logger_) {
            logger_->OnPlayerSpawn();
        }
    }
}

void PlayerSpawnSystem::Dispose() {
    Kestrel::Ecs::World* world = World();
    if (world == nullptr || players_ == nullptr || !disposer_) {
        return;
    }
    world->Commit();
    std::vector<Entity> players;
    for (const Entity player : *players_) {
        players.push_back(player);
    }
    for (const Entity player : players) {
        disposer_->Dispose(*world, player);
    }
}

GameCameraInitialTargetSystem::GameCameraInitialTargetSystem(
    std::shared_ptr<Camera::IGameCameraController> camera,
    std::shared_ptr<Stages::StagePointFinder> pointFinder)
    : camera_(std::move(camera)), pointFinder_(std::move(pointFinder)) {}

void GameCameraInitialTargetSystem::OnAwake() {
    // A team that died keeps PlayerDiedFlag until PlayerRespawnSystem clears it, so until then a
    // revive does not move the camera here.
    filter_ = &World()->Filter().With<LoadedPlayerUnitState>().Without<PlayerDiedFlag>().Build();
}

void GameCameraInitialTargetSystem::OnUpdate(float) {
    if (filter_->IsEmpty() || !camera_ || !pointFinder_) {
        return;
    }
    auto& loaded = World()->GetStash<LoadedPlayerUnitState>();
    auto& points = World()->GetStash<Stages::StagePoint>();
    for (const Entity team : *filter_) {
        Entity point;
        try {
            if (!pointFinder_->TryGetStagePointOnCurrentStage(loaded.Get(team).entry, point)) {
                continue;
            }
        } catch (...) {
            // The lookup is repeated each update while the loaded state waits, so the flag limits
            // the log to one entry for the life of this system.
            if (!reportedMissingPoint_) {
                reportedMissingPoint_ = true;
                Kestrel::Engine::Debug::LogException(std::current_exception());
            }
            continue;
        }
        if (const Stages::StagePoint* stagePoint = points.TryGet(point)) {
            if (Kestrel::Engine::Transform* target = stagePoint->point.Get()) {
                camera_->SetTarget(*target);
            }
        }
    }
}

}  // namespace Cobbleton::Units
