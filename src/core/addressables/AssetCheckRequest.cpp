/*
 * Answers whether a key is known by running a location query and testing for a successful,
 * non-empty result. SendAsync releases the query itself; ClearAsync uses the stored handle to
 * release it when an attempt stops during the wait.
 */
#include "core/addressables/AssetCheckRequest.h"

#include "core/addressables/HandleWaits.h"

namespace Kestrel::AddressableAssets::Requests {

AssetCheckRequest::AssetCheckRequest(std::string guid, std::shared_ptr<Content::IContentSystem> contentSystem)
    : guid(std::move(guid)), contentSystem(std::move(contentSystem)) {}

Task<bool> AssetCheckRequest::SendAsync(CancellationToken token) {
    const auto query = contentSystem->LoadResourceLocationsAsync(guid);
    asyncOperationHandle = query;
    // An invalid handle counts as ended, so a release during the wait finishes it and the answer
    // becomes false.
    const auto ended = [query] { return !query.IsValid() || query.IsDone(); };
    if (!ended()) {
        auto wait = WaitUntil(ended, token);
        co_await wait;
    }
    const bool found = query.IsValid() && query.Status() == Content::AsyncOperationStatus::Succeeded &&
                       !query.Result().empty();
    // Nothing is read from the answer later: the handle goes back at once, not left held.
    ReleaseIfValid(query);
    co_return found;
}

Task<> AssetCheckRequest::ClearAsync(CancellationToken token) {
    ReleaseIfValid(asyncOperationHandle);
    auto wait = WaitWhileValid(asyncOperationHandle, token);
    co_await wait;
}

}  // namespace Kestrel::AddressableAssets::Requests
