#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/addressables/AssetProviders.h"
#include "platform/addressables/AsyncOperation.h"
#include "platform/addressables/ISceneLoader.h"
#include "platform/addressables/ResourceLocation.h"

namespace Kestrel::Content {

// A catalog the content system uses.
struct ResourceLocator {
    std::string catalogId;
    std::size_t locationCount = 0;
    friend bool operator==(const ResourceLocator&, const ResourceLocator&) = default;
};

using FailedOperationHandler = std::function<void(AsyncOperationHandle<void>, std::exception_ptr)>;

// The addressable content system: content by key, from a catalog, in bundles that are local or
// fetched from a content server into a cache. Every operation returns a handle holding one reference
// (see AsyncOperationHandle); operations finish at the frame's Content slot. Failures are, most
// specific first: InvalidKeyException, RemoteProviderException, ProviderException, OperationException.
class IContentSystem {
public:
    virtual ~IContentSystem() = default;

    // Reads the catalog (an updated one from the cache when there is one). Other operations started
    // earlier wait for it.
    virtual AsyncOperationHandle<ResourceLocator> InitializeAsync(bool autoReleaseHandle = true) = 0;
    // The ids of the catalogs the content server has a newer version of.
    virtual AsyncOperationHandle<std::vector<std::string>> CheckForCatalogUpdates(
        bool autoReleaseHandle = true) = 0;
    // Fetches and uses the newer versions of those catalogs; optionally cleans the bundle cache after.
    virtual AsyncOperationHandle<std::vector<ResourceLocator>> UpdateCatalogs(
        std::vector<std::string> catalogIds, bool cleanBundleCache, bool autoReleaseHandle = true) = 0;
    // Removes cached bundles that the given catalogs (none given: all) no longer name.
    virtual AsyncOperationHandle<bool> CleanBundleCache(std::vector<std::string> catalogIds = {}) = 0;

    // The union of the locations of the keys (addresses or labels), in catalog order, each once;
    // `type` (a catalog type) narrows them. Unknown keys add nothing: this never fails for a key.
    virtual AsyncOperationHandle<std::vector<ResourceLocationPtr>> LoadResourceLocationsAsync(
        std::vector<std::string> keys, std::string type = {}) = 0;
    AsyncOperationHandle<std::vector<ResourceLocationPtr>> LoadResourceLocationsAsync(std::string key) {
        return LoadResourceLocationsAsync(std::vector<std::string>{std::move(key)});
    }
    // Bytes still to download for everything the keys need; a key without content fails the operation.
    virtual AsyncOperationHandle<std::int64_t> GetDownloadSizeAsync(std::vector<std::string> keys) = 0;
    // Fetches every bundle the locations need that is not in the cache yet; the handle's download
    // status tells the bytes.
    virtual AsyncOperationHandle<void> DownloadDependenciesAsync(std::vector<ResourceLocationPtr> locations,
                                                                 bool autoReleaseHandle = false) = 0;
    // Bytes still to download for one bundle location (0 for local or cached bundles and for assets).
    virtual std::int64_t ComputeDownloadSize(const ResourceLocation& location) const = 0;

    // Loads the first asset of `key` whose provider builds T (fetching its bundles first when needed).
    template <class T>
    AsyncOperationHandle<std::shared_ptr<T>> LoadAssetAsync(std::string key) {
        return LoadAssetAsync(std::move(key), std::type_index(typeid(T)))
            .template Convert<std::shared_ptr<T>>();
    }
    virtual AsyncOperationHandle<void> LoadAssetAsync(std::string key, std::type_index type) = 0;
    // Loads every asset of the locations, calling `callback` for each in location order as it is
    // built; the result is the list of them.
    virtual AsyncOperationHandle<std::vector<LoadedAsset>> LoadAssetsAsync(
        std::vector<ResourceLocationPtr> locations, std::function<void(const LoadedAsset&)> callback) = 0;

    virtual AsyncOperationHandle<SceneInstance> LoadSceneAsync(std::string key, LoadSceneMode mode,
                                                               bool activateOnLoad, int priority) = 0;
    // Unloads a scene loaded through LoadSceneAsync and releases that load's handle once done.
    virtual AsyncOperationHandle<SceneInstance> UnloadSceneAsync(const SceneInstance& scene,
                                                                 bool autoReleaseHandle = true) = 0;

    // Called for every operation that fails; none (an empty function) stops the reports.
    // The default writes the failure to the engine log.
    virtual void SetFailedOperationHandler(FailedOperationHandler handler) = 0;

    virtual AssetProviders& Providers() = 0;
};

}  // namespace Kestrel::Content
