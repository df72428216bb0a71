/*
 * Reloads the game by disposing the world before the wrapped reloader runs; both are checked once,
 * in the constructor.
 */
#include "app/errors/AppReloader.h"

#include "platform/base/Exceptions.h"

namespace Cobbleton::App {

AppReloader::AppReloader(std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld,
                         std::shared_ptr<Kestrel::IAppReloader> reloader)
    : cobbleWorld(std::move(cobbleWorld)), reloader(std::move(reloader)) {
    // The plain names here mean the parameters, already moved from and empty, so the fields need
    // this->.
    if (!this->cobbleWorld || !this->reloader) {
        throw Kestrel::ArgumentNullException("AppReloader: a world and the framework's reloader are needed");
    }
}

void AppReloader::Reload() {
    cobbleWorld->Dispose();
    reloader->Reload();
}

}  // namespace Cobbleton::App
