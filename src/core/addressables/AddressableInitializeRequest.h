#pragma once

#include <memory>

#include "core/addressables/IAddressableRequest.h"
#include "platform/addressables/IContentSystem.h"
#include "platform/base/IDisposable.h"

namespace Kestrel::AddressableAssets::Requests {

// Initialises the content system; after a success, clears its global failure handler, so that
// failed operations reach the game only through the requests that await them.
class AddressableInitializeRequest final : public IAddressableRequest<bool>, public IDisposable {
public:
    explicit AddressableInitializeRequest(std::shared_ptr<Content::IContentSystem> contentSystem);
    ~AddressableInitializeRequest() override;

    Task<bool> SendAsync(CancellationToken token = {}) override;
    Task<> ClearAsync(CancellationToken token = {}) override;
    void Dispose() override;

private:
    std::shared_ptr<Content::IContentSystem> contentSystem;
    Content::AsyncOperationHandle<Content::ResourceLocator> initializeHandle;
};

}  // namespace Kestrel::AddressableAssets::Requests
