#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/addressables/IAddressableRequest.h"
#include "platform/addressables/IContentSystem.h"
#include "platform/di/Factory.h"
#include "platform/di/Inject.h"

namespace Kestrel::AddressableAssets::Requests {

// Whether the content system has at least one resource location (of any type) for a key.
class AssetCheckRequest final : public IAddressableRequest<bool> {
public:
    // Created with the key.
    class Factory : public Di::PlaceholderFactory<AssetCheckRequest, std::string> {};
    using Dependencies = Di::Inject<std::string, std::shared_ptr<Content::IContentSystem>>;

    AssetCheckRequest(std::string guid, std::shared_ptr<Content::IContentSystem> contentSystem);

    Task<bool> SendAsync(CancellationToken token = {}) override;
    Task<> ClearAsync(CancellationToken token = {}) override;

private:
    std::string guid;
    std::shared_ptr<Content::IContentSystem> contentSystem;
    Content::AsyncOperationHandle<std::vector<Content::ResourceLocationPtr>> asyncOperationHandle;
};

}  // namespace Kestrel::AddressableAssets::Requests
