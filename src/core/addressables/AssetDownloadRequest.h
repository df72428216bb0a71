#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ReloadableCancellationTokenSource.h"
#include "core/addressables/AddressableDownloadStatistic.h"
#include "core/addressables/AddressableSettings.h"
#include "core/addressables/IAddressableLogger.h"
#include "core/addressables/IAddressableRequest.h"
#include "core/addressables/IDownloadReport.h"
#include "platform/addressables/IContentSystem.h"
#include "platform/base/IDisposable.h"
#include "platform/di/Factory.h"
#include "platform/di/Inject.h"

namespace Kestrel::AddressableAssets::Requests {

// Downloads everything the keys depend on, showing it on the download report and, when the settings
// say so, logging statistics: at the start, every `sendStatisticDelay` seconds of unscaled time
// while it runs, at the end, and at the clean-up of a failed attempt. The answer is whether the
// download succeeded; a download that ends without success but without a failure answers false.
class AssetDownloadRequest final : public IAddressableRequest<bool>, public IDisposable {
public:
    // Created with the keys and the download report (which may be none).
    class Factory : public Di::PlaceholderFactory<AssetDownloadRequest, std::vector<std::string>,
                                                  std::shared_ptr<IDownloadReport>> {};
    using Dependencies =
        Di::Inject<std::vector<std::string>, std::shared_ptr<IDownloadReport>,
                   std::shared_ptr<Settings::AddressableSettings>,
                   std::shared_ptr<Logging::IAddressableLogger>, std::shared_ptr<Content::IContentSystem>>;

    AssetDownloadRequest(std::vector<std::string> keys, std::shared_ptr<IDownloadReport> progress,
                         std::shared_ptr<Settings::AddressableSettings> settings,
                         std::shared_ptr<Logging::IAddressableLogger> logger,
                         std::shared_ptr<Content::IContentSystem> contentSystem);
    ~AssetDownloadRequest() override;

    Task<bool> SendAsync(CancellationToken token = {}) override;
    Task<> ClearAsync(CancellationToken token = {}) override;
    void Dispose() override;

    // The attempts that got past the location query.
    int Retry() const { return retry; }

private:
    std::shared_ptr<Logging::AddressableDownloadStatistic> CreateDownloadStatistic(
        const std::vector<Content::ResourceLocationPtr>& resources);
    void AddDependencies(const Content::ResourceLocation& location);
    Task<> WaitForDownloadingComplete(Content::AsyncOperationHandle<void> handle, CancellationToken token);
    // Runs beside the wait, unawaited: it keeps what it reads, never the request.
    static Task<> ReportDownloadStatistic(std::shared_ptr<Logging::AddressableDownloadStatistic> statistic,
                                          Content::AsyncOperationHandle<void> handle, CancellationToken token,
                                          std::shared_ptr<Settings::AddressableSettings> settings,
                                          std::shared_ptr<Logging::IAddressableLogger> logger);

    std::vector<std::string> keys;
    std::shared_ptr<Settings::AddressableSettings> settings;
    std::shared_ptr<Logging::IAddressableLogger> logger;
    std::shared_ptr<IDownloadReport> progress;
    std::shared_ptr<Content::IContentSystem> contentSystem;
    // Each location once, in the order reached.
    std::vector<Content::ResourceLocationPtr> flatLocations;
    std::vector<std::string> aggregatedKeys;
    std::shared_ptr<Logging::AddressableDownloadStatistic> downloadStatistic;
    Content::AsyncOperationHandle<void> downloadingHandle;
    Content::AsyncOperationHandle<std::vector<Content::ResourceLocationPtr>> resourceHandle;
    int retry = 0;
    // Last, so that it is cancelled before the members its work uses go.
    ReloadableCancellationTokenSource cts;
};

}  // namespace Kestrel::AddressableAssets::Requests
