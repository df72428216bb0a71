/*
 * Gathers the secret values of the current session into a list the caller supplies. The provider
 * is asked on each call, so a record replaced in between is picked up.
 */
#include "app/backend/SessionCredentials.h"

#include "platform/base/Exceptions.h"

namespace Kestrel::Backend {

SessionCredentials::SessionCredentials(std::shared_ptr<ISessionDataProvider> sessionDataProvider)
    : sessionDataProvider_(std::move(sessionDataProvider)) {
    if (!sessionDataProvider_) {
        throw ArgumentNullException("SessionCredentials: a session data provider is needed");
    }
}

// Appends without clearing, so values already in the list stay. With no session nothing is added;
// before the first authorization only the auth token is.
void SessionCredentials::Collect(std::vector<std::string>& values) const {
    const auto session = sessionDataProvider_->SessionData();
    if (!session) {
        return;
    }
    if (session->accessToken) {
        values.push_back(*session->accessToken);
    }
    if (session->refreshToken) {
        values.push_back(*session->refreshToken);
    }
    values.push_back(session->AuthToken());
}

}  // namespace Kestrel::Backend
