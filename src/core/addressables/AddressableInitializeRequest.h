#pragma once

#include <memory>

#include "core/addressables/IAddressableRequest.h"
#include "platform/addressables/IContentSystem.h"
#include "platform/base/IDisposable.h"
#include "platform/di/Factory.h"
#include "platform/di/Inject.h"

namespace Kestrel::AddressableAssets::Requests {

// Initialises the content system; after a success, clears its global failure handler, so that
// failed operations reach the game only through the requests that await them.
class AddressableInitializeRequest final : public IAddressableRequest<bool>, public IDisposable {
public:
    class Factory : public Di::PlaceholderFactory<AddressableInitializeRequest> {};
    using Dependencies = Di::Inject<std::shared_ptr<Content::IContentSystem>>;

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
