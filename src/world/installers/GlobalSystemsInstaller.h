#pragma once

#include "platform/di/Installer.h"

namespace Cobbleton::Ecs::Systems::Global {

// Binds IGlobalSystemsInitializer and the two global groups, each from a cached sub-container of
// its own. Installed by the boot scene's main installer.
class GlobalSystemsInstaller final : public Kestrel::Di::Installer {
public:
    void InstallBindings(Kestrel::Di::Container& container) override;

    // The pre-stage group holds no systems.
    static void InstallPreStageSystems(Kestrel::Di::Container& subContainer);
    // The post-stage group runs last among the game's groups; its cleanup systems start a
    // requested stage switch, dispose the entities marked for removal, clear the frame's collision
    // results and start a requested stage unload, in this order.
    static void InstallPostStageSystems(Kestrel::Di::Container& subContainer);
};

}  // namespace Cobbleton::Ecs::Systems::Global
