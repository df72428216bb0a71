/*
 * Turns each enter event left on a teleport into a travel request on the unit that entered, then
 * reports the use.
 */
#include "stages/teleports/TeleportDepartureSystem.h"

#include "analytics/sender/IAnalyticEventsSender.h"

namespace Cobbleton::Stages {

TeleportDepartureSystem::TeleportDepartureSystem(
    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender)
    : analyticEventsSender(std::move(analyticEventsSender)) {}

void TeleportDepartureSystem::Process(Kestrel::Ecs::Entity entity, TeleportComponent& teleport,
                                      TeleportEnterFrame& enter, float) {
    // The event holds just an entity handle, and the unit may be gone by now; then neither request
    // nor report is made.
    if (!World()->IsAlive(enter.unit)) {
        return;
    }
    World()->GetStash<TeleportUnitRequest>().Set(
        enter.unit, TeleportUnitRequest{teleport.destination, teleport.comicsAwaiter, entity});
    analyticEventsSender->SendTeleportUse(teleport.id);
}

}  // namespace Cobbleton::Stages
