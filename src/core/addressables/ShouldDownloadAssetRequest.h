#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/addressables/AddressableExceptionInterpreter.h"
#include "core/addressables/IAddressableRequest.h"
#include "platform/addressables/IContentSystem.h"
#include "platform/base/IDisposable.h"
#include "platform/di/Factory.h"
#include "platform/di/Inject.h"

namespace Kestrel::AddressableAssets::Requests {

// Whether the keys have bytes to download. A key the content system knows no content for is dropped
// with a warning and the others are asked again; when none is left the answer is false.
class ShouldDownloadAssetRequest final : public IAddressableRequest<bool>, public IDisposable {
public:
    // Created with the keys.
    class Factory : public Di::PlaceholderFactory<ShouldDownloadAssetRequest, std::vector<std::string>> {};
    using Dependencies =
        Di::Inject<std::vector<std::string>, std::shared_ptr<Client::AddressableExceptionInterpreter>,
                   std::shared_ptr<Content::IContentSystem>>;

    ShouldDownloadAssetRequest(std::vector<std::string> keys,
                               std::shared_ptr<Client::AddressableExceptionInterpreter> exceptionInterpreter,
                               std::shared_ptr<Content::IContentSystem> contentSystem);
    ~ShouldDownloadAssetRequest() override;

    Task<bool> SendAsync(CancellationToken token = {}) override;
    Task<> ClearAsync(CancellationToken token = {}) override;
    void Dispose() override;

private:
    std::vector<std::string> keys;
    std::shared_ptr<Client::AddressableExceptionInterpreter> exceptionInterpreter;
    std::shared_ptr<Content::IContentSystem> contentSystem;
    Content::AsyncOperationHandle<std::int64_t> downloadHandle;
};

}  // namespace Kestrel::AddressableAssets::Requests
