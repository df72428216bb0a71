/*
 * Ties the type names used in scene files to the classes they stand for, so the strings must match
 * the scenes letter for letter.
 */
#include "core/lifecycle/LifecycleComponents.h"

#include "core/lifecycle/AppLifecycleDispatcher.h"
#include "core/lifecycle/ProjectCommonInstaller.h"
#include "platform/engine/injection/InstallerBehaviour.h"
#include "platform/engine/injection/RegisterComponent.h"

namespace Kestrel {

void RegisterLifecycleComponents() {
    Engine::RegisterComponent<AppLifecycleDispatcher>("AppLifecycleDispatcher");
    Engine::RegisterInstaller<ProjectCommonInstaller>("ProjectCommonInstaller");
}

}  // namespace Kestrel
