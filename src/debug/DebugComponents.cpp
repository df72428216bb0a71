/*
 * Fills the global component registry with the debug panel's scene classes, each under a string
 * equal to its class name.
 */
#include "debug/DebugComponents.h"

#include "debug/CheatCommandButton.h"
#include "debug/CheatCommandManager.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/scenes/ComponentRegistry.h"

namespace Cobbleton::Cheats {

void RegisterDebugComponents() {
    auto& registry = Kestrel::Engine::ComponentRegistry::Global();
    // This class registers through the injection helper, the others directly on the registry.
    Kestrel::Engine::RegisterComponent<CheatCommandManager>("CheatCommandManager");
    registry.Register<CheatCommandButton>("CheatCommandButton");
    registry.Register<DebugResetProgress>("DebugResetProgress");
    registry.Register<ServerStateSaveButton>("ServerStateSaveButton");
}

}  // namespace Cobbleton::Cheats
