#pragma once

#include <memory>
#include <vector>

#include "home/ui/CarriageStateView.h"
#include "items/receivers/ItemReceiver.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Filter.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Cobbleton::Ecs::Timers {
struct Timer;
}

namespace Cobbleton::Home {

struct BaseCarriageComponent;

// The countdown of each running construction on its state view.
class RepairTimerCarriageViewSystem final
    : public Ecs::Systems::SimpleLateUpdateSystem<BaseCarriageComponent, Ecs::Timers::Timer> {
protected:
    void Process(Kestrel::Ecs::Entity entity, BaseCarriageComponent& carriage, Ecs::Timers::Timer& timer,
                 float deltaTime) override;
};

// A balloon on the warehouse's view for each item the player holds at its capacity.
class WarehouseStateViewSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    // Without the balloon pool (no template in the scene) no balloons show.
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<WarehouseFullBalloon::Pool>>;
    explicit WarehouseStateViewSystem(std::shared_ptr<WarehouseFullBalloon::Pool> pool);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void UpdateFullState(Kestrel::Ecs::Entity warehouse, Kestrel::Ecs::Entity view,
                         WarehouseStateViewComponent& component);

    std::shared_ptr<WarehouseFullBalloon::Pool> pool;
    std::vector<Items::ReceivedItemData> remain;
    Kestrel::Ecs::Filter* initFilter = nullptr;
    Kestrel::Ecs::Filter* playerStorageChangedFilter = nullptr;
    Kestrel::Ecs::Filter* playerStorageFilter = nullptr;
    Kestrel::Ecs::Filter* balloonHolderFilter = nullptr;
};

// Hooks the factory's show-me to its balloon once its state view exists.
class FactoryHintViewSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* initFactoryViewFilter = nullptr;
};

}  // namespace Cobbleton::Home
