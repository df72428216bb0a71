#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/addressables/IAddressableRequest.h"
#include "platform/addressables/IContentSystem.h"

namespace Kestrel::AddressableAssets::Requests {

// Whether the content system has at least one resource location (of any type) for a key.
class AssetCheckRequest final : public IAddressableRequest<bool> {
public:
    AssetCheckRequest(std::string guid, std::shared_ptr<Content::IContentSystem> contentSystem);

    Task<bool> SendAsync(CancellationToken token = {}) override;
    Task<> ClearAsync(CancellationToken token = {}) override;

private:
    std::string guid;
    std::shared_ptr<Content::IContentSystem> contentSystem;
    Content::AsyncOperationHandle<std::vector<Content::ResourceLocationPtr>> asyncOperationHandle;
};

}  // namespace Kestrel::AddressableAssets::Requests
