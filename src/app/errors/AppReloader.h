#pragma once

#include <memory>

#include "core/lifecycle/IAppReloader.h"
#include "platform/di/Inject.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::App {

// The game's reload: disposes the ECS world, then reloads the boot scene through the framework's
// reloader.
class AppReloader final : public Kestrel::IAppReloader {
public:
    // Bound as the decorator of IAppReloader: the framework's reloader is the one it wraps.
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Ecs::ICobbleWorld>, std::shared_ptr<Kestrel::IAppReloader>>;
    AppReloader(std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld,
                std::shared_ptr<Kestrel::IAppReloader> reloader);
    void Reload() override;

private:
    std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld;
    std::shared_ptr<Kestrel::IAppReloader> reloader;
};

}  // namespace Cobbleton::App
