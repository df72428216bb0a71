#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/addressables/IContentSystem.h"
#include "platform/engine/FrameLoop.h"
#include "platform/web/WebRequestService.h"

namespace Kestrel::Content {

struct ContentSettings {
    // The content pack: "catalog.json" and the folders of its local bundles.
    std::filesystem::path contentRoot;
    // The content server, which serves "catalog.json", "catalog.hash" (the MD5 of that catalog) and the
    // files of remote bundles under their folders. Empty: none, so remote bundles cannot be fetched.
    std::string remoteUrl;
    // The bundle cache, under the persistent data folder.
    std::filesystem::path cacheFolder;
    // Of each request to the content server, in seconds; 0: none (a stalled server then holds a
    // download for ever, so the default is finite).
    int requestTimeoutSeconds = DefaultRequestTimeoutSeconds;
    // The longest catalog (and catalog hash) the content server may send; a longer answer fails the
    // request as it arrives. Bundle files are held to the sizes the catalog lists.
    std::size_t maxCatalogBytes = DefaultMaxCatalogBytes;

    static constexpr int DefaultRequestTimeoutSeconds = 30;
    static constexpr std::size_t DefaultMaxCatalogBytes = 16u * 1024u * 1024u;
};

// The content system over a content folder and an optional content server. Files are read at the
// frame's Content slot; remote bundles are fetched file by file through the engine's web requests,
// each file checked against its size and MD5 before the bundle enters the cache.
class ContentSystem final : public IContentSystem {
public:
    // `web` may be null when there is no content server; `scenes` when no scene is loaded.
    ContentSystem(Engine::FrameLoop& loop, ContentSettings settings, Engine::WebRequestService* web,
                  std::shared_ptr<ISceneLoader> scenes);
    // Running operations stop; handles still held stay valid but never finish.
    ~ContentSystem() override;
    ContentSystem(const ContentSystem&) = delete;
    ContentSystem& operator=(const ContentSystem&) = delete;

    using IContentSystem::LoadAssetAsync;
    using IContentSystem::LoadResourceLocationsAsync;

    AsyncOperationHandle<ResourceLocator> InitializeAsync(bool autoReleaseHandle = true) override;
    AsyncOperationHandle<std::vector<std::string>> CheckForCatalogUpdates(
        bool autoReleaseHandle = true) override;
    AsyncOperationHandle<std::vector<ResourceLocator>> UpdateCatalogs(std::vector<std::string> catalogIds,
                                                                      bool cleanBundleCache,
                                                                      bool autoReleaseHandle = true) override;
    AsyncOperationHandle<bool> CleanBundleCache(std::vector<std::string> catalogIds = {}) override;
    AsyncOperationHandle<std::vector<ResourceLocationPtr>> LoadResourceLocationsAsync(
        std::vector<std::string> keys, std::string type = {}) override;
    AsyncOperationHandle<std::int64_t> GetDownloadSizeAsync(std::vector<std::string> keys) override;
    AsyncOperationHandle<void> DownloadDependenciesAsync(std::vector<ResourceLocationPtr> locations,
                                                         bool autoReleaseHandle = false) override;
    std::int64_t ComputeDownloadSize(const ResourceLocation& location) const override;
    AsyncOperationHandle<void> LoadAssetAsync(std::string key, std::type_index type) override;
    AsyncOperationHandle<std::vector<LoadedAsset>> LoadAssetsAsync(
        std::vector<ResourceLocationPtr> locations,
        std::function<void(const LoadedAsset&)> callback) override;
    AsyncOperationHandle<SceneInstance> LoadSceneAsync(std::string key, LoadSceneMode mode,
                                                       bool activateOnLoad, int priority) override;
    AsyncOperationHandle<SceneInstance> UnloadSceneAsync(const SceneInstance& scene,
                                                         bool autoReleaseHandle = true) override;
    void SetFailedOperationHandler(FailedOperationHandler handler) override;
    AssetProviders& Providers() override;

    bool IsInitialized() const;
    std::size_t RunningOperationCount() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

}  // namespace Kestrel::Content
