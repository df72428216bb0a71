/*
 * Wires the addressable layer into a container. Settings, helpers and request factories are bound
 * in the outer container, while the client, initializer and downloader are built in a
 * sub-container and exposed outside through their interfaces.
 */
#include "core/addressables/AddressableInstaller.h"

#include "core/addressables/AddressableAssetDownloader.h"
#include "core/addressables/AddressableClient.h"
#include "core/addressables/AddressableInitializer.h"
#include "core/addressables/AddressableLogger.h"
#include "core/addressables/AssetCheckRequest.h"
#include "platform/di/Container.h"
#include "platform/engine/localization/LocalizationSettings.h"

namespace Kestrel::AddressableAssets {

AddressableInstaller::AddressableInstaller(std::shared_ptr<Settings::AddressableSettings> settings)
    : settings(std::move(settings)) {}

void AddressableInstaller::InstallBindings(Di::Container& c) {
    c.Bind<Settings::AddressableSettings>().FromInstance(settings).AsSingle();
    c.Bind<Client::AddressableExceptionInterpreter>().AsSingle();
    // The running engine's own localization, reached when first asked for; the container never owns it.
    c.Bind<Engine::LocalizationSettings>()
        .FromMethod([] {
            // This aliasing constructor pairs an empty owner with a real address: the pointer is
            // non-null, but its use count is 0 and nothing is deleted when it goes. A weak_ptr
            // made from it would be expired at once.
            return std::shared_ptr<Engine::LocalizationSettings>(std::shared_ptr<void>(),
                                                                 &Engine::LocalizationSettings::Instance());
        })
        .AsSingle();
    BindRequestFactories(c);
    // The download statistics need a sink; none would leave every download unresolvable.
    c.Bind<Logging::IAddressableLogger>().To<Logging::AddressableLogger>().AsSingle();
    // One sub-container serves the three bindings below, so the initializer resolves the same
    // single client that outside callers get.
    const auto sub = c.CreateSubContainer();
    sub->Install<SubContainerInstaller>();
    c.Bind<Client::IAddressableClient>().FromSubContainerResolve(sub).AsSingle();
    c.Bind<IAddressableInitializer>().FromSubContainerResolve(sub).AsSingle();
    c.Bind<IAssetDownloader>().FromSubContainerResolve(sub).AsSingle();
}

// The initializer in the sub-container takes two of these factories, although they are bound out
// here.
void AddressableInstaller::BindRequestFactories(Di::Container& c) {
    c.BindFactory<Requests::UpdateCatalogsRequest::Factory>().AsSingle();
    c.BindFactory<Requests::AddressableInitializeRequest::Factory>().AsSingle();
    c.BindFactory<Requests::AssetCheckRequest::Factory>().AsSingle();
    c.BindFactory<Requests::AssetDownloadRequest::Factory>().AsSingle();
    c.BindFactory<Requests::ShouldDownloadAssetRequest::Factory>().AsSingle();
}

// Each interface forwarded by the outer container needs its concrete class here.
void AddressableInstaller::SubContainerInstaller::InstallBindings(Di::Container& c) {
    c.Bind<Client::IAddressableClient>().To<Client::AddressableClient>().AsSingle();
    c.Bind<IAddressableInitializer>().To<AddressableInitializer>().AsSingle();
    c.Bind<IAssetDownloader>().To<AddressableAssetDownloader>().AsSingle();
}

}  // namespace Kestrel::AddressableAssets
