/*
 * Declares the initializer that turns two calls of its interface into requests for the client. It
 * keeps only shared collaborators and no record of earlier calls, so either method can be called
 * repeatedly.
 */
#pragma once

#include <memory>

#include "core/addressables/AddressableInitializeRequest.h"
#include "core/addressables/IAddressableClient.h"
#include "core/addressables/IAddressableInitializer.h"
#include "core/addressables/UpdateCatalogsRequest.h"
#include "platform/di/Inject.h"

namespace Kestrel::AddressableAssets {

// Each call runs one fresh request through the client and disposes it when the call ends.
class AddressableInitializer final : public IAddressableInitializer {
public:
    using Dependencies = Di::Inject<std::shared_ptr<Requests::AddressableInitializeRequest::Factory>,
                                    std::shared_ptr<Requests::UpdateCatalogsRequest::Factory>,
                                    std::shared_ptr<Client::IAddressableClient>>;

    // The parameters match the Dependencies list above in type and order; change both together.
    AddressableInitializer(
        std::shared_ptr<Requests::AddressableInitializeRequest::Factory> addressableInitializeRequestFactory,
        std::shared_ptr<Requests::UpdateCatalogsRequest::Factory> updateCatalogsRequestFactory,
        std::shared_ptr<Client::IAddressableClient> client);

    // The coroutine reaches the factory and the client through this object, so the initializer
    // must outlive the returned task.
    Task<> InitializeAsync(CancellationToken token = {}) override;
    Task<> UpdateContentAsync(CancellationToken token = {}) override;

private:
    // A factory is kept instead of a request because a disposed request is not used again.
    std::shared_ptr<Requests::AddressableInitializeRequest::Factory> addressableInitializeRequestFactory;
    std::shared_ptr<Requests::UpdateCatalogsRequest::Factory> updateCatalogsRequestFactory;
    std::shared_ptr<Client::IAddressableClient> client;
};

}  // namespace Kestrel::AddressableAssets
