#pragma once

namespace Kestrel {

// Registers "ClientLoggerInstaller" (the client logger over the engine's current handler) for
// scene files. Once at start-up, before any scene loads.
void RegisterLoggingComponents();

}  // namespace Kestrel
