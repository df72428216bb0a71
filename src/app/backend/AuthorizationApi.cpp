/*
 * Sends the three account requests and hands back an answer only when it holds the fields checked
 * here. Each method builds a payload, starts a POST to an address from the backend settings, wraps
 * it so that a web-request failure loses the server's text, awaits it and then checks the answer.
 * No credentials are kept between calls: they arrive as arguments and leave in the result.
 */
#include "app/backend/AuthorizationApi.h"

#include "app/network/INetworkClient.h"
#include "platform/base/Exceptions.h"
#include "platform/web/WebRequestException.h"

namespace Kestrel::Backend {
namespace {

// The request's outcome, with the answer's text dropped from a web-request failure: the account
// server may echo credentials there, and failures end up in log lines.
template <class T>
Task<T> WithoutAnswerText(Task<T> request) {
    // The request was taken by value, so it lives in this coroutine's frame across the wait.
    // Exceptions other than WebRequestException pass through unchanged.
    try {
        T answer = co_await request;
        co_return answer;
    } catch (const Engine::WebRequestException& failure) {
        // A new exception is built because a plain rethrow would carry the answer's text along.
        // The result, code, error and headers stay, so callers can still tell failures apart.
        throw Engine::WebRequestException(failure.Result(), failure.ResponseCode(), failure.Error(), {},
                                          failure.ResponseHeaders());
    }
}

void ExpectTokens(const OAuthData& answer) {
    // Shared by authorization and refresh. Only the access token is tested; other fields reach the
    // caller as received.
    if (answer.access_token.empty()) {
        throw InvalidOperationException("The token answer of the backend holds no access token");
    }
}

}  // namespace

AuthorizationApi::AuthorizationApi(std::shared_ptr<NetworkClient::INetworkClient> networkClient,
                                   std::shared_ptr<IBackendApiSettings> backendApiSettings)
    : networkClient_(std::move(networkClient)), backendApiSettings_(std::move(backendApiSettings)) {
    if (!networkClient_ || !backendApiSettings_) {
        throw ArgumentNullException("AuthorizationApi: a network client and backend settings are needed");
    }
}

Task<Registration> AuthorizationApi::RegistrationRequest(Profile profile,
                                                         CancellationToken cancellationToken) {
    auto post = networkClient_->PostAsync<Registration>(backendApiSettings_->GetRegistrationUrl(),
                                                        NetworkClient::Payload(std::move(profile)),
                                                        std::move(cancellationToken), false, false);
    auto request = WithoutAnswerText(std::move(post));
    Registration answer = co_await request;
    // Both fields are required, so an answer holding just one of them fails too.
    if (answer.user.empty() || answer.auth.empty()) {
        throw InvalidOperationException("The registration answer of the backend holds no user or auth");
    }
    co_return answer;
}

Task<Response::Authorization> AuthorizationApi::AuthorizationRequest(std::string userId,
                                                                     std::string authToken, Profile profile,
                                                                     CancellationToken cancellationToken) {
    // The arguments are moved into the body and must not be read below this line.
    Request::Authorization body{std::move(userId), std::move(authToken), std::move(profile)};
    auto post = networkClient_->PostAsync<Response::Authorization>(
        backendApiSettings_->GetAuthorizationUrl(), NetworkClient::Payload(std::move(body)),
        std::move(cancellationToken), false, false);
    auto request = WithoutAnswerText(std::move(post));
    Response::Authorization answer = co_await request;
    ExpectTokens(answer);
    co_return answer;
}

Task<OAuthData> AuthorizationApi::RefreshAccessRequest(std::string refreshToken,
                                                       CancellationToken cancellationToken) {
    // The refresh token itself is the payload, not a request struct as in AuthorizationRequest.
    auto post = networkClient_->PostAsync<OAuthData>(backendApiSettings_->GetAccessRefreshUrl(),
                                                     NetworkClient::Payload(std::move(refreshToken)),
                                                     std::move(cancellationToken), false, false);
    auto request = WithoutAnswerText(std::move(post));
    OAuthData answer = co_await request;
    ExpectTokens(answer);
    co_return answer;
}

}  // namespace Kestrel::Backend
