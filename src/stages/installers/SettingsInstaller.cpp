/*
 * Binds the settings service through a sub-container and adds the agreement links when the scene
 * supplies them.
 */
#include "stages/installers/SettingsInstaller.h"

#include "app/settings/EulaURLs.h"
#include "app/startup/settings/SettingsService.h"
#include "audio/IAudioSettings.h"
#include "camera/IGraphicsFidelity.h"
#include "core/assets/DataAssetFields.h"
#include "core/storage/IDataStorage.h"
#include "platform/di/Container.h"

namespace Cobbleton::Stages {

void SettingsInstaller::DeclareFields(Kestrel::Engine::FieldList<SettingsInstaller>& fields) {
    fields.Add("eulaURLs", &SettingsInstaller::eulaURLs);
}

void SettingsInstaller::InstallBindings(Kestrel::Di::Container& c) {
    const auto sub = c.CreateSubContainerWithKernel();
    sub->BindInterfacesTo<App::SettingsService, App::ISettingsService>().AsSingle().NonLazy();
    // The outer container creates no service of its own here; it hands on the one that lives in
    // the sub-container.
    c.Bind<App::ISettingsService>().FromSubContainerResolve(sub).AsSingle();
    // The field may stay unset, in which case no binding for the links is made.
    if (eulaURLs) {
        c.BindInstance(eulaURLs);
    }
}

}  // namespace Cobbleton::Stages
