/*
 * Keeps objects that were added to a stage during play, so that they come back when the stage is
 * loaded again. AddObjectSystem turns requests into live objects and emits a one-frame record for
 * each, which DynamicObjectSerializationSystem writes into the stage's exploration state.
 * DynamicObjectsLoadingSystem reads those records once the tiles exist and restores each object in
 * its own detached task, and DynamicObjectsCleanupSystem drops the record of an object being
 * destroyed. The saved state of the current stage is what the systems share, and the unique id
 * ties an object to its record.
 */
#include "stages/dynamic/DynamicObjects.h"

#include <algorithm>
#include <exception>
#include <vector>

#include <fmt/format.h>

#include "core/assets/IAssetLoader.h"
#include "core/storage/DataFormatter.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/di/Container.h"
#include "platform/di/Instantiator.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/entities/EntityProvider.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/nav/engine/NavMeshCutComponent.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/StageTokenSource.h"
#include "stages/components/AddObjectRequest.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/components/TileComponents.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/records/ExplorationStageState.h"
#include "stages/tiles/Tile.h"
#include "stages/worldobjects/IWorldObjectRegistry.h"
#include "world/common/TransformComponent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/common/oneframe/DestroyEntityFlag.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"
#include "world/randomizer/PositionRandomizer.h"
#include "world/uniqueid/UniqueIdComponent.h"

namespace Cobbleton::Stages {

namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::EngineObjectModel;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Quaternion;
using Kestrel::Engine::Vector3;

// Gives null both when no stage is current and when the lookup throws; the second case is logged.
// Callers treat null as "nothing saved", so a missing state does not stop a system's update.
std::shared_ptr<ExplorationStageState> CurrentState(IStageStateRepository& stages, const CurrentStageProvider& current) {
    if (!current.Id()) {
        return nullptr;
    }
    try {
        return stages.GetExplorationStageState(*current.Id());
    } catch (const std::exception& error) {
        Kestrel::Engine::Debug::LogError(
            fmt::format("Dynamic objects: no exploration state of the stage {}: {}", *current.Id(), error.what()));
        return nullptr;
    }
}

// The instance's root object and its entity (null when the template made none).
GameObject* Instantiate(Kestrel::Di::Instantiator& instantiator, Kestrel::Ecs::EntityProvider& prefab,
                        GameObject* parent, Vector3 position, Quaternion rotation) {
    // The pose is applied in the callback handed to the container and not after the call returns,
    // so whatever the container runs after that callback finds the object in its final place. A
    // null parent is passed as an empty pointer.
    const Kestrel::Di::ObjectPtr copy = instantiator.Container().InstantiatePrefab(
        EngineObjectModel::ObjectPtrOf(prefab.GetGameObject()),
        parent != nullptr ? EngineObjectModel::ObjectPtrOf(*parent) : Kestrel::Di::ObjectPtr{},
        [&](const Kestrel::Di::ObjectPtr& held) {
            if (GameObject* object = EngineObjectModel::GameObjectOf(held)) {
                object->GetTransform().SetPosition(position);
                object->GetTransform().SetRotation(rotation);
            }
        });
    return EngineObjectModel::GameObjectOf(copy);
}

}  // namespace

// With a dropRadius of 2 the ring is 1.5 and the tube 0.5, so the object lands between 1 and 2
// units from the origin and not on top of its source. It stands between the two unnamed namespaces
// to keep external linkage.
Vector3 DropPoint(Ecs::Randomizer::PositionRandomizer& randomizer, Vector3 origin, float dropRadius) {
    // The tube adds to the ring: ring 3/4 r and tube 1/4 r keep every point between r/2 and r.
    return randomizer.GetRandomPosition(origin, dropRadius * 0.75f, dropRadius * 0.25f);
}

namespace {

// A null object or one without a provider gives a default Entity, so callers check the result with
// IsAlive instead of testing for null.
Entity EntityOf(GameObject* object) {
    const auto* provider = object != nullptr ? object->GetComponent<Kestrel::Ecs::EntityProvider>() : nullptr;
    return provider != nullptr ? provider->GetEntity() : Entity{};
}

// Runs on its own: the cut stays off while the object falls; a cancelled fall leaves it as it is.
Kestrel::Task<> AnimateDrop(Kestrel::Ecs::World* world, Entity entity, Kestrel::Engine::Ref<Kestrel::Engine::Transform> moved,
                            Utils::AnimationFollowComponent behaviour, Vector3 from, Vector3 to,
                            Kestrel::CancellationToken token) {
    // The task is detached, so its parameters are copies held in the coroutine: the request that
    // carried the drop behaviour can be removed while the object still falls. The object itself is
    // held by a Ref, which has to be asked again after the wait.
    world->GetStash<IsAnimated>().Set(entity, {});
    Kestrel::Nav::NavMeshCutComponent* cut = nullptr;
    if (Kestrel::Engine::Transform* transform = moved.Get()) {
        cut = transform->GetGameObject().GetComponentInChildren<Kestrel::Nav::NavMeshCutComponent>(true);
        if (cut != nullptr) {
            cut->SetEnabled(false);
        }
        try {
            // The task is kept in a local so that it lives in the coroutine's frame for the whole
            // wait.
            auto move = behaviour.MoveTo(*transform, from, to, token);
            co_await move;
        } catch (const Kestrel::OperationCanceledException&) {
            co_return;
        }
    }
    // A move may also end without throwing although the token was cancelled meanwhile; this check
    // stops before the cut or the world is touched.
    if (token.IsCancellationRequested()) {
        co_return;
    }
    // The cut is a raw pointer found under the moved object, so the Ref is checked first: if the
    // object was destroyed during the fall, the pointer must not be used.
    if (cut != nullptr && moved.Get() != nullptr) {
        cut->SetEnabled(true);
    }
    // The entity can be destroyed while its object falls, and the flag is taken off a live entity
    // alone.
    if (world->IsAlive(entity)) {
        world->GetStash<IsAnimated>().Remove(entity);
    }
}

Kestrel::Task<> RestoreOne(Kestrel::Ecs::World* world, std::shared_ptr<Kestrel::IAssetLoader> assets,
                           std::shared_ptr<Kestrel::Di::Instantiator> instantiator, std::string stageId,
                           DynamicObjectState record, Kestrel::Engine::Ref<GameObject> root,
                           Kestrel::CancellationToken token) {
    const Entity loading = world->CreateEntity();
    world->GetStash<IsLoadingFlag>().Set(loading, {});
    Ecs::Extensions::DestroyWithSystems(loading);
    std::shared_ptr<Kestrel::Ecs::EntityProvider> prefab;
    std::string failure;
    try {
        auto load = assets->LoadAsync<Kestrel::Ecs::EntityProvider>(record.prefabRef, token);
        prefab = co_await load;
        // A load can succeed and still give null; that is turned into a failure text here, so the
        // code below has one condition to test.
        if (!prefab) {
            failure = "not an object template with an entity";
        }
    } catch (const Kestrel::OperationCanceledException&) {
        failure = "the load was cancelled";
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!world->IsAlive(loading)) {
        co_return;
    }
    // Instantiation throws into the same failure text as the load, so every way of failing ends in
    // the one log line and the removal below.
    if (failure.empty()) {
        try {
            const Kestrel::DataFormatter formatter;
            // Position and angle are stored as text and read back by the same formatter that
            // DynamicObjectSerializationSystem writes them with; a change of format has to cover
            // both sides.
            GameObject* object = Instantiate(*instantiator, *prefab, root.Get(),
                                             formatter.DeserializeVector3<Vector3>(record.position),
                                             Quaternion::Euler(0, formatter.DeserializeAngle(record.rotationY), 0));
            const Entity entity = EntityOf(object);
            if (!world->IsAlive(entity)) {
                failure = "its template made no entity";
            } else {
                // The saved id is reused, not a new one made, so the restored object still belongs
                // to its record. No SerializeDynamicObjectFrame is raised here, since the record
                // exists already and would be added a second time.
                world->GetStash<Ecs::UniqueId::UniqueIdComponent>().Set(entity, {record.id});
                world->GetStash<TileParent>().Set(entity, {record.tileParentId});
                world->GetStash<IsDynamicObjectFlag>().Set(entity, {});
                world->GetStash<Ecs::Common::Activation::ActivateEntityFlag>().Set(entity, {});
            }
        } catch (const std::exception& error) {
            failure = error.what();
        }
    }
    // The record stays in the state after a failure; just this attempt to restore the object is
    // given up.
    if (!failure.empty()) {
        Kestrel::Engine::Debug::LogError(fmt::format("Dynamic objects: stage {}, object {}: the template \"{}\" failed: {}",
                                                     stageId, record.id, record.prefabRef, failure));
    }
    // Reached after success and failure alike. Without it one broken template would keep the
    // loading flag alive and the stage would go on counting as loading.
    Ecs::Extensions::MarkToRemove(loading);
}

}  // namespace

// --- loading

DynamicObjectsLoadingSystem::DynamicObjectsLoadingSystem(std::shared_ptr<IStageStateRepository> stages,
                                                         std::shared_ptr<Kestrel::IAssetLoader> assets,
                                                         std::shared_ptr<Kestrel::Di::Instantiator> instantiator,
                                                         std::shared_ptr<CurrentStageProvider> currentStage,
                                                         std::shared_ptr<IStageTokenProvider> stageToken)
    : stages(std::move(stages)),
      assets(std::move(assets)),
      instantiator(std::move(instantiator)),
      currentStage(std::move(currentStage)),
      stageToken(std::move(stageToken)) {}

void DynamicObjectsLoadingSystem::OnAwake() {
    tiles = &World()->Filter().With<Tile>().Build();
    loaded = &World()->Filter().With<DynamicObjectsLoadedFlag>().Build();
}

// Does its work once per stage: it waits until tiles exist, because a record names its tile by id
// and the object hangs under that tile's root, and it stops for good once the marker is there.
void DynamicObjectsLoadingSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    // The filter and the stash are both asked, so a marker visible through either one prevents a
    // second restore, which would duplicate the objects.
    if (tiles->IsEmpty() || !loaded->IsEmpty() || world.GetStash<DynamicObjectsLoadedFlag>().Count() > 0) {
        return;
    }
    // Used for the log text alone; an absent id becomes an empty string.
    const std::string stageId = currentStage->Id().value_or(std::string());
    if (const auto state = CurrentState(*stages, *currentStage); state && !state->dynamicObjects.empty()) {
        auto& tileStash = world.GetStash<Tile>();
        for (const auto& record : state->dynamicObjects) {
            if (!record) {
                continue;
            }
            // Kept apart from the found flag: a tile that exists but has no view leaves the root
            // empty, and the object is then restored without a parent. An unknown tile is the case
            // that skips the record.
            Kestrel::Engine::Ref<GameObject> root;
            bool found = false;
            for (const Entity tile : *tiles) {
                const Tile& value = tileStash.Get(tile);
                if (value.Id() == record->tileParentId) {
                    found = true;
                    if (const TileView* view = value.view.Get()) {
                        root = view->objectsRoot;
                    }
                    break;
                }
            }
            // Costs this one object; the loop goes on with the remaining records.
            if (!found) {
                Kestrel::Engine::Debug::LogError("Что-то пошло не так, не найден тайл " + record->tileParentId +
                                                 " из стейта объекта " + record->id);
                continue;
            }
            // Not awaited, so the templates load side by side and the update returns at once. The
            // record is passed by value because the state's list may change before the load ends.
            // Without a token provider an empty token is used, and the load is not tied to the
            // stage's end.
            RestoreOne(&world, assets, instantiator, stageId, *record, root,
                       stageToken ? stageToken->Token() : Kestrel::CancellationToken{})
                .Forget();
        }
    }
    // Set even when there was no state or no record, so an empty stage is not examined every
    // frame. It says that the restores were started, not that they ended; the loading flags tell
    // the latter. It goes with the systems, so the next stage starts without it.
    const Entity marker = world.CreateEntity();
    world.GetStash<DynamicObjectsLoadedFlag>().Set(marker, {});
    Ecs::Extensions::DestroyWithSystems(marker);
}

// --- adding

AddObjectSystem::AddObjectSystem(std::shared_ptr<Kestrel::Di::Instantiator> instantiator,
                                 std::shared_ptr<IWorldObjectRegistry> registry,
                                 std::shared_ptr<Ecs::Randomizer::PositionRandomizer> randomizer,
                                 std::shared_ptr<IStageTokenProvider> stageToken,
                                 std::shared_ptr<IStageStateRepository> stages,
                                 std::shared_ptr<CurrentStageProvider> currentStage)
    : instantiator(std::move(instantiator)),
      registry(std::move(registry)),
      randomizer(std::move(randomizer)),
      stageToken(std::move(stageToken)),
      stages(std::move(stages)),
      currentStage(std::move(currentStage)) {}

// The registry alone is not enough: a saved object may still be loading or may have failed to
// load, and its id would look free. Candidates are therefore checked against the saved object
// states, the dynamic objects and the dropped carry items. If the registry gives A and a saved
// dynamic object has A, another id is asked for until one is in none of the three.
std::string AddObjectSystem::NewUniqueId(const std::string& modelId) const {
    const auto state = stages && currentStage ? CurrentState(*stages, *currentStage) : nullptr;
    const auto saved = [&state](const std::string& id) {
        // Without a state there is nothing to collide with, so the registry's first id is taken.
        if (!state) {
            return false;
        }
        // Filled by the call below but not read; the returned bool is what matters.
        std::shared_ptr<World::WorldObjectState> record;
        return state->TryGetObjectState(id, record) ||
               std::any_of(state->dynamicObjects.begin(), state->dynamicObjects.end(),
                           [&id](const auto& dynamic) { return dynamic && dynamic->id == id; }) ||
               std::find(state->droppedCarryItems.begin(), state->droppedCarryItems.end(), id) !=
                   state->droppedCarryItems.end();
    };
    std::string id = registry->CreateAndAddUniqueId(modelId);
    while (saved(id)) {
        id = registry->CreateAndAddUniqueId(modelId);
    }
    return id;
}

void AddObjectSystem::OnAwake() { requests = &World()->Filter().With<AddObjectRequest>().Build(); }

// Each request is served or refused and then marked for removal, with one exception: a live source
// that has no tile yet keeps its request for a later frame.
void AddObjectSystem::OnUpdate(float) {
    if (requests->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& requestStash = world.GetStash<AddObjectRequest>();
    auto& transforms = world.GetStash<Ecs::Common::TransformComponent>();
    auto& objects = world.GetStash<WorldObjectComponent>();
    auto& parents = world.GetStash<TileParent>();
    for (const Entity requestEntity : *requests) {
        const AddObjectRequest& request = requestStash.Get(requestEntity);
        const Entity from = request.from;
        const auto* transform = world.IsAlive(from) ? transforms.TryGet(from) : nullptr;
        const auto* object = world.IsAlive(from) ? objects.TryGet(from) : nullptr;
        // A live source is one whose entity, engine transform and world object are all there. If
        // any is missing, the place stored in the request is used instead, and the source's
        // remaining parts are ignored.
        const bool live = transform != nullptr && transform->Transform() != nullptr && object != nullptr;
        // A source that is already gone passes when the request has a sourcePlace; a request
        // without a template fails in either case. It is removed at once, or the error would be
        // logged again every frame.
        if ((!live && !request.sourcePlace) || !request.toPrefab) {
            Kestrel::Engine::Debug::LogError(fmt::format(
                "Dynamic objects: the object \"{}\" cannot be added: its source is gone or has no transform or world "
                "object",
                request.prefabRef));
            Ecs::Extensions::MarkToRemove(requestEntity);
            continue;
        }
        // Looked up for a live source alone, as a stored place brings its own tile id and has
        // nothing to wait for.
        const auto* tile = live ? parents.TryGet(from) : nullptr;
        if (live && tile == nullptr) {
            continue;  // the source's tile is found in a later frame
        }
        const Vector3 origin = live ? transform->Position() : request.sourcePlace->position;
        Kestrel::Engine::Transform* parentTransform =
            live ? transform->Transform()->Parent() : request.sourcePlace->parent.Get();
        // The new object's id is based on the source's model id, not on anything from the new
        // template.
        const std::string modelId = live ? object->modelId : request.sourcePlace->modelId;
        GameObject* made = nullptr;
        // Caught per request, so one bad template does not keep the others from being served; the
        // null object is then dealt with by the entity check below.
        try {
            made = Instantiate(*instantiator, *request.toPrefab,
                               parentTransform != nullptr ? &parentTransform->GetGameObject() : nullptr, origin,
                               Quaternion::Euler(0, request.rotationY, 0));
        } catch (const std::exception& error) {
            Kestrel::Engine::Debug::LogError(
                fmt::format("Dynamic objects: the object \"{}\" failed to instantiate: {}", request.prefabRef, error.what()));
        }
        const Entity entity = EntityOf(made);
        if (!world.IsAlive(entity)) {
            // After a throw the object is null and the error is logged already; this message is
            // for an object that came without a live entity.
            if (made != nullptr) {
                Kestrel::Engine::Debug::LogError(
                    fmt::format("Dynamic objects: the template \"{}\" made no entity", request.prefabRef));
            }
            Ecs::Extensions::MarkToRemove(requestEntity);
            continue;
        }
        // A copy, taken before the write to the same stash below, which could move the component
        // that the pointer refers to.
        const std::string tileId = live ? tile->id : request.sourcePlace->tileId;
        world.GetStash<TileParent>().Set(entity, {tileId});
        const std::string uniqueId = NewUniqueId(modelId);
        world.GetStash<Ecs::UniqueId::UniqueIdComponent>().Set(entity, {uniqueId});
        // Stays at the origin unless the object is dropped; either way it is the resting place
        // that gets saved.
        Vector3 position = origin;
        // The drop settings sit on the request's entity, not on the source, so whoever makes the
        // request decides whether the object falls.
        if (const auto* drop = world.GetStash<AnimateDropDynamicObject>().TryGet(requestEntity)) {
            position = DropPoint(*randomizer, origin, drop->dropRadius);
            AnimateDrop(&world, entity, Kestrel::Engine::Ref<Kestrel::Engine::Transform>(&made->GetTransform()),
                        drop->dropBehaviour, origin, position,
                        stageToken ? stageToken->Token() : Kestrel::CancellationToken{})
                .Forget();
        }
        world.GetStash<Ecs::Common::Activation::ActivateEntityFlag>().Set(entity, {});
        world.GetStash<IsDynamicObjectFlag>().Set(entity, {});
        // The record travels on an entity of its own. It holds the landing point and not the
        // current position, so an object saved in mid-fall is restored where it would have come to
        // rest.
        const Entity frame = world.CreateEntity();
        world.GetStash<SerializeDynamicObjectFrame>().Set(
            frame, SerializeDynamicObjectFrame{position, request.rotationY, request.prefabRef, tileId, uniqueId});
        // Ends the request so that it makes one object. The source is not destroyed here; a caller
        // that wants it replaced has to remove it.
        Ecs::Extensions::MarkToRemove(requestEntity);
    }
}

// --- recording

DynamicObjectSerializationSystem::DynamicObjectSerializationSystem(std::shared_ptr<IStageStateRepository> stages,
                                                                   std::shared_ptr<CurrentStageProvider> currentStage)
    : stages(std::move(stages)), currentStage(std::move(currentStage)) {}

void DynamicObjectSerializationSystem::OnAwake() {
    // Registered for cleanup because the update below does not remove the frames itself: one that
    // survived would be written again on the next run and add a second record with the same id.
    Ecs::Extensions::RegisterOneFrameFilter<SerializeDynamicObjectFrame>(*World(),
                                                                         Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    frames = &World()->Filter().With<SerializeDynamicObjectFrame>().Build();
}

void DynamicObjectSerializationSystem::OnUpdate(float) {
    if (frames->IsEmpty()) {
        return;
    }
    // With no state the frames are dropped unrecorded: the objects exist for now but will not be
    // restored.
    const auto state = CurrentState(*stages, *currentStage);
    if (!state) {
        return;
    }
    const Kestrel::DataFormatter formatter;
    auto& stash = World()->GetStash<SerializeDynamicObjectFrame>();
    for (const Entity entity : *frames) {
        const SerializeDynamicObjectFrame& frame = stash.Get(entity);
        // A new record for each frame, since the state takes a shared pointer and keeps it.
        auto record = std::make_shared<DynamicObjectState>();
        record->id = frame.uniqueId;
        record->position = formatter.Serialize(frame.position);
        record->rotationY = formatter.SerializeAngle(frame.angle);
        record->tileParentId = frame.tileId;
        record->prefabRef = frame.prefabRef;
        state->AddDynamicObjectState(std::move(record));
    }
}

// --- forgetting

DynamicObjectsCleanupSystem::DynamicObjectsCleanupSystem(std::shared_ptr<IStageStateRepository> stages,
                                                         std::shared_ptr<CurrentStageProvider> currentStage)
    : stages(std::move(stages)), currentStage(std::move(currentStage)) {}

void DynamicObjectsCleanupSystem::OnAwake() {
    // Matches entities flagged for destruction that still have their components, so this has to
    // run before they are really destroyed; afterwards the id could not be read.
    destroyed = &World()
                     ->Filter()
                     .With<IsDynamicObjectFlag>()
                     .With<Ecs::Common::OneFrame::DestroyEntityFlag>()
                     .With<WorldObjectComponent>()
                     .Build();
}

void DynamicObjectsCleanupSystem::OnUpdate(float) {
    if (destroyed->IsEmpty()) {
        return;
    }
    const auto state = CurrentState(*stages, *currentStage);
    if (!state) {
        return;
    }
    auto& objects = World()->GetStash<WorldObjectComponent>();
    for (const Entity entity : *destroyed) {
        // The id comes from WorldObjectComponent, while the record was saved under the id given to
        // UniqueIdComponent; the removal finds its record when the two are equal.
        state->RemoveDynamicObjectState(objects.Get(entity).uniqueId);
    }
}

}  // namespace Cobbleton::Stages
