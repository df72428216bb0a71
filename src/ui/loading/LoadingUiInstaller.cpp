/*
 * Wires the loading screen into the program: InstallBindings sets up the container, and the two
 * Register functions make the scene components known to the engine by name and the settings class
 * known to the data asset registry.
 */
#include "ui/loading/LoadingUiInstaller.h"

#include "app/models/IModelsRepository.h"
#include "core/assets/DataAssetRegistry.h"
#include "platform/di/Container.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "ui/loading/LoadingScreenSettings.h"
#include "ui/loading/LoadingUI.h"
#include "ui/loading/LoadingUIController.h"

namespace Cobbleton::Ui {

void LoadingUiInstaller::InstallBindings(Kestrel::Di::Container& c) {
    c.Bind<LoadingUI>().FromComponentInHierarchy().AsSingle();
    // One controller stands behind all these interfaces, so a download reported through
    // IDownloadReport meets the same hold count and queue that the screen's other users work on.
    c.BindInterfacesAndSelfTo<LoadingUIController, ILoadingUIController, ILoadingProgress,
                              Kestrel::AddressableAssets::IDownloadReport, Kestrel::IDisposable>()
        .AsSingle();
}

void RegisterLoadingComponents() {
    Kestrel::Engine::RegisterComponent<LoadingUI>("LoadingUI");
    Kestrel::Engine::RegisterComponent<LoadingScreenProgressBar>("LoadingScreenProgressBar");
    Kestrel::Engine::RegisterComponent<LoadingScreenDownloadingBar>("LoadingScreenDownloadingBar");
    Kestrel::Engine::RegisterComponent<LoadingScreenHints>("LoadingScreenHints");
}

void RegisterLoadingDataAssets(Kestrel::DataAssetRegistry& registry) {
    registry.Register<LoadingScreenSettings>();
}

}  // namespace Cobbleton::Ui
