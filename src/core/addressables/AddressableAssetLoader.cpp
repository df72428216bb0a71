#include "core/addressables/AddressableAssetLoader.h"

#include "core/addressables/AssetLoadRequest.h"

namespace Kestrel::AddressableAssets {

AddressableAssetLoader::AddressableAssetLoader(
    std::shared_ptr<HandleMemoryCache> memoryCache, std::shared_ptr<Settings::AddressableSettings> settings,
    std::shared_ptr<Requests::AssetCheckRequest::Factory> assetCheckRequestFactory,
    std::shared_ptr<Client::IAddressableClient> addressableClient,
    std::shared_ptr<IDownloadReport> downloadReport, std::shared_ptr<IAssetDownloader> assetDownloader,
    std::shared_ptr<Content::IContentSystem> contentSystem)
    : memoryCache(std::move(memoryCache)),
      settings(std::move(settings)),
      assetCheckRequestFactory(std::move(assetCheckRequestFactory)),
      addressableClient(std::move(addressableClient)),
      downloadReport(std::move(downloadReport)),
      assetDownloader(std::move(assetDownloader)),
      contentSystem(std::move(contentSystem)) {}

Task<bool> AddressableAssetLoader::HasAsset(std::string guid) {
    const auto request = assetCheckRequestFactory->Create(std::move(guid));
    auto check = addressableClient->RequestAsync(request);
    const bool found = co_await check;
    co_return found;
}

Task<std::any> AddressableAssetLoader::LoadContentAsync(std::string guid, AssetType type,
                                                        CancellationToken token) {
    if (guid.empty()) {
        return Task<std::any>::FromResult(std::any{});
    }
    return ResolveObject(this, std::move(guid), type.contentType, std::move(token));
}

Task<std::any> AddressableAssetLoader::ResolveObject(AddressableAssetLoader* self, std::string guid,
                                                     std::type_index contentType, CancellationToken token) {
    // What the load uses is kept here, so that the frame never reaches back into the loader.
    const auto downloader = self->assetDownloader;
    const auto client = self->addressableClient;
    auto request = std::make_shared<Requests::AssetLoadRequest>(
        guid, contentType, self->memoryCache, self->downloadReport, false, self->contentSystem);
    const auto report = self->downloadReport;
    // Answers the content system has at once (a cached handle, a known size) never look at the token.
    token.ThrowIfCancellationRequested();
    auto check = downloader->IsRequiredDownloadAsync(guid, token);
    const bool required = co_await check;
    if (required) {
        // Whether it succeeded is not looked at: the load goes on either way.
        auto download = downloader->DownloadAsync(guid, report, token);
        co_await download;
    }
    auto load = client->RequestAsync(std::move(request), token);
    std::any asset = co_await load;
    co_return asset;
}

}  // namespace Kestrel::AddressableAssets
