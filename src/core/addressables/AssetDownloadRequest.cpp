/*
 * Downloads the dependencies of a set of keys in two stages: a query turns the keys into
 * locations, then one download operation fetches what they depend on. While that runs, SendAsync
 * waits for it and an unawaited reporter updates the shared statistic. Both handles are kept in
 * fields so that ClearAsync or Dispose can release them, and releasing the download handle also
 * ends the reporter. ClearAsync belongs between a failed attempt and the next SendAsync.
 */
#include "core/addressables/AssetDownloadRequest.h"

#include <algorithm>

#include "core/addressables/HandleWaits.h"
#include "platform/addressables/AwaitOperation.h"
#include "platform/async/FrameWaits.h"
#include "platform/async/WhenAll.h"
#include "platform/engine/FrameLoop.h"

namespace Kestrel::AddressableAssets::Requests {
namespace {

constexpr std::string_view StartMessage = "Start download content";
constexpr std::string_view ProgressMessage = "Progress download content";
constexpr std::string_view FinishMessage = "Finish download content";
constexpr std::string_view FailMessage = "Fail download content";

// Keeps the first appearance of each key in order: Map, Hero, Map becomes Map, Hero. The search is
// linear, which suits short lists.
std::vector<std::string> Distinct(const std::vector<std::string>& keys) {
    std::vector<std::string> set;
    for (const auto& key : keys) {
        if (std::find(set.begin(), set.end(), key) == set.end()) {
            set.push_back(key);
        }
    }
    return set;
}

}  // namespace

// The set is built from this->keys because the parameter of the same name has already been moved
// from. This relies on keys being declared before aggregatedKeys in the class.
AssetDownloadRequest::AssetDownloadRequest(std::vector<std::string> keys,
                                           std::shared_ptr<IDownloadReport> progress,
                                           std::shared_ptr<Settings::AddressableSettings> settings,
                                           std::shared_ptr<Logging::IAddressableLogger> logger,
                                           std::shared_ptr<Content::IContentSystem> contentSystem)
    : keys(std::move(keys)),
      settings(std::move(settings)),
      logger(std::move(logger)),
      progress(std::move(progress)),
      contentSystem(std::move(contentSystem)),
      aggregatedKeys(Distinct(this->keys)) {}

// Dispose may already have run; its validity checks let it run again here.
AssetDownloadRequest::~AssetDownloadRequest() {
    Dispose();
}

Task<bool> AssetDownloadRequest::SendAsync(CancellationToken token) {
    cts.CancelAndReload(token);
    // This token covers the location query; the download waits below take the caller's token.
    const CancellationToken innerToken = cts.Token();
    resourceHandle = contentSystem->LoadResourceLocationsAsync(keys);
    auto locate = Content::Await(resourceHandle, innerToken);
    std::vector<Content::ResourceLocationPtr> locations = co_await locate;
    // Raised before the statistic is created, so the first attempt to get this far is recorded as
    // 1.
    ++retry;
    // Read once, so that the closing block matches the opening one even if the setting changes
    // during the wait; otherwise it could use a statistic that was never created.
    const bool collectStatistic = settings->collectStatistic;
    if (collectStatistic) {
        downloadStatistic = CreateDownloadStatistic(locations);
        logger->LogDownloadStatistic(StartMessage, *downloadStatistic);
        downloadStatistic->Start();
    }
    // The locations are moved away here, so the statistic has to be built from them earlier.
    const Content::AsyncOperationHandle<void> download =
        contentSystem->DownloadDependenciesAsync(std::move(locations), false);
    downloadingHandle = download;
    if (!download.IsDone()) {
        ReportDownloadStatistic(downloadStatistic, download, token, settings, logger).Forget();
        auto wait = WaitForDownloadingComplete(download, token);
        co_await wait;
    }
    // Validity comes first because the handle may have been released while this coroutine was
    // suspended.
    const bool result = download.IsValid() && download.IsDone() &&
                        download.Status() == Content::AsyncOperationStatus::Succeeded;
    if (collectStatistic) {
        // The reporter samples once a frame and may miss the end, so the final figures are read
        // here.
        if (download.IsValid()) {
            downloadStatistic->SetDownloadedBytes(download.GetDownloadStatus().downloadedBytes);
            downloadStatistic->SetOperationPercentComplete(download.PercentComplete());
        }
        downloadStatistic->Stop();
        logger->LogDownloadStatistic(FinishMessage, *downloadStatistic);
    }
    co_return result;
}

// A token that is already cancelled returns quietly instead of throwing; SendAsync then answers
// false for the unfinished download.
Task<> AssetDownloadRequest::WaitForDownloadingComplete(Content::AsyncOperationHandle<void> handle,
                                                        CancellationToken token) {
    if (handle.IsDone() || token.IsCancellationRequested()) {
        co_return;
    }
    if (progress) {
        progress->Report(handle, token);
    }
    auto wait = Content::Await(handle, token);
    co_await wait;
}

Task<> AssetDownloadRequest::ReportDownloadStatistic(
    std::shared_ptr<Logging::AddressableDownloadStatistic> statistic,
    Content::AsyncOperationHandle<void> handle, CancellationToken token,
    std::shared_ptr<Settings::AddressableSettings> settings,
    std::shared_ptr<Logging::IAddressableLogger> logger) {
    if (!settings->collectStatistic || !statistic) {
        co_return;
    }
    // Its failures end only the report: nobody awaits it.
    try {
        float countdown = settings->sendStatisticDelay;
        // A handle released by the clean-up ends it too.
        while (handle.IsValid() && !handle.IsDone()) {
            // Cancellation arrives as a value here, not an exception. The handle is checked again
            // because it can be released during the frame.
            const bool canceled = co_await NextFrame(token).SuppressCancellation();
            if (canceled || !handle.IsValid()) {
                co_return;
            }
            statistic->SetDownloadedBytes(handle.GetDownloadStatus().downloadedBytes);
            statistic->SetOperationPercentComplete(handle.PercentComplete());
            // With a delay of 3 and frames of 0.8 seconds, the countdown reaches -0.2 on the
            // fourth frame, logs, and restarts at 3; the overshoot is not carried over. A delay of
            // zero or less logs on each frame.
            countdown -= Engine::FrameLoop::Current().Time().UnscaledDeltaTime();
            if (countdown <= 0) {
                logger->LogDownloadStatistic(ProgressMessage, *statistic);
                countdown = settings->sendStatisticDelay;
            }
        }
    } catch (...) {
    }
}

// Stops and logs the statistic before releasing anything, then waits until both handles are
// invalid, so that the next attempt does not overlap this one's operations.
Task<> AssetDownloadRequest::ClearAsync(CancellationToken token) {
    cts.Cancel();
    if (settings->collectStatistic && downloadStatistic) {
        downloadStatistic->Stop();
        logger->LogDownloadStatistic(FailMessage, *downloadStatistic);
    }
    ReleaseIfValid(resourceHandle);
    ReleaseIfValid(downloadingHandle);
    std::vector<Task<>> waits;
    waits.push_back(WaitWhileValid(resourceHandle, token));
    waits.push_back(WaitWhileValid(downloadingHandle, token));
    auto both = WhenAll(std::move(waits));
    co_await both;
}

// The synchronous counterpart of ClearAsync: it releases and cancels without waiting or logging a
// failure.
void AssetDownloadRequest::Dispose() {
    ReleaseIfValid(resourceHandle);
    ReleaseIfValid(downloadingHandle);
    cts.Cancel();
}

// Sums the bytes still to fetch over the distinct dependencies, not the located resources
// themselves. If two keys share a 100-byte bundle and one also needs a bundle of size 0, the total
// is 100 and only the first bundle is listed.
std::shared_ptr<Logging::AddressableDownloadStatistic> AssetDownloadRequest::CreateDownloadStatistic(
    const std::vector<Content::ResourceLocationPtr>& resources) {
    // Without this, a retry would still count locations gathered by the attempt before it.
    flatLocations.clear();
    for (const auto& location : resources) {
        if (location->HasDependencies()) {
            AddDependencies(*location);
        }
    }
    std::vector<std::string> bundles;
    std::int64_t total = 0;
    for (const auto& location : flatLocations) {
        if (!location->Data()) {
            continue;
        }
        const std::int64_t bytes = contentSystem->ComputeDownloadSize(*location);
        if (bytes > 0) {
            bundles.push_back(location->PrimaryKey());
            total += bytes;
        }
    }
    return std::make_shared<Logging::AddressableDownloadStatistic>(aggregatedKeys, std::move(bundles), total,
                                                                   retry);
}

// Walks depth first and records a location before descending into it, which is what stops a cycle.
// If A needs B and C, and B needs C, the list becomes B, C.
void AssetDownloadRequest::AddDependencies(const Content::ResourceLocation& location) {
    for (const auto& dependency : location.Dependencies()) {
        // Each location's dependencies are walked once: the set is the same, and a cycle ends.
        if (std::find(flatLocations.begin(), flatLocations.end(), dependency) != flatLocations.end()) {
            continue;
        }
        flatLocations.push_back(dependency);
        AddDependencies(*dependency);
    }
}

}  // namespace Kestrel::AddressableAssets::Requests
