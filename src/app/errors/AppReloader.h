#pragma once

#include <memory>

#include "core/lifecycle/IAppReloader.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::App {

// The game's reload: disposes the ECS world, then reloads the boot scene through the framework's
// reloader.
class AppReloader final : public Kestrel::IAppReloader {
public:
    AppReloader(std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld,
                std::shared_ptr<Kestrel::IAppReloader> reloader);
    void Reload() override;

private:
    std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld;
    std::shared_ptr<Kestrel::IAppReloader> reloader;
};

}  // namespace Cobbleton::App
