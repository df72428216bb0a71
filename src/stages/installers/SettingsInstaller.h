#pragma once

#include <memory>
#include "platform/engine/injection/InstallerBehaviour.h"

#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::App {
class EulaURLs;
}

namespace Cobbleton::Stages {

// The main scene's settings service (created at once in a sub-container with a kernel of its own)
// and the links of the user agreement.
class SettingsInstaller final : public Kestrel::Engine::InstallerBehaviour {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<SettingsInstaller>& fields);
    void InstallBindings(Kestrel::Di::Container& c) override;

    std::shared_ptr<App::EulaURLs> eulaURLs;
};

}  // namespace Cobbleton::Stages
