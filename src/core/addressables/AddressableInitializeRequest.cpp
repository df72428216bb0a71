/*
 * Runs the content system's initialisation as a request and owns the handle of that operation.
 * SendAsync stores the handle in a field, so that ClearAsync and Dispose can release it later,
 * whether or not the await succeeded.
 */
#include "core/addressables/AddressableInitializeRequest.h"

#include "core/addressables/HandleWaits.h"
#include "platform/addressables/AwaitOperation.h"

namespace Kestrel::AddressableAssets::Requests {

AddressableInitializeRequest::AddressableInitializeRequest(
    std::shared_ptr<Content::IContentSystem> contentSystem)
    : contentSystem(std::move(contentSystem)) {}

AddressableInitializeRequest::~AddressableInitializeRequest() {
    Dispose();
}

Task<bool> AddressableInitializeRequest::SendAsync(CancellationToken token) {
    initializeHandle = contentSystem->InitializeAsync(false);
    auto initialize = Content::Await(initializeHandle, token);
    co_await initialize;
    // Reached only when the await did not throw; after a failure the handler stays as it was.
    contentSystem->SetFailedOperationHandler(nullptr);
    co_return true;
}

Task<> AddressableInitializeRequest::ClearAsync(CancellationToken token) {
    // Released before the wait, which lasts as long as the handle is valid.
    ReleaseIfValid(initializeHandle);
    auto wait = WaitWhileValid(initializeHandle, token);
    co_await wait;
}

void AddressableInitializeRequest::Dispose() {
    ReleaseIfValid(initializeHandle);
}

}  // namespace Kestrel::AddressableAssets::Requests
