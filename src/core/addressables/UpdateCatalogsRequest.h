#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/addressables/IAddressableRequest.h"
#include "platform/addressables/IContentSystem.h"
#include "platform/base/IDisposable.h"
#include "platform/di/Factory.h"
#include "platform/di/Inject.h"

namespace Kestrel::AddressableAssets::Requests {

// Makes the content system use the newest catalogs the content server offers: checks for updates,
// updates the catalogs that have one (cleaning the bundle cache as part of it), then cleans the
// bundle cache of all catalogs. Nothing to update is a success.
class UpdateCatalogsRequest final : public IAddressableRequest<bool>, public IDisposable {
public:
    class Factory : public Di::PlaceholderFactory<UpdateCatalogsRequest> {};
    using Dependencies = Di::Inject<std::shared_ptr<Content::IContentSystem>>;

    explicit UpdateCatalogsRequest(std::shared_ptr<Content::IContentSystem> contentSystem);
    ~UpdateCatalogsRequest() override;

    Task<bool> SendAsync(CancellationToken token = {}) override;
    Task<> ClearAsync(CancellationToken token = {}) override;
    void Dispose() override;

private:
    std::shared_ptr<Content::IContentSystem> contentSystem;
    Content::AsyncOperationHandle<std::vector<std::string>> catalogHandler;
    Content::AsyncOperationHandle<std::vector<Content::ResourceLocator>> updateCatalogsHandler;
};

}  // namespace Kestrel::AddressableAssets::Requests
