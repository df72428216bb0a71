/*
 * Loads the configured shader-variant collections in parallel, checks that each has content and
 * then warms them up. The installer hands its settings to the preloader as a binding argument. An
 * empty list passes straight through without loading or warming anything.
 */
#include "app/startup/ShaderPreloader.h"

#include "core/assets/IAssetLoader.h"
#include "platform/async/WhenAll.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/engine/rendering/ShaderVariantCollection.h"

namespace Cobbleton::App {

using namespace Kestrel;
using Engine::ShaderVariantCollection;

ShaderPreloader::ShaderPreloader(std::shared_ptr<ShaderPreloadingSettings> settings,
                                 std::shared_ptr<IAssetLoader> assetLoader)
    : settings(std::move(settings)), assetLoader(std::move(assetLoader)) {}

Task<> ShaderPreloader::PreloadShaderVariantCollectionAsync(CancellationToken token) {
    std::vector<Task<std::shared_ptr<ShaderVariantCollection>>> loads;
    loads.reserve(settings->collections.size());
    for (const auto& reference : settings->collections) {
        loads.push_back(assetLoader->LoadAsync<ShaderVariantCollection>(reference.RuntimeKey(), token));
    }
    // Results are read by index below, so they must keep the order of settings->collections for
    // the error message to name the right key.
    auto all = WhenAll(std::move(loads));
    const auto collections = co_await all;
    // All results are checked before the first warm-up, so one empty collection fails the
    // operation with none of them warmed.
    for (std::size_t i = 0; i < collections.size(); ++i) {
        if (!collections[i]) {
            throw InvalidOperationException("The shader-variant collection \"" +
                                            settings->collections[i].RuntimeKey() + "\" has no content");
        }
    }
    for (const auto& collection : collections) {
        collection->WarmUp();
    }
}

ShaderPreloadInstaller::ShaderPreloadInstaller(std::shared_ptr<ShaderPreloadingSettings> settings)
    : settings(std::move(settings)) {}

void ShaderPreloadInstaller::InstallBindings(Di::Container& c) {
    c.Bind<IShaderPreloader>().To<ShaderPreloader>().AsSingle().WithArguments(settings);
}

}  // namespace Cobbleton::App
