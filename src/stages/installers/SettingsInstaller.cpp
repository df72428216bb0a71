#include "stages/installers/SettingsInstaller.h"

#include "app/settings/EulaURLs.h"
#include "core/assets/DataAssetFields.h"
#include "platform/di/Container.h"

namespace Cobbleton::Stages {

void SettingsInstaller::DeclareFields(Kestrel::Engine::FieldList<SettingsInstaller>& fields) {
    fields.Add("eulaURLs", &SettingsInstaller::eulaURLs);
}

// The settings service joins with the start-up that builds it.
void SettingsInstaller::InstallBindings(Kestrel::Di::Container& c) {
    if (eulaURLs) {
        c.BindInstance(eulaURLs);
    }
}

}  // namespace Cobbleton::Stages
