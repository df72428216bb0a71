#pragma once

#include <memory>

#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Filter.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Items {
class EquipmentFactory;
class EquipmentStateLoader;
class InventoryModel;
}  // namespace Cobbleton::Items
namespace Cobbleton::Units {
class IPlayerStateRepository;
}

namespace Cobbleton::Home {

// Until the home player's equipment is restored.
struct UnitEquipmentCreateRequest {};

// The home stage's player entity.
struct HomePlayerFlag {};

// The home has no walking character: this system gives it a player entity that holds the player's
// restored equipment and a backpack copied from the inventory model and anchored at the
// locomotive, which every purchase on the train pays from.
// TODO: support replacing InventoryModel with the player's ItemStorage ("Поддержать замену
// InventoryModel на ItemStorage игрока").
class HomePlayerInitializeSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Items::InventoryModel>, std::shared_ptr<Items::EquipmentFactory>,
                            std::shared_ptr<Items::EquipmentStateLoader>, std::shared_ptr<Units::IPlayerStateRepository>,
                            Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>>;
    HomePlayerInitializeSystem(std::shared_ptr<Items::InventoryModel> inventory,
                               std::shared_ptr<Items::EquipmentFactory> equipmentFactory,
                               std::shared_ptr<Items::EquipmentStateLoader> equipmentLoader,
                               std::shared_ptr<Units::IPlayerStateRepository> playerState,
                               Kestrel::CancellationToken sessionToken);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Task<> RestoreEquipmentAsync(Kestrel::Ecs::Entity entity);
    void AddBackpack(Kestrel::Ecs::Entity player);

    std::shared_ptr<Items::InventoryModel> inventory;
    std::shared_ptr<Items::EquipmentFactory> equipmentFactory;
    std::shared_ptr<Items::EquipmentStateLoader> equipmentLoader;
    std::shared_ptr<Units::IPlayerStateRepository> playerState;
    Kestrel::CancellationToken sessionToken;
    Kestrel::Ecs::Filter* locomotives = nullptr;
    Kestrel::Ecs::Filter* withoutBackpack = nullptr;
    Kestrel::Ecs::Filter* equipmentRequests = nullptr;
};

}  // namespace Cobbleton::Home
