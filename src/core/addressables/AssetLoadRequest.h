#pragma once

#include <any>
#include <memory>
#include <string>
#include <typeindex>

#include "core/addressables/HandleMemoryCache.h"
#include "core/addressables/IAddressableRequest.h"
#include "core/addressables/IDownloadReport.h"
#include "platform/addressables/IContentSystem.h"

namespace Kestrel::AddressableAssets::Requests {

// Loads the asset of a key as the content type `type` through the handle cache: a key that has a
// cached handle waits for it, any other starts the load and caches its handle at once, so that a
// load of the same key that overlaps shares it. The result is the handle's result (the asset as
// std::shared_ptr of the type its provider built). Clearing removes and releases the handle this
// attempt used, so a failed load leaves nothing behind and the next attempt starts afresh.
class AssetLoadRequest final : public IAddressableRequest<std::any> {
public:
    AssetLoadRequest(std::string guid, std::type_index type,
                     std::shared_ptr<HandleMemoryCache> handleMemoryCache,
                     std::shared_ptr<IDownloadReport> downloadReport, bool shouldReport,
                     std::shared_ptr<Content::IContentSystem> contentSystem);

    Task<std::any> SendAsync(CancellationToken token = {}) override;
    Task<> ClearAsync(CancellationToken token = {}) override;

private:
    // Shows a fresh load on the download report when it has bytes to fetch.
    static Task<> ReportDownload(std::string guid, Content::AsyncOperationHandle<void> load,
                                 std::shared_ptr<IDownloadReport> downloadReport,
                                 std::shared_ptr<Content::IContentSystem> contentSystem,
                                 CancellationToken token);

    std::string guid;
    std::type_index type;
    std::shared_ptr<HandleMemoryCache> handleMemoryCache;
    std::shared_ptr<IDownloadReport> downloadReport;
    bool shouldReport = false;
    std::shared_ptr<Content::IContentSystem> contentSystem;
    // The handle the last attempt started or joined.
    Content::AsyncOperationHandle<void> handle;
};

}  // namespace Kestrel::AddressableAssets::Requests
