#pragma once

#include <memory>

#include "home/reception/CarriageWorkerPlacement.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Filter.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Cobbleton::Home {

class CarriageCloseupContainer;

// Shows the workers' figures at the workplaces of the carriage skins and of the carriage window's
// close-up: after every reassignment, and on a slot whose construction ended. While a carriage
// is under construction its workplaces stay empty (its workers are kept).
class WorkplaceViewSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<CarriageCloseupContainer>>;
    explicit WorkplaceViewSystem(std::shared_ptr<CarriageCloseupContainer> carriageCloseupContainer);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void UpdateSlot(Kestrel::Ecs::Entity slot);
    // The carriage's worker figures, none while it is under construction.
    const CarriageWorkerPlacement::WorkerSkins& ShownWorkerSkins(Kestrel::Ecs::Entity carriage);

    std::shared_ptr<CarriageCloseupContainer> carriageCloseupContainer;
    Kestrel::Ecs::Filter* assignmentChanged = nullptr;
    Kestrel::Ecs::Filter* openWindows = nullptr;
    Kestrel::Ecs::Filter* slots = nullptr;
    Kestrel::Ecs::Filter* slotsToUpdate = nullptr;
    Kestrel::Ecs::Filter* repairedSlots = nullptr;
    // Reused between calls.
    CarriageWorkerPlacement::WorkerSkins workerSkins;
};

}  // namespace Cobbleton::Home
