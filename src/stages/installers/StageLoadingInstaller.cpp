/*
 * Installs the loading screen's bindings in a sub-container and exposes its controller to the
 * scene's container.
 */
#include "stages/installers/StageLoadingInstaller.h"

#include "platform/di/Container.h"
#include "ui/loading/LoadingUIController.h"
#include "ui/loading/LoadingUiInstaller.h"

namespace Cobbleton::Stages {

void StageLoadingInstaller::InstallBindings(Kestrel::Di::Container& c) {
    // The sub-container's kernel disposes the controller with the scene.
    const auto sub = c.CreateSubContainerWithKernel();
    sub->Install<Ui::LoadingUiInstaller>();
    // The class and its three interfaces are bound together, so progress and download reports go
    // to the controller itself.
    c.BindInterfacesAndSelfTo<Ui::LoadingUIController, Ui::ILoadingUIController, Ui::ILoadingProgress,
                              Kestrel::AddressableAssets::IDownloadReport>()
        .FromSubContainerResolve(sub)
        .AsSingle();
}

}  // namespace Cobbleton::Stages
