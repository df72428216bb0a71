#pragma once

#include <memory>

#include "home/carriages/BaseCarriageSerializationSystem.h"
#include "home/carriages/CarriageSpawnSystem.h"
#include "home/carriages/ICarriageLoaderDelegate.h"
#include "home/components/FactoryTemplate.h"
#include "home/factory/FactoryAspect.h"
#include "home/factory/FactoryComponents.h"
#include "home/records/FactoryState.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Filter.h"
#include "stages/train/TrainDataModels.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Stages {
class CountedItemLoader;
class IStageStateRepository;
}  // namespace Cobbleton::Stages

namespace Cobbleton::Home {

class CarriageUtility;

// The factory's template: per level its loaded resource, cycle, capacity and crew, one level after
// another. A failed item load fails the whole load.
class FactoryLoaderDelegate final : public ICarriageLoaderDelegate {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::CountedItemLoader>>;
    explicit FactoryLoaderDelegate(std::shared_ptr<Stages::CountedItemLoader> countedItemLoader);

    bool CanHandle(const Stages::CarriageDataModel& model) const override;
    Kestrel::Task<> LoadTemplate(Kestrel::Ecs::Entity entity, std::shared_ptr<Stages::CarriageDataModel> model,
                                 Kestrel::CancellationToken token) override;

private:
    std::shared_ptr<Stages::CountedItemLoader> countedItemLoader;
};

// The factory's runtime components: a paused production timer on an entity of its own, the
// capacity as the receiver's one requirement, an empty storage and the level's worker places. A
// restored factory also asks for the output of the cycles that ended while the home was closed.
class FactorySpawnSystem
    : public CarriageSpawnSystem<Stages::FactoryDataModel, FactoryTemplate, FactoryComponent, FactoryState> {
public:
    void OnAwake() override;

protected:
    void CreateRuntimeComponent(Stages::FactoryDataModel& data, const FactoryTemplate& factoryTemplate,
                                Kestrel::Ecs::Entity entity) override;
    void CreateRuntimeComponent(Stages::FactoryDataModel& data, const FactoryTemplate& factoryTemplate,
                                const FactoryState& state, Kestrel::Ecs::Entity entity) override;

private:
    void CreateInternal(Kestrel::Ecs::Entity entity, const FactoryTemplate& factoryTemplate, float productionRemainder,
                        const FactoryTemplate::Level& level);
};

// When the application regains focus: replaces the timers' rough catch-up by the exact count of
// the cycles that ended meanwhile, from the saved production start.
class FactoryFocusSyncSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Stages::IStageStateRepository>, std::shared_ptr<CarriageUtility>>;
    FactoryFocusSyncSystem(std::shared_ptr<Stages::IStageStateRepository> stageStates,
                           std::shared_ptr<CarriageUtility> utility);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void Sync(Kestrel::Ecs::Entity factory);

    std::shared_ptr<Stages::IStageStateRepository> stageStates;
    std::shared_ptr<CarriageUtility> utility;
    Kestrel::Ecs::Filter* regained = nullptr;
    Kestrel::Ecs::Filter* factories = nullptr;
    Kestrel::Ecs::AspectFactory<FactoryAspect>* aspects = nullptr;
};

// An upgrade's start carries the running cycle over to the new duration and pauses; a
// construction's end applies the level (crew, capacity, cycle) and resumes when there is room and
// someone works.
class FactoryUpgradeSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* started = nullptr;
    Kestrel::Ecs::Filter* completed = nullptr;
    Kestrel::Ecs::AspectFactory<FactoryAspect>* aspects = nullptr;
};

// A finished cycle adds its output within the room left and runs the next one (or waits when
// full); a collection restarts the cycle from its full duration.
class FactoryProcessSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* factories = nullptr;
    Kestrel::Ecs::Filter* collected = nullptr;
    Kestrel::Ecs::Stash<Ecs::Timers::TimerFinishedFlag>* finishedStash = nullptr;
    Kestrel::Ecs::Stash<Ecs::Timers::TimerPausedFlag>* pausedStash = nullptr;
    Kestrel::Ecs::AspectFactory<FactoryAspect>* aspects = nullptr;
};

// Adds the offline output once the workers are assigned (so it counts them), then resumes;
// an assignment change resumes a factory that has room and workers. Never pauses.
class FactoryRestoreProducedItemsSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void TryUnpause(const FactoryAspect& factory);

    Kestrel::Ecs::Filter* requests = nullptr;
    Kestrel::Ecs::Filter* assigned = nullptr;
    Kestrel::Ecs::AspectFactory<FactoryAspect>* aspects = nullptr;
};

// "items" and "productionStartTimeDate" of the factory's record.
class FactorySerializationSystem final : public BaseCarriageSerializationSystem<FactoryState> {
public:
    using BaseCarriageSerializationSystem::BaseCarriageSerializationSystem;

protected:
    bool HasTemplate(Kestrel::Ecs::Entity templateEntity) override;
    void UpdateState(FactoryState& state, Kestrel::Ecs::Entity entity, Kestrel::Ecs::Entity templateEntity) override;
};

}  // namespace Cobbleton::Home
