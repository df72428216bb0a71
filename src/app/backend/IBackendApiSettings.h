#pragma once

#include <cstdint>
#include <string>

namespace Kestrel::Backend {

// Where each backend service lives, by the current loading mode; every address is built anew at
// each call.
class IBackendApiSettings {
public:
    virtual ~IBackendApiSettings() = default;
    virtual bool IsOfflineMode() const = 0;
    // Milliseconds before expiry at which the access token is renewed.
    virtual std::int64_t TokenRefreshThreshold() const = 0;
    virtual std::string GetRegistrationUrl() const = 0;
    virtual std::string GetAuthorizationUrl() const = 0;
    virtual std::string GetGameStateUrl() const = 0;
    virtual std::string GetVersionServiceUrl() const = 0;
    virtual std::string GetAccessRefreshUrl() const = 0;
    virtual std::string GetProfileUrl() const = 0;
    virtual std::string GetEventUrl() const = 0;
    virtual std::string GetStatusUrl() const = 0;
};

}  // namespace Kestrel::Backend
