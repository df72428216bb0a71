#pragma once

#include <memory>
#include <vector>

#include "app/ShaderPreloadingSettings.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "platform/di/Installer.h"

namespace Kestrel {
class IAssetLoader;
}

namespace Cobbleton::App {

class IShaderPreloader {
public:
    virtual ~IShaderPreloader() = default;
    // Loads every collection at once, then warms them up in list order within one frame. A failed
    // load fails the whole operation.
    virtual Kestrel::Task<> PreloadShaderVariantCollectionAsync(Kestrel::CancellationToken token) = 0;
};

class ShaderPreloader final : public IShaderPreloader {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<ShaderPreloadingSettings>, std::shared_ptr<Kestrel::IAssetLoader>>;
    ShaderPreloader(std::shared_ptr<ShaderPreloadingSettings> settings, std::shared_ptr<Kestrel::IAssetLoader> assetLoader);

    Kestrel::Task<> PreloadShaderVariantCollectionAsync(Kestrel::CancellationToken token) override;

private:
    std::shared_ptr<ShaderPreloadingSettings> settings;
    std::shared_ptr<Kestrel::IAssetLoader> assetLoader;
};

// Binds IShaderPreloader to ShaderPreloader with the given settings.
class ShaderPreloadInstaller final : public Kestrel::Di::Installer {
public:
    explicit ShaderPreloadInstaller(std::shared_ptr<ShaderPreloadingSettings> settings);
    void InstallBindings(Kestrel::Di::Container& c) override;

private:
    std::shared_ptr<ShaderPreloadingSettings> settings;
};

}  // namespace Cobbleton::App
