/*
 * Fills in this device's profile and maps it, and the authorization body that contains it, to and
 * from JSON. Each pair of methods must use the same keys, or a written body does not read back
 * whole.
 */
#include "app/backend/Request.h"

#include "platform/engine/app/Application.h"
#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Kestrel::Backend {

Profile Profile::Create() {
    // The initialisers follow the declaration order, device_id and then platform. AndroidPlatform
    // is a string_view, which converts to std::string only explicitly.
    return Profile{Engine::SystemInfo::DeviceUniqueIdentifier(), std::string(AndroidPlatform)};
}

void Profile::WriteJson(Json::Writer& writer) const {
    writer("device_id", device_id);
    writer("platform", platform);
}

void Profile::ReadJson(const Json::Reader& reader) {
    reader("device_id", device_id);
    reader("platform", platform);
}

namespace Request {

void Authorization::WriteJson(Json::Writer& writer) const {
    writer("user", user);
    writer("auth", auth);
    // The device goes in as a nested value under its own key, not as fields beside user and auth.
    writer("profile", profile);
}

void Authorization::ReadJson(const Json::Reader& reader) {
    reader("user", user);
    reader("auth", auth);
    reader("profile", profile);
}

}  // namespace Request

}  // namespace Kestrel::Backend
