#pragma once

#include <memory>
#include <vector>

#include "home/carriages/BaseCarriageSerializationSystem.h"
#include "home/carriages/CarriageSpawnSystem.h"
#include "home/carriages/ICarriageLoaderDelegate.h"
#include "home/records/ReceptionState.h"
#include "home/reception/ReceptionComponents.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Filter.h"
#include "stages/train/TrainDataModels.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Cobbleton::Stages {
class IStageStateRepository;
}

namespace Cobbleton::Home {

// The reception's template is only its mark.
class ReceptionLoaderDelegate final : public ICarriageLoaderDelegate {
public:
    bool CanHandle(const Stages::CarriageDataModel& model) const override;
    Kestrel::Task<> LoadTemplate(Kestrel::Ecs::Entity entity, std::shared_ptr<Stages::CarriageDataModel> model,
                                 Kestrel::CancellationToken token) override;
};

// New and restored receptions alike: an empty inhabitant list and 4 places for anyone.
class ReceptionSpawnSystem final
    : public CarriageSpawnSystem<Stages::ReceptionDataModel, ReceptionTemplate, ReceptionComponent, ReceptionState> {
public:
    static constexpr int Places = 4;

protected:
    void CreateRuntimeComponent(Stages::ReceptionDataModel&, const ReceptionTemplate&,
                                Kestrel::Ecs::Entity entity) override;
    void CreateRuntimeComponent(Stages::ReceptionDataModel&, const ReceptionTemplate&, const ReceptionState&,
                                Kestrel::Ecs::Entity entity) override;
};

// Puts the home's inhabitants to work: once every saved inhabitant has been asked for and spawned
// (also when there are none, so that the carriages waiting for their workers go on), when a workplace
// carriage ends a construction and when an inhabitant levels up. The strongest go first, in turn
// over the carriages (a carriage under its first construction takes none), each within its places
// and role; the first of the rest wait in the reception. Carriages are taken in filter order
// (creation order of their entities), inhabitants of one level in the reception's order.
class ReceptionAssignmentSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::IStageStateRepository>>;
    explicit ReceptionAssignmentSystem(std::shared_ptr<Stages::IStageStateRepository> stageStates);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void Reassign();
    void AssignWorkers(const std::vector<Kestrel::Ecs::Entity>& inhabitants);
    // "Работники {carriage}: {inhabitant ids}".
    static void LogWorkers(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity carriage);

    std::shared_ptr<Stages::IStageStateRepository> stageStates;
    Kestrel::Ecs::Filter* spawned = nullptr;
    Kestrel::Ecs::Filter* loadingCompleted = nullptr;
    Kestrel::Ecs::Filter* loadingComplete = nullptr;
    Kestrel::Ecs::Filter* pendingSpawns = nullptr;
    Kestrel::Ecs::Filter* upgraded = nullptr;
    Kestrel::Ecs::Filter* receptions = nullptr;
    Kestrel::Ecs::Filter* workplaces = nullptr;
    Kestrel::Ecs::Filter* finishedWorkplaces = nullptr;
    // Reused between passes.
    std::vector<Kestrel::Ecs::Entity> ordered;
    std::vector<Kestrel::Ecs::Entity> carriages;
    std::vector<Kestrel::Ecs::Entity> unemployed;
};

class ReceptionSerializationSystem final : public BaseCarriageSerializationSystem<ReceptionState> {
public:
    using BaseCarriageSerializationSystem::BaseCarriageSerializationSystem;

protected:
    bool HasTemplate(Kestrel::Ecs::Entity templateEntity) override;
};

}  // namespace Cobbleton::Home
