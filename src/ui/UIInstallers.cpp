#include "ui/UIInstallers.h"

#include "core/IInputLocker.h"
#include "core/assets/AssetResourceLoader.h"
#include "core/assets/DataAssetFields.h"
#include "core/assets/DataAssetRegistry.h"
#include "core/assets/InstantiateObjectFactory.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "ui/IWindowManagerObserver.h"
#include "ui/IWindowsEventBus.h"
#include "ui/RaycastInterceptor.h"
#include "ui/WindowAdditionComponent.h"
#include "ui/WindowContainer.h"
#include "ui/WindowFactory.h"
#include "ui/WindowManager.h"
#include "ui/WindowPathCache.h"
#include "ui/WindowsEventBus.h"
#include "ui/WindowsSystemInstaller.h"
#include "ui/fade/IScreenFade.h"
#include "ui/fade/ScreenFadeSystem.h"
#include "ui/lockers/Lockers.h"
#include "world/SystemGroupIds.h"
#include "world/systems/WorldSystemGroup.h"

namespace Kestrel::Ui {

using Cobbleton::Ecs::SystemGroupIds;
using Cobbleton::Ecs::Systems::WorldSystemGroup;

void BaseUIInstaller::DeclareFields(Engine::FieldList<BaseUIInstaller>& fields) {
    fields.Add("windowPathCache", &BaseUIInstaller::windowPathCache);
}

void BaseUIInstaller::InstallBindings(Di::Container& c) {
    if (!windowPathCache) {
        throw InvalidOperationException(Name() + ": windowPathCache is not set");
    }
    c.Install<WindowsSystemInstaller>(std::shared_ptr<IWindowPathResolver>(windowPathCache));
    c.Bind<Cobbleton::Locker::HUDLocker>().AsSingle();
    c.Bind<Cobbleton::Locker::UILocker>().AsSingle();
    c.Bind<WorldSystemGroup>()
        .WithId(SystemGroupIds::Ui)
        .FromSubContainerResolve()
        .ByMethod(&BaseUIInstaller::InstallUiSystems)
        .AsCached();
    // The quest price views' pool joins here, with the quest price view.
}

void BaseUIInstaller::InstallUiSystems(Di::Container& s) {
    s.Bind<WorldSystemGroup>().AsSingle().WithArguments(SystemGroupIds::Ui);
    s.Bind<Ecs::ILateSystem>().To<Cobbleton::Ui::ScreenFadeSystem>().AsCached();
    // Then the quest price views, with their issue.
}

void UIStageInstaller::InstallBindings(Di::Container& c) {
    BaseUIInstaller::InstallBindings(c);
    // Then: the message display, the upgrade popups' pool and the balloon pools, with their views.
}

void HomeUIInstaller::InstallBindings(Di::Container& c) {
    BaseUIInstaller::InstallBindings(c);
    // Then: the home HUD canvases, the carriage views and scroll focus, with the home UI.
}

void UIRootInstaller::InstallBindings(Di::Container& c) {
    c.BindInterfacesAndSelfTo<WindowsEventBus, IWindowsEventBus, ILockable>().AsSingle();
    // Then: the counters formatter, the popup message, the transition popup, the dynamic item slot
    // factory and the transition popup settings, with their classes.
}

void BootWindowsInstaller::DeclareFields(Engine::FieldList<BootWindowsInstaller>& fields) {
    fields.Add("windowPaths", &BootWindowsInstaller::windowPaths);
}

void BootWindowsInstaller::InstallBindings(Di::Container& c) {
    // The boot's windows come from the pack's built-in resources, before the content system is up.
    c.Bind<IPrefabFactory>()
        .To<InstantiateObjectFactory>()
        .AsSingle()
        .WithArguments(std::shared_ptr<IAssetLoader>(std::make_shared<AssetResourceLoader>()))
        .IfNotBound();
    c.Install<WindowsSystemInstaller>(
        std::shared_ptr<IWindowPathResolver>(std::make_shared<WindowPathResourceCache>(windowPaths)));
}

void RegisterUiComponents() {
    Engine::RegisterComponent<WindowManager>("WindowManager");
    Engine::RegisterComponent<WindowContainer>("WindowContainer");
    Engine::RegisterComponent<WindowAdditionComponent>("WindowAdditionComponent");
    Engine::RegisterComponent<RaycastInterceptor>("RaycastInterceptor");
    Engine::RegisterComponent<UIRootInstaller>("UIRootInstaller");
    Engine::RegisterComponent<UIStageInstaller>("UIStageInstaller");
    Engine::RegisterComponent<HomeUIInstaller>("HomeUIInstaller");
    Engine::RegisterComponent<BootWindowsInstaller>("BootWindowsInstaller");
}

void RegisterUiDataAssets(DataAssetRegistry& registry) {
    registry.Register<WindowPathResourceCache>();
    registry.Register<WindowPathAddressableCache>();
}

}  // namespace Kestrel::Ui
