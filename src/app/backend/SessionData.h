#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/json/JsonFwd.h"

namespace Kestrel::Backend {

// The backend session of this installation: the user id and auth token fixed at registration, and
// the bearer tokens of the latest authorization. Kept in the owner-only file "data_SessionData.dat";
// none of its secrets is ever written to a log.
class SessionData {
public:
    // For reading the record back from its file: a record read back is never an initial session.
    SessionData() = default;
    SessionData(std::string userId, std::string authToken);

    // A record that knows whether a registration of this run created it.
    static std::shared_ptr<SessionData> Create(std::string userId, std::string authToken,
                                               bool isInitialSession);

    const std::string& UserId() const { return userId_; }
    const std::string& AuthToken() const { return authToken_; }
    bool IsInitialSession() const { return isInitialSession_; }
    bool HasAccessToken() const { return accessToken && !accessToken->empty(); }

    // None until the first authorization (written as null).
    std::optional<std::string> accessToken;
    std::optional<std::string> refreshToken;
    // Unix milliseconds; 0 until the first authorization.
    std::int64_t accessTokenExpireData = 0;

    void WriteJson(Json::Writer& writer) const;
    void ReadJson(const Json::Reader& reader);

private:
    std::string userId_;
    std::string authToken_;
    bool isInitialSession_ = false;
};

}  // namespace Kestrel::Backend
