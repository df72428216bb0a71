/*
 * Binds the window system's services in a dependency container, around a path resolver supplied
 * from outside.
 */
#include "ui/WindowsSystemInstaller.h"

#include "camera/IUiCamera.h"
#include "core/IInputLocker.h"
#include "core/assets/IPrefabFactory.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "ui/IWindowPathResolver.h"
#include "ui/IWindowsRoot.h"
#include "ui/UIFilter.h"
#include "ui/UIInputLocker.h"
#include "ui/WindowFactory.h"
#include "ui/WindowManager.h"

namespace Kestrel::Ui {

WindowsSystemInstaller::WindowsSystemInstaller(std::shared_ptr<IWindowPathResolver> resolver)
    : windowPathResolver(std::move(resolver)) {
    // Tests the member, since the parameter has been moved from and is null by now. A null
    // resolver thus fails here and not at the first lookup.
    if (!windowPathResolver) {
        throw ArgumentNullException("windowPathResolver");
    }
}

void WindowsSystemInstaller::InstallBindings(Di::Container& c) {
    c.Bind<IUIFilter>()
        .To<UIFilter>()
        .FromNewComponentOnNewGameObject()
        .WithGameObjectName("UI Filter")
        .AsSingle();
    c.Bind<IInputLocker>().To<UIInputLocker>().AsSingle();
    c.Bind<WindowManager>().FromComponentInHierarchy().AsSingle();
    c.Bind<WindowFactory>().AsTransient();
    // Resolves the WindowManager binding above, so both types lead to the same manager from the
    // hierarchy.
    c.Bind<IWindowsRoot>().To<WindowManager>().FromResolve().AsSingle();
    c.Bind<IWindowPathResolver>().FromInstance(windowPathResolver).AsSingle();
}

}  // namespace Kestrel::Ui
