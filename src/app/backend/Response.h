#pragma once

#include <cstdint>
#include <string>

#include "platform/json/JsonFwd.h"

namespace Kestrel::Backend {

// The base of the account answers; only its kinds are made.
class Response {
public:
    struct Authorization;

    virtual ~Response() = default;

protected:
    Response() = default;
    Response(const Response&) = default;
    Response& operator=(const Response&) = default;
};

// The registration answer: the new user and the server's auth value (from which the session's own
// auth token is derived).
struct Registration : Response {
    Registration() = default;

    std::string user;
    std::string auth;

    void WriteJson(Json::Writer& writer) const;
    void ReadJson(const Json::Reader& reader);
};

// New tokens: the token-refresh answer, and the part of the authorization answer the session keeps.
struct OAuthData : Response {
    OAuthData() = default;

    std::string token_type;
    std::string access_token;
    std::string refresh_token;
    // The instant the access token expires, in Unix seconds (not a duration).
    std::int64_t expires_in = 0;

    void WriteJson(Json::Writer& writer) const;
    void ReadJson(const Json::Reader& reader);
};

struct Response::Authorization : OAuthData {
    Authorization() = default;

    std::string player_id;
    std::string auth;
    bool exist_permanent_profile = false;

    void WriteJson(Json::Writer& writer) const;
    void ReadJson(const Json::Reader& reader);
};

}  // namespace Kestrel::Backend
