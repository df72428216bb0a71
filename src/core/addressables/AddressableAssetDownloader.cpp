/*
 * Answers whether keys still need a download, and runs downloads, by sending one request object
 * per call through the addressable client. The single-key overloads wrap their key in a
 * one-element list and hand over to the list overloads, which do the work: create the request,
 * guard it, await the client and pass its bool on unchanged. Nothing is caught here, so a failure
 * of the client reaches whoever awaits the task.
 */
#include "core/addressables/AddressableAssetDownloader.h"

#include "platform/base/IDisposable.h"

namespace Kestrel::AddressableAssets {

AddressableAssetDownloader::AddressableAssetDownloader(
    std::shared_ptr<Client::IAddressableClient> addressableClient,
    std::shared_ptr<Requests::ShouldDownloadAssetRequest::Factory> shouldDownloadRequestFactory,
    std::shared_ptr<Requests::AssetDownloadRequest::Factory> assetDownloadRequestFactory)
    : addressableClient(std::move(addressableClient)),
      shouldDownloadRequestFactory(std::move(shouldDownloadRequestFactory)),
      assetDownloadRequestFactory(std::move(assetDownloadRequestFactory)) {}

Task<bool> AddressableAssetDownloader::IsRequiredDownloadAsync(std::string key, CancellationToken token) {
    return IsRequiredDownloadAsync(std::vector<std::string>{std::move(key)}, std::move(token));
}

Task<bool> AddressableAssetDownloader::IsRequiredDownloadAsync(std::vector<std::string> keys,
                                                               CancellationToken token) {
    const auto request = shouldDownloadRequestFactory->Create(std::move(keys));
    // Set up before the request is sent, so that the request is disposed on every way out of the
    // coroutine, an exception from the await included.
    DisposeGuard dispose(request);
    auto run = addressableClient->RequestAsync(request, std::move(token));
    const bool required = co_await run;
    co_return required;
}

Task<bool> AddressableAssetDownloader::DownloadAsync(std::string key,
                                                     std::shared_ptr<IDownloadReport> progress,
                                                     CancellationToken token) {
    return DownloadAsync(std::vector<std::string>{std::move(key)}, std::move(progress), std::move(token));
}

Task<bool> AddressableAssetDownloader::DownloadAsync(std::vector<std::string> keys,
                                                     std::shared_ptr<IDownloadReport> progress,
                                                     CancellationToken token) {
    const auto request = assetDownloadRequestFactory->Create(std::move(keys), std::move(progress));
    DisposeGuard dispose(request);
    auto run = addressableClient->RequestAsync(request, std::move(token));
    // The fields are read before this await only; after it the coroutine uses nothing but its own
    // locals.
    const bool downloaded = co_await run;
    co_return downloaded;
}

}  // namespace Kestrel::AddressableAssets
