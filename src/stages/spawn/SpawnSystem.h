#pragma once

#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "platform/ecs/World.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/spawn/IDataComponent.h"
#include "world/actions/ShowMe.h"
#include "world/common/PhysicsComponent.h"
#include "world/common/TransformComponent.h"
#include "world/database/IRuntimeDatabase.h"
#include "world/records/WorldObjectState.h"
#include "world/systems/SimpleUpdateSystem.h"
#include "world/uniqueid/UniqueIdComponent.h"

namespace Cobbleton::Stages {

class CurrentStageProvider;
class IStageStateRepository;
class IWorldObjectRegistry;

namespace SpawnDetail {

// The parts of a spawn that do not depend on the kind, in SpawnSystem.cpp.
std::string CurrentStageId(const CurrentStageProvider& stageProvider);
bool TryGetObjectState(IStageStateRepository& repository, const std::string& stageId,
                       const std::string& modelId, const std::string& uniqueId,
                       std::shared_ptr<World::WorldObjectState>& state);
void Register(IWorldObjectRegistry& registry, const std::string& modelId, const std::string& uniqueId,
              Kestrel::Ecs::Entity entity);
void RemoveAll(IWorldObjectRegistry& registry, const std::vector<std::string>& modelIds);
void LogTemplateFailure(const std::string& stageId, const std::string& uniqueId, const std::string& modelId,
                        std::exception_ptr failure);
void LogWrongRecordKind(const std::string& stageId, const std::string& uniqueId,
                        std::string_view expectedKind, const std::string& foundKind);
void LogMissingTemplate(const std::string& stageId, const std::string& uniqueId, const std::string& modelId);

template <class T>
std::string_view KindName() {
    if constexpr (requires { T::TypeName; }) {
        return T::TypeName;
    } else {
        return typeid(T).name();
    }
}

}  // namespace SpawnDetail

// Turns the placed objects of one kind into working world objects. A placed object is a scene
// entity with the kind's authored data component (TSerializedDataComponent, implementing
// IDataComponent and IPhysicalComponent) and a UniqueIdComponent. The template of each data model
// (TTemplate: what every object of the model shares) is built once, on an entity of the runtime
// database under the model id, and reused; each object then gets its world-object components and
// the kind's runtime components, from its saved TObjectState when the stage's state holds one.
//
// Each update: every waiting placed object is marked loading and asks for its template; then every
// object whose template has become ready is spawned (ReleaseSpawnQueue), so an object of a model
// whose template is cached spawns in the update it is first seen, and spawns never happen inside
// another system's update. The template cache check and the lock are taken in one synchronous
// step, so one template is built per model however many objects ask for it in one frame.
//
// Failures: a template that fails to build fails its lock (the key leaves the database and every
// waiter gets the failure); each object waiting on it is logged once and loses its loading mark
// and data component, so it stays out of the world and the stage still reports loaded. A saved
// record of another kind than TObjectState is logged as bad data and its object is not spawned;
// the record stays in the save untouched.
//
// Disposal (with the stage's group) cancels the spawns still running, removes the templates this
// system made, drops its models from the registry and destroys every spawned object of the kind.
template <class TSerializedDataComponent, class TTemplate, class TRuntimeComponent, class TObjectState>
class SpawnSystem : public Ecs::Systems::SimpleUpdateSystem<> {
    static_assert(std::is_base_of_v<IDataComponent, TSerializedDataComponent> &&
                      std::is_base_of_v<IPhysicalComponent, TSerializedDataComponent>,
                  "the data component names its model, transform and collider");
    static_assert(std::is_base_of_v<World::WorldObjectState, TObjectState>,
                  "records are world-object records");

public:
    void Construct(std::shared_ptr<Ecs::Database::IRuntimeDatabase> database,
                   std::shared_ptr<IWorldObjectRegistry> worldObjectRegistry,
                   std::shared_ptr<IStageStateRepository> stageStateRepository,
                   std::shared_ptr<CurrentStageProvider> stageProvider,
                   Kestrel::CancellationToken sessionToken) {
        this->database = std::move(database);
        this->worldObjectRegistry = std::move(worldObjectRegistry);
        this->stageStateRepository = std::move(stageStateRepository);
        this->stageProvider = std::move(stageProvider);
        this->sessionToken = std::move(sessionToken);
    }
    using InjectionMethod = Kestrel::Di::Method<
        &SpawnSystem::Construct,
        Kestrel::Di::Inject<
            std::shared_ptr<Ecs::Database::IRuntimeDatabase>, std::shared_ptr<IWorldObjectRegistry>,
            std::shared_ptr<IStageStateRepository>, std::shared_ptr<CurrentStageProvider>,
            Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>>>;

    void OnAwake() override {
        Kestrel::Ecs::World& world = *World();
        filter = &world.Filter()
                      .template With<TSerializedDataComponent>()
                      .template Without<TRuntimeComponent>()
                      .template Without<IsLoadingFlag>()
                      .Build();
        runtimeFilter = &world.Filter().template With<TRuntimeComponent>().Build();
        dataStash = &world.GetStash<TSerializedDataComponent>();
        templateStash = &world.GetStash<TTemplate>();
        uniqueIdStash = &world.GetStash<Ecs::UniqueId::UniqueIdComponent>();
        loadingStash = &world.GetStash<IsLoadingFlag>();
        spawnCancellation = Kestrel::CancellationTokenSource::CreateLinkedTokenSource(sessionToken);
    }

    void OnUpdate(float) override {
        if (!filter->IsEmpty()) {
            for (Kestrel::Ecs::Entity entity : *filter) {
                CreateAsync(entity, spawnCancellation.Token()).Forget();
            }
        }
        ReleaseSpawnQueue();
    }

    void Dispose() override {
        spawnCancellation.Cancel();
        spawnQueue.clear();
        if (World() == nullptr) {
            return;
        }
        Kestrel::Ecs::World& world = *World();
        std::vector<std::string> ids(worldObjectsIds.begin(), worldObjectsIds.end());
        for (const std::string& id : templateIds) {
            if (!worldObjectsIds.contains(id)) {
                ids.push_back(id);
            }
        }
        for (const std::string& id : ids) {
            database->Remove(world, id);
        }
        SpawnDetail::RemoveAll(*worldObjectRegistry, ids);
        std::vector<Kestrel::Ecs::Entity> spawned;
        for (Kestrel::Ecs::Entity entity : *runtimeFilter) {
            spawned.push_back(entity);
        }
        for (const Kestrel::Ecs::Entity& entity : spawned) {
            world.DisposeEntity(entity);
        }
    }

    // The model ids of every object this system has spawned.
    const std::unordered_set<std::string>& WorldObjectsIds() const { return worldObjectsIds; }

protected:
    // Builds the template of the data component's model (assets, item templates, sub-entities).
    virtual Kestrel::Task<TTemplate> CreateTemplate(TSerializedDataComponent data,
                                                    Kestrel::CancellationToken token) = 0;
    // A fresh object: no saved record.
    virtual void CreateRuntimeComponent(const TSerializedDataComponent& data, const TTemplate& objectTemplate,
                                        Kestrel::Ecs::Entity entity) = 0;
    // An object restored from its saved record.
    virtual void CreateRuntimeComponent(const TSerializedDataComponent& data, const TTemplate& objectTemplate,
                                        const TObjectState& objectState, Kestrel::Ecs::Entity entity) = 0;

    // Starts the spawn of one placed object: marks it loading and queues it once its template is
    // ready.
    Kestrel::Task<> CreateAsync(Kestrel::Ecs::Entity entity, Kestrel::CancellationToken token) {
        loadingStash->Set(entity, IsLoadingFlag{});
        TSerializedDataComponent data = dataStash->Get(entity);
        std::exception_ptr failure;
        Kestrel::Ecs::Entity templateEntity;
        try {
            auto getTemplate = GetTemplateAsync(data, token);
            Kestrel::Ecs::Entity ready = co_await getTemplate;
            templateEntity = ready;
        } catch (const Kestrel::OperationCanceledException&) {
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            DropFailed(entity, failure);
            co_return;
        }
        spawnQueue.emplace_back(entity, templateEntity);
    }

    // The template entity of the data component's model: the cached one (waiting while it is
    // built), else one built now under the database's lock.
    Kestrel::Task<Kestrel::Ecs::Entity> GetTemplateAsync(TSerializedDataComponent data,
                                                         Kestrel::CancellationToken token) {
        const std::string id = data.Model()->Id();
        if (database->Has(id)) {
            auto wait = database->GetAsync(id, token);
            Kestrel::Ecs::Entity cached = co_await wait;
            co_return cached;
        }
        Kestrel::Ecs::Entity created;
        const auto lock = database->CreateWithLock(*World(), id, created);
        templateIds.insert(id);
        std::exception_ptr failure;
        try {
            auto build = CreateTemplate(std::move(data), token);
            TTemplate value = co_await build;
            templateStash->Set(created, std::move(value));
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            templateIds.erase(id);
            lock->Fail(failure);
            std::rethrow_exception(failure);
        }
        lock->Dispose();
        co_return created;
    }

    // Spawns every queued object, in queue order, and empties the queue.
    void ReleaseSpawnQueue() {
        if (spawnQueue.empty()) {
            return;
        }
        for (std::size_t i = 0; i < spawnQueue.size(); ++i) {
            const auto [entity, templateEntity] = spawnQueue[i];
            try {
                Spawn(entity, templateEntity);
            } catch (...) {
                DropFailed(entity, std::current_exception());
            }
        }
        spawnQueue.clear();
    }

    std::string StageId() const { return SpawnDetail::CurrentStageId(*stageProvider); }

    Kestrel::Ecs::Filter* filter = nullptr;
    Kestrel::Ecs::Filter* runtimeFilter = nullptr;
    Kestrel::Ecs::Stash<TSerializedDataComponent>* dataStash = nullptr;
    Kestrel::Ecs::Stash<TTemplate>* templateStash = nullptr;
    Kestrel::Ecs::Stash<Ecs::UniqueId::UniqueIdComponent>* uniqueIdStash = nullptr;
    Kestrel::Ecs::Stash<IsLoadingFlag>* loadingStash = nullptr;
    std::shared_ptr<Ecs::Database::IRuntimeDatabase> database;
    std::shared_ptr<IWorldObjectRegistry> worldObjectRegistry;
    std::shared_ptr<IStageStateRepository> stageStateRepository;
    std::shared_ptr<CurrentStageProvider> stageProvider;
    Kestrel::CancellationToken sessionToken;
    std::unordered_set<std::string> worldObjectsIds;
    std::vector<std::pair<Kestrel::Ecs::Entity, Kestrel::Ecs::Entity>> spawnQueue;

private:
    std::string UniqueIdOf(Kestrel::Ecs::Entity entity) const {
        const auto* uniqueId = uniqueIdStash->TryGet(entity);
        return uniqueId != nullptr ? uniqueId->id : std::string();
    }

    // Out of the world for good: no loading mark (the stage can finish loading), no data
    // component (no second attempt).
    void Abandon(Kestrel::Ecs::Entity entity) {
        dataStash->Remove(entity);
        loadingStash->Remove(entity);
    }

    void DropFailed(Kestrel::Ecs::Entity entity, std::exception_ptr failure) {
        if (World() == nullptr || !World()->IsAlive(entity) || !dataStash->Has(entity)) {
            return;
        }
        SpawnDetail::LogTemplateFailure(StageId(), UniqueIdOf(entity), dataStash->Get(entity).Model()->Id(),
                                        failure);
        Abandon(entity);
    }

    void Spawn(Kestrel::Ecs::Entity entity, Kestrel::Ecs::Entity templateEntity) {
        Kestrel::Ecs::World& world = *World();
        if (!world.IsAlive(entity) || !dataStash->Has(entity)) {
            return;
        }
        const TSerializedDataComponent& data = dataStash->Get(entity);
        const std::string modelId = data.Model()->Id();
        const std::string uniqueId = UniqueIdOf(entity);
        const TTemplate* objectTemplate = templateStash->TryGet(templateEntity);
        if (objectTemplate == nullptr) {
            SpawnDetail::LogMissingTemplate(StageId(), uniqueId, modelId);
            Abandon(entity);
            return;
        }
        const std::string stageId = StageId();
        std::shared_ptr<World::WorldObjectState> record;
        std::shared_ptr<TObjectState> objectState;
        if (SpawnDetail::TryGetObjectState(*stageStateRepository, stageId, modelId, uniqueId, record)) {
            objectState = std::dynamic_pointer_cast<TObjectState>(record);
            if (!objectState) {
                SpawnDetail::LogWrongRecordKind(stageId, uniqueId, SpawnDetail::KindName<TObjectState>(),
                                                record->type);
                Abandon(entity);
                return;
            }
        }
        world.GetStash<WorldObjectComponent>().Set(entity, WorldObjectComponent{modelId, uniqueId});
        world.GetStash<Ecs::Common::TransformComponent>().Set(
            entity, Ecs::Common::TransformComponent{data.Transform()});
        world.GetStash<Ecs::Common::PhysicsComponent>().Set(
            entity, Ecs::Common::PhysicsComponent::Create(data.Physics().Get(), 0));
        CopyShowMe(world, entity);
        if (objectState) {
            CreateRuntimeComponent(data, *objectTemplate, *objectState, entity);
        } else {
            CreateRuntimeComponent(data, *objectTemplate, entity);
        }
        SpawnDetail::Register(*worldObjectRegistry, modelId, uniqueId, entity);
        worldObjectsIds.insert(modelId);
        dataStash->Remove(entity);
        loadingStash->Remove(entity);
    }

    // Show-me data of the scene object, copied onto the spawned object.
    void CopyShowMe(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) {
        const auto* showMe = world.GetStash<Ecs::Actions::ShowMeDataComponent>().TryGet(entity);
        if (showMe != nullptr) {
            world.GetStash<Ecs::Actions::ShowMeComponent>().Set(
                entity, Ecs::Actions::ShowMeComponent{showMe->target, showMe->disableTargets});
        }
    }

    std::unordered_set<std::string> templateIds;
    Kestrel::CancellationTokenSource spawnCancellation;
};

}  // namespace Cobbleton::Stages
