#pragma once

#include <memory>

#include "platform/di/Inject.h"
#include "stages/teleports/TeleportComponents.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}

namespace Cobbleton::Stages {

// Late, after the arrival system: a unit entering a teleport's zone gets a TeleportUnitRequest to
// the teleport's destination, and every departure reports "Teleport Use" with the model id.
class TeleportDepartureSystem final
    : public Ecs::Systems::SimpleLateUpdateSystem<TeleportComponent, TeleportEnterFrame> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Analytics::IAnalyticEventsSender>>;
    explicit TeleportDepartureSystem(std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender);

protected:
    void Process(Kestrel::Ecs::Entity entity, TeleportComponent& teleport, TeleportEnterFrame& enter,
                 float deltaTime) override;

private:
    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender;
};

}  // namespace Cobbleton::Stages
