#pragma once

#include <memory>
#include <string>
#include <utility>

#include "core/addressables/AddressableExceptions.h"
#include "core/addressables/AddressableSettings.h"
#include "core/addressables/AssetCheckRequest.h"
#include "core/addressables/HandleMemoryCache.h"
#include "core/addressables/IAddressableClient.h"
#include "core/addressables/IAssetDownloader.h"
#include "core/addressables/IDownloadReport.h"
#include "core/assets/IAssetLoader.h"
#include "platform/addressables/IContentSystem.h"
#include "platform/di/Inject.h"

namespace Kestrel::AddressableAssets {

// Loads assets by key: first asks the downloader whether the key still needs content and downloads
// it if so (shown on the download report), then loads through the client and the handle cache, so
// that every load of a key, overlapping ones included, shares one content operation. Loaded assets
// stay cached until the cache is disposed (an application reload).
class AddressableAssetLoader : public IAssetLoader {
public:
    using Dependencies =
        Di::Inject<std::shared_ptr<HandleMemoryCache>, std::shared_ptr<Settings::AddressableSettings>,
                   std::shared_ptr<Requests::AssetCheckRequest::Factory>,
                   std::shared_ptr<Client::IAddressableClient>, std::shared_ptr<IDownloadReport>,
                   std::shared_ptr<IAssetDownloader>, std::shared_ptr<Content::IContentSystem>>;

    AddressableAssetLoader(std::shared_ptr<HandleMemoryCache> memoryCache,
                           std::shared_ptr<Settings::AddressableSettings> settings,
                           std::shared_ptr<Requests::AssetCheckRequest::Factory> assetCheckRequestFactory,
                           std::shared_ptr<Client::IAddressableClient> addressableClient,
                           std::shared_ptr<IDownloadReport> downloadReport,
                           std::shared_ptr<IAssetDownloader> assetDownloader,
                           std::shared_ptr<Content::IContentSystem> contentSystem);

    // Whether the content system has at least one location for the key.
    virtual Task<bool> HasAsset(std::string guid);
    // (true, asset), or (false, none) when the key has no content; other failures pass on.
    template <class T>
    Task<std::pair<bool, std::shared_ptr<T>>> SafeLoadAsync(std::string guid, CancellationToken token = {});

protected:
    Task<std::any> LoadContentAsync(std::string guid, AssetType type, CancellationToken token) override;

private:
    static Task<std::any> ResolveObject(AddressableAssetLoader* self, std::string guid,
                                        std::type_index contentType, CancellationToken token);

    std::shared_ptr<HandleMemoryCache> memoryCache;
    std::shared_ptr<Settings::AddressableSettings> settings;
    std::shared_ptr<Requests::AssetCheckRequest::Factory> assetCheckRequestFactory;
    std::shared_ptr<Client::IAddressableClient> addressableClient;
    std::shared_ptr<IDownloadReport> downloadReport;
    std::shared_ptr<IAssetDownloader> assetDownloader;
    std::shared_ptr<Content::IContentSystem> contentSystem;
};

template <class T>
Task<std::pair<bool, std::shared_ptr<T>>> AddressableAssetLoader::SafeLoadAsync(std::string guid,
                                                                                CancellationToken token) {
    bool missing = false;
    std::shared_ptr<T> asset;
    try {
        auto load = LoadAsync<T>(std::move(guid), std::move(token));
        asset = co_await load;
    } catch (const Exceptions::InvalidGuidAddressableException&) {
        missing = true;
    }
    if (missing) {
        co_return std::pair<bool, std::shared_ptr<T>>(false, nullptr);
    }
    co_return std::pair<bool, std::shared_ptr<T>>(true, std::move(asset));
}

}  // namespace Kestrel::AddressableAssets
