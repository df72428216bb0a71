/*
 * Loads and saves the game state of the current user by passing each call on to IStateApi. The
 * user id is looked up at that moment, so an id set when the session opens is used by the next
 * call without rebuilding this object.
 */
#include "app/backend/BackendStateApi.h"

#include "platform/base/Exceptions.h"

namespace Kestrel::Backend {

BackendStateApi::BackendStateApi(std::shared_ptr<IStateApi> stateApi,
                                 std::shared_ptr<IUserIdProvider> userIdProvider)
    : stateApi_(std::move(stateApi)), userIdProvider_(std::move(userIdProvider)) {
    if (!stateApi_ || !userIdProvider_) {
        throw ArgumentNullException("BackendStateApi: a state API and a user id provider are needed");
    }
}

Task<std::string> BackendStateApi::GetState(CancellationToken cancellationToken) {
    // A missing id becomes an empty string, so this method raises no error of its own.
    return stateApi_->FetchState(userIdProvider_->UserId().value_or(""), std::move(cancellationToken));
}

std::shared_ptr<NetworkClient::IRequestHandler> BackendStateApi::SaveState(
    std::string gameState, CancellationToken cancellationToken) {
    return stateApi_->SendState(userIdProvider_->UserId().value_or(""), std::move(gameState),
                                std::move(cancellationToken));
}

}  // namespace Kestrel::Backend
