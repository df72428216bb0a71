/*
 * Opens a session from cached data or by registration, and turns a failure into a log line and
 * false. TryInitializeSessionAsync asks the session data provider first; if that has nothing,
 * RegisterNewUserAsync sends a fresh profile, derives the auth token from the answer and stores
 * the session. The user id is published last, and BackendStateApi reads it for its calls.
 */
#include "app/backend/BackendSessionApi.h"

#include <exception>
#include <string>

#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"
#include "platform/json/JsonException.h"
#include "platform/web/WebRequestException.h"

namespace Kestrel::Backend {
namespace {

// What the log may say of a failure: a web request's own error text (never the answer's text), a
// JSON failure's place (never the text around it: the session file holds credentials).
std::string DescribeFailure(const std::exception_ptr& failure) {
    // Handlers are tried in order, so the two specific ones must stay above std::exception: its
    // branch logs the whole of what(), which they avoid.
    try {
        std::rethrow_exception(failure);
    } catch (const Engine::WebRequestException& web) {
        return web.Error();
    } catch (const Json::JsonException& json) {
        return "unreadable JSON" + (json.Path().empty() ? std::string() : " at " + json.Path());
    } catch (const std::exception& other) {
        return other.what();
    } catch (...) {
        return "unknown failure";
    }
}

}  // namespace

BackendSessionApi::BackendSessionApi(std::shared_ptr<ISessionDataProvider> sessionDataProvider,
                                     std::shared_ptr<IUserIdProvider> userIdProvider,
                                     std::shared_ptr<IAuthorizationApi> authorizationApi,
                                     std::shared_ptr<BackendNetworkUtility> networkUtility)
    : sessionDataProvider_(std::move(sessionDataProvider)),
      userIdProvider_(std::move(userIdProvider)),
      authorizationApi_(std::move(authorizationApi)),
      networkUtility_(std::move(networkUtility)) {
    if (!sessionDataProvider_ || !userIdProvider_ || !authorizationApi_ || !networkUtility_) {
        throw ArgumentNullException(
            "BackendSessionApi: a session data provider, a user id provider, an authorization API and "
            "the network utility are needed");
    }
}

Task<bool> BackendSessionApi::TryInitializeSessionAsync(CancellationToken cancellationToken) {
    std::exception_ptr failure;
    try {
        std::shared_ptr<SessionData> session;
        if (sessionDataProvider_->LoadCachedData()) {
            session = sessionDataProvider_->SessionData();
        } else {
            auto registration = RegisterNewUserAsync(std::move(cancellationToken));
            session = co_await registration;
        }
        // Both paths meet here. An exception from this call also ends in the catch below, so true
        // is returned only after the id has been set.
        userIdProvider_->SetUserId(session->UserId());
        co_return true;
    } catch (...) {
        // Nothing is rethrown: a cancellation that arrives as an exception is also logged and
        // reported as false, and callers cannot tell it from a failed request.
        failure = std::current_exception();
    }
    Engine::Debug::LogError("Не получилось достучаться до сервера: " + DescribeFailure(failure));
    co_return false;
}

Task<std::shared_ptr<SessionData>> BackendSessionApi::RegisterNewUserAsync(
    CancellationToken cancellationToken) {
    Profile profile = Profile::Create();
    // Copied before the profile is moved into the request, because the device id is needed again
    // for the digest once the answer has arrived.
    const std::string deviceId = profile.device_id;
    auto request = authorizationApi_->RegistrationRequest(std::move(profile), std::move(cancellationToken));
    const Registration answer = co_await request;
    // The digest is taken over the device id followed directly by the server's value: "ab" and
    // "12" are hashed as "ab12".
    auto session =
        SessionData::Create(answer.user, networkUtility_->ConvertToMd5(deviceId + answer.auth), true);
    // If storing throws, the caller gets no session and no user id is published.
    sessionDataProvider_->SetCachedData(session);
    co_return session;
}

// Returns a finished task without being a coroutine; the token is ignored, so even a cancelled one
// gives true.
Task<bool> OfflineBackendSessionApi::TryInitializeSessionAsync(CancellationToken) {
    return Task<bool>::FromResult(true);
}

Task<> OfflineBackendSessionApi::RefreshSessionAsync(CancellationToken) {
    return Task<>::CompletedTask();
}

}  // namespace Kestrel::Backend
