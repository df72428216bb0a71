/*
 * Ties a fixed name to the installer variant that has no handler type of its own.
 */
#include "analytics/logging/LoggingComponents.h"

#include "analytics/logging/ClientLoggerInstaller.h"
#include "platform/engine/injection/InstallerBehaviour.h"

namespace Kestrel {

void RegisterLoggingComponents() {
    Engine::RegisterInstaller<ClientLoggerInstaller<>>("ClientLoggerInstaller");
}

}  // namespace Kestrel
