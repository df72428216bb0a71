/*
 * Enters the world library's component providers in the global registry, each under a text name.
 * The name is given apart from the C++ type, so renaming a class leaves its registered name as it
 * was.
 */
#include "world/Registration.h"

#include "platform/engine/scenes/ComponentRegistry.h"
#include "world/common/CommonProviders.h"
#include "world/common/TransformComponentProvider.h"
#include "world/uniqueid/UniqueIdProvider.h"

namespace Cobbleton::Ecs {

void RegisterComponents() {
    auto& registry = Kestrel::Engine::ComponentRegistry::Global();
    registry.Register<Common::TransformComponentProvider>("TransformComponentProvider");
    registry.Register<UniqueId::UniqueIdProvider>("UniqueIdProvider");
    registry.Register<Common::IsActiveProvider>("IsActiveProvider");
    registry.Register<Common::ShouldUpdateFlagProvider>("ShouldUpdateFlagProvider");
}

}  // namespace Cobbleton::Ecs
