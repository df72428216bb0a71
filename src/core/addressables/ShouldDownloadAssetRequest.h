#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/addressables/AddressableExceptionInterpreter.h"
#include "core/addressables/IAddressableRequest.h"
#include "platform/addressables/IContentSystem.h"
#include "platform/base/IDisposable.h"

namespace Kestrel::AddressableAssets::Requests {

// Whether the keys have bytes to download. A key the content system knows no content for is dropped
// with a warning and the others are asked again; when none is left the answer is false.
class ShouldDownloadAssetRequest final : public IAddressableRequest<bool>, public IDisposable {
public:
    ShouldDownloadAssetRequest(
        std::vector<std::string> keys,
        std::shared_ptr<const Client::AddressableExceptionInterpreter> exceptionInterpreter,
        std::shared_ptr<Content::IContentSystem> contentSystem);
    ~ShouldDownloadAssetRequest() override;

    Task<bool> SendAsync(CancellationToken token = {}) override;
    Task<> ClearAsync(CancellationToken token = {}) override;
    void Dispose() override;

private:
    std::vector<std::string> keys;
    std::shared_ptr<const Client::AddressableExceptionInterpreter> exceptionInterpreter;
    std::shared_ptr<Content::IContentSystem> contentSystem;
    Content::AsyncOperationHandle<std::int64_t> downloadHandle;
};

}  // namespace Kestrel::AddressableAssets::Requests
