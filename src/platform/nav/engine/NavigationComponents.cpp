/*
 * Binds the type names used in scene and template files to the component classes of the navigation
 * layer.
 */
#include "platform/nav/engine/NavigationComponents.h"

#include "platform/engine/scenes/ComponentRegistry.h"
#include "platform/nav/engine/AvoidanceControllerComponent.h"
#include "platform/nav/engine/NavMeshCutComponent.h"
#include "platform/nav/engine/PathFinderComponent.h"
#include "platform/nav/engine/PathFollowerComponent.h"
#include "platform/nav/engine/PathSeekerComponent.h"

namespace Kestrel::Nav {

void RegisterNavigationComponents() {
    auto& registry = Engine::ComponentRegistry::Global();
    // The strings are what the files refer to, so a class can be renamed freely, but changing a
    // string breaks the files that use it.
    registry.Register<PathFinderComponent>("PathFinder");
    registry.Register<PathFollowerComponent>("PathFollower");
    registry.Register<PathSeekerComponent>("PathSeeker");
    registry.Register<AvoidanceControllerComponent>("AvoidanceController");
    registry.Register<NavMeshCutComponent>("NavMeshCut");
}

}  // namespace Kestrel::Nav
