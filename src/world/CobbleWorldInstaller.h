#pragma once

#include <memory>

#include "platform/di/Installer.h"

namespace Kestrel::Ecs {
class World;
}

namespace Cobbleton::Ecs {

// Binds the game's one ECS world and CobbleWorld (its interfaces and itself), single. The world is
// the framework's default world when there is one, else a new world from CreateWorld. The
// gameplay installer of the boot scene installs it in a sub-container and exposes only
// ICobbleWorld.
class CobbleWorldInstaller final : public Kestrel::Di::Installer {
public:
    void InstallBindings(Kestrel::Di::Container& container) override;

    // A new world named "New Awesome World", driven by the engine's frame loop (the loop current
    // on this thread). The one-frame plugin is added first, so the world gets it.
    static std::shared_ptr<Kestrel::Ecs::World> CreateWorld();
};

}  // namespace Cobbleton::Ecs
