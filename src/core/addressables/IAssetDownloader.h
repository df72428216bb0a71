/*
 * Splits downloading into a query and the download itself, each taking one key or a list of keys
 * and answering with an awaited bool. The progress reporter is optional and held by shared
 * ownership, so it can stay alive for as long as a download uses it.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/addressables/IDownloadReport.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace Kestrel::AddressableAssets {

// Whether content of keys must still be downloaded, and its download.
class IAssetDownloader {
public:
    virtual ~IAssetDownloader() = default;
    // The key is taken by value, so an implementation written as a coroutine has its own copy
    // across suspensions.
    virtual Task<bool> IsRequiredDownloadAsync(std::string key, CancellationToken token = {}) = 0;
    virtual Task<bool> IsRequiredDownloadAsync(std::vector<std::string> keys,
                                               CancellationToken token = {}) = 0;
    virtual Task<bool> DownloadAsync(std::string key, std::shared_ptr<IDownloadReport> progress = nullptr,
                                     CancellationToken token = {}) = 0;
    virtual Task<bool> DownloadAsync(std::vector<std::string> keys,
                                     std::shared_ptr<IDownloadReport> progress = nullptr,
                                     CancellationToken token = {}) = 0;
};

}  // namespace Kestrel::AddressableAssets
