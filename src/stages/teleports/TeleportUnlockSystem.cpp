/*
 * Switches a teleport's entry zone back on when its unlock event appears, undoing what the spawn
 * system switched off.
 */
#include "stages/teleports/TeleportUnlockSystem.h"

namespace Cobbleton::Stages {

void TeleportUnlockSystem::Process(Kestrel::Ecs::Entity, TeleportComponent& teleport,
                                   Ecs::Actions::ObjectUnlockedFrame&, float) {
    if (auto* zone = teleport.entryZone.Get()) {
        zone->SetActive(true);
    }
}

}  // namespace Cobbleton::Stages
