#pragma once

#include <memory>

#include "platform/di/Inject.h"
#include "units/interaction/PerformAction.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::App {
class ILogger;
}
namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}

namespace Cobbleton::Items {

struct ResourceContainerComponent;
struct ToolComponent;

// Update, right after the perform system: every stroke (PerformAction) on a container drops the
// current step's pickups around it (SpawnPickup), advances the step, consumes the container after
// its last step (no longer a collision target; the full harvest logged) and marks it dirty. A
// target already at or past its last step (say a second stroke in the frame that consumed it) is
// skipped: nothing is read, dropped, advanced or logged for it.
class ResourceContainerPerformSystem final : public Ecs::Systems::SimpleUpdateSystem<Units::PerformAction> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<App::ILogger>, std::shared_ptr<Analytics::IAnalyticEventsSender>>;
    ResourceContainerPerformSystem(std::shared_ptr<App::ILogger> logger,
                                   std::shared_ptr<Analytics::IAnalyticEventsSender> analytics);

    void OnAwake() override;

    // Pickups one stroke drops at a step: multiplier times pickupCount, halves away from zero
    // (the product in single precision, the rounding in double); a negative product drops none.
    static int PickupCount(float multiplier, int pickupCount);

protected:
    void Process(Kestrel::Ecs::Entity entity, Units::PerformAction& action, float deltaTime) override;

private:
    void Harvest(Kestrel::Ecs::Entity container, ResourceContainerComponent& component, float multiplier);

    std::shared_ptr<App::ILogger> logger;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analytics;
    Kestrel::Ecs::Stash<ResourceContainerComponent>* containers = nullptr;
    Kestrel::Ecs::Stash<ToolComponent>* tools = nullptr;
};

}  // namespace Cobbleton::Items
