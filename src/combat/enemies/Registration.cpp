/*
 * Puts the two enemy scene providers into the engine's global component registry, each under the
 * string name given beside its class.
 */
#include "combat/enemies/Registration.h"

#include "combat/enemies/EnemyComponents.h"
#include "platform/engine/scenes/ComponentRegistry.h"

namespace Cobbleton::Combat {

void RegisterEnemyComponents() {
    auto& registry = Kestrel::Engine::ComponentRegistry::Global();
    registry.Register<EnemyUnitProvider>("EnemyUnitProvider");
    registry.Register<EnemySpawnPointProvider>("EnemySpawnPointProvider");
}

}  // namespace Cobbleton::Combat
