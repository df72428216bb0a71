#pragma once

#include "platform/di/Installer.h"

namespace Cobbleton::Cheats {

// The boot context's console: the console itself, the command service and the commands that need
// only boot services and the current world. Binds nothing in a build without debug commands.
class DebugConsoleMainInstaller final : public Kestrel::Di::Installer {
public:
    void InstallBindings(Kestrel::Di::Container& c) override;
};

// An exploration stage's context: a command service with the tile commands, which need the
// stage's model. Binds nothing in a build without debug commands.
class DebugConsoleExplorationStageInstaller final : public Kestrel::Di::Installer {
public:
    void InstallBindings(Kestrel::Di::Container& c) override;
};

}  // namespace Cobbleton::Cheats
