#include "app/GameDataAssets.h"

#include "core/addressables/AddressableSettings.h"
#include "core/localization/LocalizationPreloadingSettings.h"

namespace Cobbleton::App {

void RegisterGameDataAssets(Kestrel::DataAssetRegistry& registry) {
    // Framework settings read at boot.
    registry.Register<Kestrel::AddressableAssets::Settings::AddressableSettings>();
    registry.Register<Kestrel::LocalizationPreloadingSettings>();
}

std::shared_ptr<Kestrel::DataAssetRegistry> GameDataAssets() {
    auto registry = std::make_shared<Kestrel::DataAssetRegistry>();
    RegisterGameDataAssets(*registry);
    return registry;
}

}  // namespace Cobbleton::App
