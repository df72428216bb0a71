/*
 * Creates mirror entities for the inhabitants in the home record and gives them places to work.
 * Loading starts a coroutine per record, from the saved list at first and from added requests
 * afterwards, and turns its loading entity into a spawn request once the template is ready.
 * Spawning makes a registered mirror from each request and marks it with a one-frame flag.
 * Assignment answers that flag, or the frame in which the mirror world has loaded, by sharing out
 * the worker slots again. The systems are linked only through components.
 */
#include "home/exploration/InhabitantMirrorSystems.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/models/IModelsRepository.h"
#include "buildings/repair/RepairComponents.h"
#include "home/carriages/CarriageComponents.h"
#include "home/exploration/CarriageMirrorComponents.h"
#include "home/inhabitants/InhabitantHomeComponents.h"
#include "home/inhabitants/InhabitantHomeDataModel.h"
#include "home/inhabitants/InhabitantHomeSystems.h"
#include "home/records/InhabitantHomeState.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/engine/Debug.h"
#include "stages/IStageStateRepository.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/records/HomeStageState.h"
#include "stages/worldobjects/IWorldObjectRegistry.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Home {

namespace {
using Kestrel::Ecs::Entity;
using Ecs::Common::OneFrame::CleanupOrder;
}  // namespace

// --- loading

InhabitantLoadingMirrorSystem::InhabitantLoadingMirrorSystem(std::shared_ptr<Stages::IStageStateRepository> stageStates,
                                                             std::shared_ptr<App::IModelsRepository> models,
                                                             std::shared_ptr<InhabitantHomeTemplateLoader> templateLoader,
                                                             Kestrel::CancellationToken stageToken)
    : stageStates(std::move(stageStates)),
      models(std::move(models)),
      templateLoader(std::move(templateLoader)),
      stageToken(std::move(stageToken)) {}

void InhabitantLoadingMirrorSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    loaded = &world.Filter().With<InhabitantHomeLoadedFlag>().Build();
    added = &world.Filter().With<InhabitantHomeAddedRequest>().Build();
    // Linked to the stage token, so loads stop when the stage is cancelled as well as when this
    // system is disposed.
    cancellation = Kestrel::CancellationTokenSource::CreateLinkedTokenSource(stageToken);
}

// The saved list is loaded once, guarded by an entity carrying InhabitantHomeLoadedFlag; added
// requests are handled on each update.
void InhabitantLoadingMirrorSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    if (loaded->IsEmpty()) {
        const std::vector<std::shared_ptr<InhabitantHomeState>> records = stageStates->FetchHomeState()->inhabitants;
        for (const auto& record : records) {
            if (record) {
                LoadAsync(record, cancellation.Token()).Forget();
            }
        }
        // Set as soon as the loads have been started, not when they finish, so a slow or failed
        // load doesn't make the whole list load again. The commit comes before `added` is checked.
        world.GetStash<InhabitantHomeLoadedFlag>().Set(Ecs::Extensions::DestroyWithSystems(world.CreateEntity()), {});
        world.Commit();
    }
    if (added->IsEmpty()) {
        return;
    }
    // The states are collected first because LoadAsync creates entities, which should not happen
    // while the filter is being walked.
    std::vector<std::shared_ptr<InhabitantHomeState>> states;
    auto& stash = world.GetStash<InhabitantHomeAddedRequest>();
    for (const Entity entity : *added) {
        states.push_back(stash.Get(entity).state);
    }
    for (auto& state : states) {
        if (state) {
            LoadAsync(std::move(state), cancellation.Token()).Forget();
        }
    }
}

// Loads still waiting for their template see the cancellation after the await and return without
// creating a request.
void InhabitantLoadingMirrorSystem::Dispose() { cancellation.Cancel(); }

// Loads one inhabitant's template while its own entity holds the stage in loading. The same entity
// later carries the spawn request, so it needs no separate cleanup on success. A failure is logged
// and affects only this inhabitant.
Kestrel::Task<> InhabitantLoadingMirrorSystem::LoadAsync(std::shared_ptr<InhabitantHomeState> state,
                                                         Kestrel::CancellationToken token) {
    Kestrel::Ecs::World* world = World();
    const Entity entity = world->CreateEntity();
    world->GetStash<Stages::IsLoadingFlag>().Set(entity, {});
    std::exception_ptr failure;
    Entity templateEntity;
    std::string modelId;
    try {
        // Inside the try, so an exception from the model lookup is handled like a failed template
        // load.
        const auto model = models->GetModel<InhabitantHomeDataModel>(state->modelId);
        modelId = model->Id();
        auto load = templateLoader->LoadAsync(model, token);
        templateEntity = co_await load;
    } catch (...) {
        failure = std::current_exception();
    }
    // Cancellation is tested first: after Dispose the world may be gone, and the short circuit
    // then avoids asking it about the entity.
    if (cancellation.IsCancellationRequested() || !world->IsAlive(entity)) {
        co_return;
    }
    if (failure) {
        std::string what = "?";
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            what = error.what();
        } catch (...) {
        }
        // Its loading entity goes too, so the stage still activates.
        Kestrel::Engine::Debug::LogError(
            fmt::format("Зеркало жителя {} ({}) не создано: {}", state->uniqueId, state->modelId, what));
        world->DisposeEntity(entity);
        co_return;
    }
    // The request is set before the loading flag is removed, so the entity never stands without
    // either. The model id comes from the loaded model, while the log above uses the saved one
    // because `modelId` may still be empty there.
    world->GetStash<InhabitantHomeSpawnRequest>().Set(
        entity, InhabitantHomeSpawnRequest{modelId, state->uniqueId, templateEntity, state->level, state->isNew});
    world->GetStash<Stages::IsLoadingFlag>().Remove(entity);
}

// --- spawn

InhabitantSpawnMirrorSystem::InhabitantSpawnMirrorSystem(std::shared_ptr<Stages::IWorldObjectRegistry> registry)
    : registry(std::move(registry)) {}

void InhabitantSpawnMirrorSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // The flag lives on the mirror itself; registering it as one-frame takes it off again, so each
    // mirror triggers the assignment as newly spawned only for a short time.
    Ecs::Extensions::RegisterOneFrameFilter<InhabitantSpawnedMirrorFrame>(world, CleanupOrder::Cleanup);
    requests = &world.Filter().With<InhabitantHomeSpawnRequest>().Build();
}

void InhabitantSpawnMirrorSystem::OnUpdate(float) {
    if (requests->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& stash = world.GetStash<InhabitantHomeSpawnRequest>();
    for (const Entity request : *requests) {
        // `data` refers into the stash, so the request is marked for removal only after its last
        // use.
        const InhabitantHomeSpawnRequest& data = stash.Get(request);
        const Entity mirror = Ecs::Extensions::DestroyWithSystems(world.CreateEntity());
        world.GetStash<InhabitantHomeComponent>().Set(mirror, InhabitantHomeComponent{data.uniqueId, data.level, data.inhabitantTemplate});
        world.GetStash<Stages::WorldObjectComponent>().Set(mirror, Stages::WorldObjectComponent{data.modelId, data.uniqueId});
        world.GetStash<InhabitantSpawnedMirrorFrame>().Set(mirror, {});
        // Uses the same model id and unique id as the WorldObjectComponent above; the two must
        // agree for a lookup to lead to the right mirror.
        registry->Add(data.modelId, data.uniqueId, mirror);
        Ecs::Extensions::MarkToRemove(request);
    }
}

// --- assignment

void InhabitantAssignmentMirrorSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    loadedFlag = &world.Filter().With<MirrorWorldLoadedFlag>().Build();
    loadedFrame = &world.Filter().With<MirrorWorldLoadedFrame>().Build();
    spawned = &world.Filter().With<InhabitantSpawnedMirrorFrame>().Build();
    inhabitants = &world.Filter().With<InhabitantHomeComponent>().Build();
    places = &world.Filter().With<WorkerPlacementComponent>().Build();
}

// Assigns from scratch: open places are emptied, inhabitants are sorted by level and then dealt
// out in turn. Nothing is done until the mirror world has loaded, so mirrors spawned earlier wait
// for the loaded frame.
void InhabitantAssignmentMirrorSystem::OnUpdate(float) {
    if (loadedFlag->IsEmpty() || (loadedFrame->IsEmpty() && spawned->IsEmpty())) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& placeStash = world.GetStash<WorkerPlacementComponent>();
    auto& broken = world.GetStash<Buildings::BrokenObjectComponent>();
    auto& levels = world.GetStash<CarriageLevelComponent>();
    auto& inhabitantStash = world.GetStash<InhabitantHomeComponent>();
    auto& templates = world.GetStash<InhabitantHomeTemplate>();

    std::vector<Entity> open;
    for (const Entity place : *places) {
        // A carriage in its first construction has no workers yet; one being upgraded keeps them.
        const CarriageLevelComponent* level = levels.TryGet(place);
        // A broken place without a level component is not skipped and takes workers like the rest.
        if (broken.Has(place) && level != nullptr && level->levelIndex == 0) {
            continue;
        }
        placeStash.Get(place).workers.clear();
        open.push_back(place);
    }
    std::vector<Entity> ordered;
    for (const Entity inhabitant : *inhabitants) {
        ordered.push_back(inhabitant);
    }
    // Higher levels choose first: levels 1, 4, 2 are served as 4, 2, 1. The stable sort keeps
    // inhabitants of equal level in the filter's order.
    std::stable_sort(ordered.begin(), ordered.end(), [&inhabitantStash](Entity a, Entity b) {
        return inhabitantStash.Get(a).levelIndex > inhabitantStash.Get(b).levelIndex;
    });
    // Also keeps the modulo below from dividing by zero.
    if (open.empty()) {
        return;
    }
    // Kept across inhabitants so that workers are spread over the places. If A has two slots, B
    // has one and both accept any role, the first goes to A, the second to B and the third to A; a
    // fourth finds both full after two tries and stays without a place.
    std::size_t index = 0;
    for (const Entity inhabitant : ordered) {
        const InhabitantHomeComponent& component = inhabitantStash.Get(inhabitant);
        const InhabitantHomeTemplate* data = templates.TryGet(component.templateEntity);
        // Without template data the inhabitant counts as Any, which matches only places that are
        // themselves open to Any.
        const InhabitantRole role = data != nullptr ? data->role : InhabitantRole::Any;
        for (std::size_t tried = 0; tried < open.size(); ++tried) {
            WorkerPlacementComponent& place = placeStash.Get(open[index]);
            // Moves on whether or not the place fits, so the next try, or the next inhabitant,
            // starts at the following place.
            index = (index + 1) % open.size();
            if (place.HasEmptySlot() && (place.inhabitantRole == InhabitantRole::Any || place.inhabitantRole == role)) {
                place.workers.push_back(inhabitant);
                break;
            }
        }
    }
}

}  // namespace Cobbleton::Home
