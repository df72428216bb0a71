/*
 * Registers the provider of the player's level view under the name that scene data gives as its
 * type.
 */
#include "units/leveling/LevelingRegistration.h"

#include "platform/engine/scenes/ComponentRegistry.h"
#include "units/leveling/PlayerLeveling.h"

namespace Cobbleton::Units {

void RegisterLevelingComponents() {
    Kestrel::Engine::ComponentRegistry::Global().Register<PlayerLevelingViewProvider>("PlayerLevelingViewProvider");
}

}  // namespace Cobbleton::Units
