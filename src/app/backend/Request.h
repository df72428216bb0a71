#pragma once

#include <string>
#include <string_view>

#include "platform/json/JsonFwd.h"

namespace Kestrel::Backend {

// The device as the account calls describe it: the body of a registration, part of an
// authorization.
struct Profile {
    static constexpr std::string_view AndroidPlatform = "android";

    std::string device_id;
    std::string platform;

    // This device: the engine's unique identifier of the device, and "android".
    static Profile Create();

    void WriteJson(Json::Writer& writer) const;
    void ReadJson(const Json::Reader& reader);
    friend bool operator==(const Profile&, const Profile&) = default;
};

namespace Request {

// The body of an authorization: the session's user id and auth token, and the device.
struct Authorization {
    std::string user;
    std::string auth;
    Backend::Profile profile;

    void WriteJson(Json::Writer& writer) const;
    void ReadJson(const Json::Reader& reader);
};

}  // namespace Request

}  // namespace Kestrel::Backend
