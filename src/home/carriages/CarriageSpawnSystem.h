#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "core/lifecycle/CancellationTokenIds.h"
#include "home/carriages/CarriageComponents.h"
#include "home/carriages/CarriageTemplateLoader.h"
#include "home/carriages/CarriageUtility.h"
#include "home/locomotive/LocomotiveAspect.h"
#include "home/records/CarriageState.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/Stash.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/train/TrainDataModels.h"
#include "world/systems/SimpleUpdateSystem.h"
#include "world/uniqueid/UniqueIdComponent.h"

namespace Cobbleton::Stages {
class IWorldObjectRegistry;
}
namespace Cobbleton::Ecs::Database {
class IRuntimeDatabase;
}

namespace Cobbleton::Home {

namespace CarriageSpawnDetail {

// The parts of a spawn that do not depend on the kind, in CarriageSpawnSystem.cpp.
void RegisterFrames(Kestrel::Ecs::World& world);
void LogTemplateFailure(const std::string& modelId, std::exception_ptr failure);
// Whether a saved record fits its model (`ofKind`: it is of the kind's record class); logs the
// field that does not (the record is kept).
bool IsRecordUsable(const CarriageState& record, bool ofKind, Stages::CarriageDataModel& model);
// A new carriage: its record is to be written.
void MarkBuilt(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity slot);
void SetCreated(Kestrel::Ecs::World& world, Stages::IWorldObjectRegistry& registry, Kestrel::Ecs::Entity slot,
                const std::string& modelId, const std::string& uniqueId);
// Places the carriage of `record` against the locomotive: its layout entry (the reserved place,
// else the first free entry of a reached level), its slot, its remaining construction time and
// the fill request of the slot.
void RestoreAgainstLocomotive(Kestrel::Ecs::World& world, const LocomotiveAspect& locomotive,
                              CarriageLineProvider::Pool& linePool, const CarriageUtility& utility,
                              const CarriageState& record, Kestrel::Ecs::Entity templateEntity,
                              Stages::CarriageDataModel& model, bool isNew, bool isPrebuilt);
// The layout entry a record stands for; none when the layout has none at a reached level.
const CarriageDataModelInfo* FindLayoutEntry(const LocomotiveAspect& locomotive, const CarriageState& record);
void RemoveAll(Stages::IWorldObjectRegistry& registry, Ecs::Database::IRuntimeDatabase& database,
               Kestrel::Ecs::World& world, const std::unordered_set<std::string>& ids);

}  // namespace CarriageSpawnDetail

// Creates the carriages of one kind on their slots. A slot with a CarriageSpawnRequest naming a
// model of this kind (TDataModel) is marked loading and asks for the model's template (built once
// per model and stage); once the template is there the carriage is created in this system's
// update, in request order: the kind's runtime components (from the saved TObjectState when
// restored, a fresh record otherwise), its world-object identity, and its place on the train.
// A request of another kind is left to that kind's system.
//
// Failures: a template that does not load is logged with the model id, and each slot waiting on
// it loses its loading mark and its request, so the stage still becomes ready. A saved record of
// another kind's class, or whose "levelIndex" or "carriageIndex" does not fit, is logged and the
// carriage not created; the record stays in the home state as it was.
template <class TDataModel, class TTemplate, class TRuntimeComponent, class TObjectState>
class CarriageSpawnSystem : public Ecs::Systems::SimpleUpdateSystem<> {
    static_assert(std::is_base_of_v<Stages::CarriageDataModel, TDataModel>, "a carriage kind's model");
    static_assert(std::is_base_of_v<CarriageState, TObjectState>, "a carriage kind's record");

public:
    void Construct(std::shared_ptr<CarriageLineProvider::Pool> linePool,
                   std::shared_ptr<Stages::IWorldObjectRegistry> worldObjectRegistry,
                   std::shared_ptr<Ecs::Database::IRuntimeDatabase> database,
                   std::shared_ptr<CarriageTemplateLoader> templateLoader, std::shared_ptr<CarriageUtility> utility,
                   Kestrel::CancellationToken sessionToken) {
        this->linePool = std::move(linePool);
        this->worldObjectRegistry = std::move(worldObjectRegistry);
        this->database = std::move(database);
        this->templateLoader = std::move(templateLoader);
        this->utility = std::move(utility);
        this->sessionToken = std::move(sessionToken);
    }
    using InjectionMethod = Kestrel::Di::Method<
        &CarriageSpawnSystem::Construct,
        Kestrel::Di::Inject<std::shared_ptr<CarriageLineProvider::Pool>, std::shared_ptr<Stages::IWorldObjectRegistry>,
                            std::shared_ptr<Ecs::Database::IRuntimeDatabase>, std::shared_ptr<CarriageTemplateLoader>,
                            std::shared_ptr<CarriageUtility>,
                            Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>>>;

    void OnAwake() override {
        Kestrel::Ecs::World& world = *World();
        mainFilter = &world.Filter()
                          .template With<CarriageSlotComponent>()
                          .template With<CarriageSpawnRequest>()
                          .template Without<TRuntimeComponent>()
                          .template Without<Stages::IsLoadingFlag>()
                          .Build();
        locomotiveFilter = &world.Filter().template With<LocomotiveComponent>().Build();
        runtimeFilter = &world.Filter().template With<TRuntimeComponent>().Build();
        requestStash = &world.GetStash<CarriageSpawnRequest>();
        templateStash = &world.GetStash<TTemplate>();
        slotStash = &world.GetStash<CarriageSlotComponent>();
        uniqueIdStash = &world.GetStash<Ecs::UniqueId::UniqueIdComponent>();
        loadingStash = &world.GetStash<Stages::IsLoadingFlag>();
        locomotives = &world.GetAspectFactory<LocomotiveAspect>();
        CarriageSpawnDetail::RegisterFrames(world);
        cancellation = Kestrel::CancellationTokenSource::CreateLinkedTokenSource(sessionToken);
    }

    void OnUpdate(float) override {
        if (!mainFilter->IsEmpty()) {
            for (const Kestrel::Ecs::Entity slot : *mainFilter) {
                CreateAsync(slot, cancellation.Token()).Forget();
            }
        }
        ReleaseSpawnQueue();
    }

    void Dispose() override {
        cancellation.Cancel();
        spawnQueue.clear();
        if (World() == nullptr) {
            return;
        }
        Kestrel::Ecs::World& world = *World();
        CarriageSpawnDetail::RemoveAll(*worldObjectRegistry, *database, world, worldObjectsIds);
        std::vector<Kestrel::Ecs::Entity> created;
        for (const Kestrel::Ecs::Entity entity : *runtimeFilter) {
            created.push_back(entity);
        }
        for (const Kestrel::Ecs::Entity& entity : created) {
            if (world.IsAlive(entity)) {
                world.DisposeEntity(entity);
            }
        }
    }

    // The model ids of the carriages this system created.
    const std::unordered_set<std::string>& WorldObjectsIds() const { return worldObjectsIds; }

protected:
    const CarriageUtility& Utility() const { return *utility; }
    // A new carriage.
    virtual void CreateRuntimeComponent(TDataModel& data, const TTemplate& carriageTemplate,
                                        Kestrel::Ecs::Entity entity) = 0;
    // A carriage restored from its saved record.
    virtual void CreateRuntimeComponent(TDataModel& data, const TTemplate& carriageTemplate, const TObjectState& state,
                                        Kestrel::Ecs::Entity entity) = 0;

private:
    struct Queued {
        Kestrel::Ecs::Entity slot;
        Kestrel::Ecs::Entity templateEntity;
        std::shared_ptr<CarriageState> state;
    };

    Kestrel::Task<> CreateAsync(Kestrel::Ecs::Entity slot, Kestrel::CancellationToken token) {
        const CarriageSpawnRequest& request = requestStash->Get(slot);
        std::shared_ptr<TDataModel> model = std::dynamic_pointer_cast<TDataModel>(request.model);
        if (!model) {
            co_return;  // another kind's
        }
        std::shared_ptr<CarriageState> state = request.state;
        loadingStash->Set(slot, {});
        std::exception_ptr failure;
        Kestrel::Ecs::Entity templateEntity;
        try {
            auto load = templateLoader->LoadAsync(model, token);
            Kestrel::Ecs::Entity loaded = co_await load;
            templateEntity = loaded;
        } catch (const Kestrel::OperationCanceledException&) {
            co_return;
        } catch (...) {
            failure = std::current_exception();
        }
        Kestrel::Ecs::World* world = slot.World();
        if (world == nullptr || !world->IsAlive(slot)) {
            co_return;
        }
        if (failure) {
            CarriageSpawnDetail::LogTemplateFailure(model->Id(), failure);
            loadingStash->Remove(slot);
            requestStash->Remove(slot);
            co_return;
        }
        spawnQueue.push_back({slot, templateEntity, std::move(state)});
    }

    void ReleaseSpawnQueue() {
        if (spawnQueue.empty()) {
            return;
        }
        Kestrel::Ecs::World& world = *World();
        for (std::size_t i = 0; i < spawnQueue.size(); ++i) {
            const Queued queued = spawnQueue[i];
            if (world.IsAlive(queued.slot) && requestStash->Has(queued.slot)) {
                Release(world, queued);
            }
        }
        spawnQueue.clear();
    }

    void Release(Kestrel::Ecs::World& world, const Queued& queued) {
        const CarriageSpawnRequest request = requestStash->Get(queued.slot);
        auto model = std::static_pointer_cast<TDataModel>(request.model);
        const std::string& modelId = model->Id();
        const TTemplate carriageTemplate = templateStash->Get(queued.templateEntity);
        std::shared_ptr<CarriageState> record;
        if (queued.state) {
            auto saved = std::dynamic_pointer_cast<TObjectState>(queued.state);
            if (!CarriageSpawnDetail::IsRecordUsable(*queued.state, saved != nullptr, *model)) {
                requestStash->Remove(queued.slot);
                loadingStash->Remove(queued.slot);
                return;
            }
            CreateRuntimeComponent(*model, carriageTemplate, *saved, queued.slot);
            record = saved;
        } else {
            auto fresh = std::make_shared<TObjectState>();
            fresh->modelId = modelId;
            if (const auto* uniqueId = uniqueIdStash->TryGet(queued.slot)) {
                fresh->uniqueId = uniqueId->id;
            }
            const CarriageSlotComponent& slot = slotStash->Get(queued.slot);
            fresh->lineIndex = slot.lineIndex;
            fresh->carriageIndex = slot.index;
            CreateRuntimeComponent(*model, carriageTemplate, queued.slot);
            record = fresh;
        }
        CarriageSpawnDetail::SetCreated(world, *worldObjectRegistry, queued.slot, modelId, record->uniqueId);
        worldObjectsIds.insert(modelId);
        for (const Kestrel::Ecs::Entity locomotive : *locomotiveFilter) {
            CarriageSpawnDetail::RestoreAgainstLocomotive(world, locomotives->Get(locomotive), *linePool, *utility,
                                                          *record, queued.templateEntity, *model, !queued.state,
                                                          request.isPrebuilt);
        }
        if (!queued.state) {
            CarriageSpawnDetail::MarkBuilt(world, queued.slot);
        }
        requestStash->Remove(queued.slot);
        loadingStash->Remove(queued.slot);
    }

    std::shared_ptr<CarriageLineProvider::Pool> linePool;
    std::shared_ptr<Stages::IWorldObjectRegistry> worldObjectRegistry;
    std::shared_ptr<Ecs::Database::IRuntimeDatabase> database;
    std::shared_ptr<CarriageTemplateLoader> templateLoader;
    std::shared_ptr<CarriageUtility> utility;
    Kestrel::CancellationToken sessionToken;
    Kestrel::CancellationTokenSource cancellation;
    std::unordered_set<std::string> worldObjectsIds;
    std::vector<Queued> spawnQueue;
    Kestrel::Ecs::Filter* mainFilter = nullptr;
    Kestrel::Ecs::Filter* locomotiveFilter = nullptr;
    Kestrel::Ecs::Filter* runtimeFilter = nullptr;
    Kestrel::Ecs::Stash<CarriageSpawnRequest>* requestStash = nullptr;
    Kestrel::Ecs::Stash<TTemplate>* templateStash = nullptr;
    Kestrel::Ecs::Stash<CarriageSlotComponent>* slotStash = nullptr;
    Kestrel::Ecs::Stash<Ecs::UniqueId::UniqueIdComponent>* uniqueIdStash = nullptr;
    Kestrel::Ecs::Stash<Stages::IsLoadingFlag>* loadingStash = nullptr;
    Kestrel::Ecs::AspectFactory<LocomotiveAspect>* locomotives = nullptr;
};

}  // namespace Cobbleton::Home
