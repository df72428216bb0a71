#pragma once

#include <memory>

#include "core/addressables/AddressableSettings.h"
#include "platform/di/Installer.h"

namespace Kestrel::AddressableAssets {

// The addressable layer: its settings, the failure interpreter, the engine's localization settings,
// the request factories, the statistics sink, and a sub-container holding the client, the
// initializer and the downloader, which the container exposes. The content system itself (Content::IContentSystem) is bound by the
// boot, and the statistics sink writes to the client logger (Kestrel::IClientLogger).
class AddressableInstaller final : public Di::Installer {
public:
    class SubContainerInstaller final : public Di::Installer {
    public:
        void InstallBindings(Di::Container& container) override;
    };

    explicit AddressableInstaller(std::shared_ptr<Settings::AddressableSettings> settings);
    void InstallBindings(Di::Container& container) override;

private:
    void BindRequestFactories(Di::Container& container);

    std::shared_ptr<Settings::AddressableSettings> settings;
};

}  // namespace Kestrel::AddressableAssets
