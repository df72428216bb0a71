#pragma once

#include "platform/di/Installer.h"

namespace Kestrel {
class DataAssetRegistry;
}

namespace Cobbleton::Ui {

// Binds the scene's LoadingUI (inactive objects included) and LoadingUIController under all its
// interfaces and itself, each as one instance.
class LoadingUiInstaller final : public Kestrel::Di::Installer {
public:
    void InstallBindings(Kestrel::Di::Container& container) override;
};

// Registers the loading screen's scene components and its settings class.
void RegisterLoadingComponents();
void RegisterLoadingDataAssets(Kestrel::DataAssetRegistry& registry);

}  // namespace Cobbleton::Ui
