/*
 * Authorizes requests from the stored session record and replaces its tokens on demand.
 * EnsureToken waits for a running acquisition, then sets the header or answers false; RefreshToken
 * obtains tokens and stores them, but leaves the request's header alone. Both depend on the
 * authorization section, which RefreshToken holds from its last check until it returns or throws.
 * Expiry instants are kept in Unix milliseconds, while answers bring seconds.
 */
#include "app/backend/OAuthDelegate.h"

#include <chrono>
#include <exception>
#include <limits>

#include "app/network/OAuthMessageHandler.h"
#include "platform/base/Exceptions.h"
#include "platform/base/IDisposable.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"

namespace Kestrel::Backend {
namespace {

constexpr std::string_view AuthorizationHeader = NetworkClient::OAuthMessageHandler::AuthorizationHeader;

// Milliseconds, to match accessTokenExpireData. The system clock serves only when there is no
// current frame loop.
std::int64_t UnixMillisecondsNow() {
    const Engine::FrameLoop* loop = Engine::FrameLoop::TryCurrent();
    const auto now = loop != nullptr ? loop->Time().UtcNow() : std::chrono::system_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
}

// "expires_in" is an instant in Unix seconds; a value too large for milliseconds saturates.
std::int64_t ToMilliseconds(std::int64_t seconds) {
    // The division gives 9223372036854775, and 1000 times that still fits in 64 bits; one second
    // more would overflow, which is undefined for signed integers.
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 1000;
    if (seconds > limit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (seconds < -limit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return seconds * 1000;
}

}  // namespace

OAuthDelegate::OAuthDelegate(std::shared_ptr<ISessionDataProvider> sessionDataProvider,
                             std::shared_ptr<IOAuthStateProvider> stateProvider,
                             std::shared_ptr<IAuthorizationApi> authorizationApi,
                             std::shared_ptr<IBackendApiSettings> backendApiSettings,
                             std::shared_ptr<BackendNetworkUtility> networkUtility)
    : sessionDataProvider_(std::move(sessionDataProvider)),
      stateProvider_(std::move(stateProvider)),
      authorizationApi_(std::move(authorizationApi)),
      backendApiSettings_(std::move(backendApiSettings)),
      networkUtility_(std::move(networkUtility)) {
    if (!sessionDataProvider_ || !stateProvider_ || !authorizationApi_ || !backendApiSettings_ ||
        !networkUtility_) {
        throw ArgumentNullException(
            "OAuthDelegate: the session, its section, the authorization API, backend settings and the "
            "network utility are needed");
    }
}

// The record's pointer is kept beside copies of its values, so a comparison notices both a
// replaced record and one changed in place.
OAuthDelegate::HeldTokens OAuthDelegate::CurrentTokens() const {
    auto record = sessionDataProvider_->SessionData();
    if (!record) {
        return {};
    }
    return HeldTokens{record, record->accessToken, record->accessTokenExpireData};
}

bool OAuthDelegate::HasUsableToken() const {
    const auto record = sessionDataProvider_->SessionData();
    if (!record || !record->HasAccessToken()) {
        return false;
    }
    // The remaining life; a difference beyond the 64-bit range is far past or far ahead.
    std::int64_t remaining = 0;
    // With a clock past 1970 this overflows only for a hugely negative expiry, such as the minimum
    // ToMilliseconds saturates to; its sign then says expired.
    if (__builtin_sub_overflow(record->accessTokenExpireData, UnixMillisecondsNow(), &remaining)) {
        return record->accessTokenExpireData > 0;
    }
    // Strictly greater: with a threshold of 60000, a token with 60000 ms left is refused and one
    // with 60001 is used.
    return remaining > backendApiSettings_->TokenRefreshThreshold();
}

bool OAuthDelegate::TrySetToken(NetworkClient::RequestContext& ctx) const {
    if (!HasUsableToken()) {
        return false;
    }
    ctx.SetHeader(AuthorizationHeader, "Bearer " + *sessionDataProvider_->SessionData()->accessToken);
    return true;
}

Task<bool> OAuthDelegate::EnsureToken(NetworkClient::RequestContextPtr ctx) {
    // Leaves before the wait, so a request without authentication can go out while tokens are
    // being acquired.
    if (!ctx->ShouldAuthenticate()) {
        ctx->SetHeader(AuthorizationHeader, {});
        co_return true;
    }
    // A header that is already filled is kept as it is, with no look at the held token or its
    // expiry.
    if (!ctx->Headers().Get(AuthorizationHeader).value_or("").empty()) {
        co_return true;
    }
    auto pending = stateProvider_->PendingAuthorizationRequest();
    co_await pending.WithCancellation(ctx->CancellationToken());
    // Checked after the wait, so tokens stored meanwhile count. False means no usable token is
    // held; nothing is acquired here.
    co_return TrySetToken(*ctx);
}

Task<bool> OAuthDelegate::RefreshToken(NetworkClient::RequestContextPtr ctx) {
    // Another request's acquisition may bring what this one needs; after a 401 the held token may
    // look usable yet be refused, so only tokens stored while waiting count.
    for (;;) {
        // Asked anew on each round, because another waiter may have opened the next section before
        // this one resumed.
        auto pending = stateProvider_->PendingAuthorizationRequest();
        if (pending.IsCompleted()) {
            break;
        }
        // Must be taken before the wait; a snapshot taken afterwards would already hold the new
        // tokens and never differ.
        const HeldTokens before = CurrentTokens();
        co_await pending.WithCancellation(ctx->CancellationToken());
        if (HasUsableToken() && CurrentTokens() != before) {
            co_return true;
        }
    }

    // Built before the section opens, so a failure while reading the payload cannot leave it open.
    std::string tag = "URL: " + ctx->URL() + "\n";
    tag += ctx->Payload().Text();
    tag += "\n";
    // No suspension may come between the loop's last check and this call, or another request could
    // open the section first and this would throw. The guard follows it, so a failed opening never
    // closes someone else's section.
    stateProvider_->AcquireAuthorizationRequest(std::move(tag));
    const ScopeGuard release([this] { stateProvider_->ReleaseAuthorizationRequest(); });

    // This pointer keeps the record alive across the waits below, even if another becomes current.
    const auto session = sessionDataProvider_->SessionData();
    if (!session) {
        throw InvalidOperationException("No backend session is held: it was not initialized");
    }
    if (session->refreshToken && !session->refreshToken->empty()) {
        try {
            auto refresh =
                authorizationApi_->RefreshAccessRequest(*session->refreshToken, ctx->CancellationToken());
            const OAuthData answer = co_await refresh;
            UpdateSessionData(*session, answer);
            co_return true;
        } catch (const Engine::WebRequestException& failure) {
            // Only a refusal of the credentials leads on to a new authorization; other failures go
            // to the caller with the stored refresh token untouched. The second attempt stands
            // after the handler because co_await is not allowed inside one.
            if (!IsAuthException(failure)) {
                throw;
            }
        }
        Engine::Debug::LogWarning("refreshToken просрочен. Авторизация с нуля");
    }
    try {
        auto authorize = authorizationApi_->AuthorizationRequest(session->UserId(), session->AuthToken(),
                                                                 Profile::Create(), ctx->CancellationToken());
        const Response::Authorization answer = co_await authorize;
        UpdateSessionData(*session, answer);
        co_return true;
    } catch (const Engine::WebRequestException& failure) {
        // Adds a log entry only; the failure reaches the caller either way.
        if (IsAuthException(failure)) {
            Engine::Debug::LogError(
                "Не удалось получить новые токены. Проверь к какому серверу подключение! Токен от " +
                networkUtility_->DecodeToken(session->refreshToken.value_or("")));
        }
        throw;
    }
}

// Works on a copy, so holders of the old record see no change and waiting requests find a
// different pointer. An expires_in of 1700000000 is stored as 1700000000000.
void OAuthDelegate::UpdateSessionData(const SessionData& session, const OAuthData& answer) {
    auto updated = std::make_shared<SessionData>(session);
    updated->accessToken = answer.access_token;
    updated->refreshToken = answer.refresh_token;
    updated->accessTokenExpireData = ToMilliseconds(answer.expires_in);
    sessionDataProvider_->SetCachedData(std::move(updated));
}

}  // namespace Kestrel::Backend
