/*
 * Loads an asset by key, sharing one operation among overlapping requests through the handle
 * cache. SendAsync either joins the cached handle or starts a load and caches it, remembering the
 * handle in a field. ClearAsync compares that field with the cache to decide whether the entry is
 * still this attempt's to remove.
 */
#include "core/addressables/AssetLoadRequest.h"

#include "core/addressables/HandleWaits.h"
#include "platform/addressables/AwaitOperation.h"
#include "platform/base/IDisposable.h"

namespace Kestrel::AddressableAssets::Requests {

AssetLoadRequest::AssetLoadRequest(std::string guid, std::type_index type,
                                   std::shared_ptr<HandleMemoryCache> handleMemoryCache,
                                   std::shared_ptr<IDownloadReport> downloadReport, bool shouldReport,
                                   std::shared_ptr<Content::IContentSystem> contentSystem)
    : guid(std::move(guid)),
      type(type),
      handleMemoryCache(std::move(handleMemoryCache)),
      downloadReport(std::move(downloadReport)),
      shouldReport(shouldReport),
      contentSystem(std::move(contentSystem)) {}

Task<std::any> AssetLoadRequest::SendAsync(CancellationToken token) {
    if (handleMemoryCache->HasHandle(guid)) {
        const auto shared = handleMemoryCache->GetHandle(guid);
        handle = shared;
        // A reference of its own while it waits: when the load fails, the first clean-up releases
        // the cache's reference, and this wait must still see the load's failure.
        shared.Acquire();
        // Gives back the extra reference on success and on failure alike. The result is copied out
        // before the guard runs.
        ScopeGuard release([shared] { ReleaseIfValid(shared); });
        auto wait = Content::Await(shared, {});
        co_await wait;
        std::any result = shared.Result();
        co_return result;
    }
    const auto load = contentSystem->LoadAssetAsync(guid, type);
    handle = load;
    // Nothing may suspend between the cache lookup above and this line, or two overlapping
    // requests could both start a load.
    handleMemoryCache->CacheHandle(guid, load);
    if (shouldReport && downloadReport) {
        ReportDownload(guid, load, downloadReport, contentSystem, token).Forget();
    }
    auto wait = Content::Await(load, token);
    co_await wait;
    // After success the handle stays in the cache unreleased, so later requests for the key can
    // join it.
    std::any result = load.Result();
    co_return result;
}

Task<> AssetLoadRequest::ClearAsync(CancellationToken token) {
    // Only the handle this attempt used: a later load of the key may have cached a fresh one.
    if (!handleMemoryCache->HasHandle(guid) || !(handleMemoryCache->GetHandle(guid) == handle)) {
        co_return;
    }
    const auto cached = handleMemoryCache->GetHandle(guid);
    // The entry leaves the cache before its reference is released, so no new request can find a
    // handle that is on its way out.
    handleMemoryCache->RemoveHandle(guid);
    ReleaseIfValid(cached);
    auto wait = WaitWhileValid(cached, token);
    co_await wait;
}

// Runs unawaited beside the load, so its parameters are passed by value and it does not touch the
// request, which may be gone first.
Task<> AssetLoadRequest::ReportDownload(std::string guid, Content::AsyncOperationHandle<void> load,
                                        std::shared_ptr<IDownloadReport> downloadReport,
                                        std::shared_ptr<Content::IContentSystem> contentSystem,
                                        CancellationToken token) {
    const auto size = contentSystem->GetDownloadSizeAsync({guid});
    ScopeGuard release([size] { ReleaseIfValid(size); });
    auto query = Content::Await(size, token);
    const auto bytes = co_await query.SuppressCancellation();
    // A cancelled query gives no value and a size of 0 means nothing to fetch; neither is
    // reported. A size of 2048 is, provided the load was not released during the query.
    if (bytes && *bytes > 0 && load.IsValid()) {
        downloadReport->Report(load, token);
    }
}

}  // namespace Kestrel::AddressableAssets::Requests
