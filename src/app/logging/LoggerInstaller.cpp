/*
 * Binds the four log interfaces to a single Logger, so whoever uses them shares its buffer and
 * filters.
 */
#include "app/logging/LoggerInstaller.h"

#include "app/logging/Logger.h"
#include "platform/di/Container.h"

namespace Cobbleton::App {

void LoggerInstaller::InstallBindings(Kestrel::Di::Container& container) {
    container.BindInterfacesTo<Logger, ILogger, IBattleLogger, ILocationLogger, IComicsLogger>().AsSingle();
}

}  // namespace Cobbleton::App
