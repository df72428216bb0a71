/*
 * Binds the application-wide services as singles, so that all users of the container share one
 * pause state and one reload lock. FocusService is bound under its interfaces, among them the ones
 * that start and end its subscription.
 */
#include "core/lifecycle/ProjectCommonInstaller.h"

#include "core/DoorKeeper.h"
#include "core/lifecycle/AppLifecycleDispatcher.h"
#include "core/lifecycle/AppReloader.h"
#include "core/lifecycle/AppReloadingLocker.h"
#include "core/lifecycle/FocusService.h"
#include "platform/di/Container.h"

namespace Kestrel {

void ProjectCommonInstaller::InstallBindings(Di::Container& c) {
    c.Bind<AppLifecycleDispatcher>().FromNewComponentOnNewGameObject().AsSingle();
    c.Bind<DoorKeeper>().AsSingle();
    c.BindInterfacesTo<FocusService>().AsSingle();
    c.Bind<IAppReloader>().To<AppReloader>().AsSingle();
    c.Bind<IAppReloadingLocker>().To<AppReloadingLocker>().AsSingle();
}

}  // namespace Kestrel
