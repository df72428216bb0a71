/*
 * Loads the version code resource while bindings are installed, parses it at once and binds the
 * resulting object as the one provider. A missing resource or unreadable text therefore stops the
 * install rather than the first use.
 */
#include "app/helpers/VersionCodeInstaller.h"

#include <memory>
#include <string>

#include "app/helpers/VersionCodeProvider.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/engine/scenes/Resources.h"

namespace Cobbleton::Helpers {

void VersionCodeInstaller::InstallBindings(Kestrel::Di::Container& container) {
    const auto resource = Kestrel::Engine::Resources::Load(ResourceName);
    if (!resource) {
        throw Kestrel::InvalidOperationException(std::string("The resource \"") + ResourceName +
                                                 "\" is missing from the content pack");
    }
    // Parsed before the bind, so a parse failure leaves no binding behind.
    auto provider = std::make_shared<VersionCodeProvider>(VersionCodeProvider::FromJson(resource->Text()));
    container.Bind<IVersionCodeProvider>().FromInstance(provider).AsSingle();
}

}  // namespace Cobbleton::Helpers
