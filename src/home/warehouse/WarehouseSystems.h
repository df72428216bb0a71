#pragma once

#include <memory>
#include <optional>
#include <string>

#include "home/carriages/BaseCarriageSerializationSystem.h"
#include "home/carriages/CarriageSpawnSystem.h"
#include "home/carriages/ICarriageLoaderDelegate.h"
#include "home/records/WarehouseState.h"
#include "home/warehouse/WarehouseComponents.h"
#include "items/receivers/ItemReceiver.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Filter.h"
#include "stages/train/TrainDataModels.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Stages {
class CountedItemLoader;
}
namespace Cobbleton::Quest {
class IPopupMessage;
}

namespace Cobbleton::Home {

// The warehouse's template: each level's capacities, loaded one level after another.
class WarehouseLoaderDelegate final : public ICarriageLoaderDelegate {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::CountedItemLoader>>;
    explicit WarehouseLoaderDelegate(std::shared_ptr<Stages::CountedItemLoader> countedItemLoader);

    bool CanHandle(const Stages::CarriageDataModel& model) const override;
    Kestrel::Task<> LoadTemplate(Kestrel::Ecs::Entity entity, std::shared_ptr<Stages::CarriageDataModel> model,
                                 Kestrel::CancellationToken token) override;

private:
    std::shared_ptr<Stages::CountedItemLoader> countedItemLoader;
};

// New and restored warehouses alike: the mark, an empty capacity and the spawn frame.
class WarehouseSpawnSystem final
    : public CarriageSpawnSystem<Stages::WarehouseDataModel, WarehouseTemplate, WarehouseComponent, WarehouseState> {
public:
    void OnAwake() override;

protected:
    void CreateRuntimeComponent(Stages::WarehouseDataModel&, const WarehouseTemplate&,
                                Kestrel::Ecs::Entity entity) override;
    void CreateRuntimeComponent(Stages::WarehouseDataModel&, const WarehouseTemplate&, const WarehouseState&,
                                Kestrel::Ecs::Entity entity) override;
};

// The capacity of a built warehouse: its level's, set when it spawns and when a construction
// ends (so an upgrade's capacity applies only once it is built).
class WarehouseUpgradeReceiverSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void SetCapacity(Kestrel::Ecs::Entity warehouse);

    Kestrel::Ecs::Filter* spawned = nullptr;
    Kestrel::Ecs::Filter* completed = nullptr;
};

// Moves, per resource of every built warehouse's capacity, what still fits of a sender's items
// into the player's storage as transfers in flight; when nothing moves, the failure frame and the
// request's message. A request is always consumed. Only a factory (FactoryComponent,
// ItemStorage, WorldObjectComponent) may send; another sender is logged and dropped.
class WarehouseReceiverSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    struct WarehouseTransactionData {
        Kestrel::Ecs::Entity receiver;
        Kestrel::Ecs::Entity sender;
        Items::CountedEntityItem item;
        Items::ItemSourceType type = Items::ItemSourceType::CarriageFactory;
    };

    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Quest::IPopupMessage>>;
    explicit WarehouseReceiverSystem(std::shared_ptr<Quest::IPopupMessage> popupMessage);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void TryAdd(const WarehouseStoreRequest& request);
    void PushTransaction(Kestrel::Ecs::Entity player, const WarehouseTransactionData& data);

    std::shared_ptr<Quest::IPopupMessage> popupMessage;
    Kestrel::Ecs::Filter* requests = nullptr;
    Kestrel::Ecs::Filter* players = nullptr;
    Kestrel::Ecs::Filter* warehouses = nullptr;
};

class WarehouseSerializationSystem final : public BaseCarriageSerializationSystem<WarehouseState> {
public:
    using BaseCarriageSerializationSystem::BaseCarriageSerializationSystem;

protected:
    bool HasTemplate(Kestrel::Ecs::Entity templateEntity) override;
};

}  // namespace Cobbleton::Home
