/*
 * Declares the downloader that puts the key-based calls of IAssetDownloader on top of the
 * addressable client. It holds no state between calls beyond its three injected collaborators: the
 * client that runs requests, and one factory for each of the two kinds of request. Overlapping
 * calls therefore share no request.
 */
#pragma once

#include <memory>

#include "core/addressables/AssetDownloadRequest.h"
#include "core/addressables/IAddressableClient.h"
#include "core/addressables/IAssetDownloader.h"
#include "core/addressables/ShouldDownloadAssetRequest.h"
#include "platform/di/Inject.h"

namespace Kestrel::AddressableAssets {

// Each call runs one fresh request through the client and disposes it when the call ends.
class AddressableAssetDownloader final : public IAssetDownloader {
public:
    using Dependencies = Di::Inject<std::shared_ptr<Client::IAddressableClient>,
                                    std::shared_ptr<Requests::ShouldDownloadAssetRequest::Factory>,
                                    std::shared_ptr<Requests::AssetDownloadRequest::Factory>>;

    // Takes the types listed in Dependencies, in the same order; change the two together.
    AddressableAssetDownloader(
        std::shared_ptr<Client::IAddressableClient> addressableClient,
        std::shared_ptr<Requests::ShouldDownloadAssetRequest::Factory> shouldDownloadRequestFactory,
        std::shared_ptr<Requests::AssetDownloadRequest::Factory> assetDownloadRequestFactory);

    Task<bool> IsRequiredDownloadAsync(std::string key, CancellationToken token = {}) override;
    Task<bool> IsRequiredDownloadAsync(std::vector<std::string> keys, CancellationToken token = {}) override;
    // A null progress is handed to the request factory as it is. Default arguments follow the
    // static type, so calls made through IAssetDownloader use the defaults declared there, not
    // these.
    Task<bool> DownloadAsync(std::string key, std::shared_ptr<IDownloadReport> progress = nullptr,
                             CancellationToken token = {}) override;
    Task<bool> DownloadAsync(std::vector<std::string> keys,
                             std::shared_ptr<IDownloadReport> progress = nullptr,
                             CancellationToken token = {}) override;

private:
    std::shared_ptr<Client::IAddressableClient> addressableClient;
    std::shared_ptr<Requests::ShouldDownloadAssetRequest::Factory> shouldDownloadRequestFactory;
    std::shared_ptr<Requests::AssetDownloadRequest::Factory> assetDownloadRequestFactory;
};

}  // namespace Kestrel::AddressableAssets
