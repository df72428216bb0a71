/*
 * Runs initialization and catalog update as single-use requests sent through the shared
 * addressable client. Both methods take the same path: a factory creates the request, a guard
 * takes charge of its disposal, and the coroutine waits for the client.
 */
#include "core/addressables/AddressableInitializer.h"

#include "platform/base/IDisposable.h"

namespace Kestrel::AddressableAssets {

AddressableInitializer::AddressableInitializer(
    std::shared_ptr<Requests::AddressableInitializeRequest::Factory> addressableInitializeRequestFactory,
    std::shared_ptr<Requests::UpdateCatalogsRequest::Factory> updateCatalogsRequestFactory,
    std::shared_ptr<Client::IAddressableClient> client)
    : addressableInitializeRequestFactory(std::move(addressableInitializeRequestFactory)),
      updateCatalogsRequestFactory(std::move(updateCatalogsRequestFactory)),
      client(std::move(client)) {}

Task<> AddressableInitializer::InitializeAsync(CancellationToken token) {
    const auto request = addressableInitializeRequestFactory->Create();
    // The guard lives in the coroutine frame, so it outlasts the suspension below and also acts
    // when the awaited request throws.
    DisposeGuard dispose(request);
    auto run = client->RequestAsync(request, std::move(token));
    co_await run;
}

Task<> AddressableInitializer::UpdateContentAsync(CancellationToken token) {
    const auto request = updateCatalogsRequestFactory->Create();
    DisposeGuard dispose(request);
    auto run = client->RequestAsync(request, std::move(token));
    co_await run;
}

}  // namespace Kestrel::AddressableAssets
