#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/backend/IBackendApiSettings.h"
#include "app/backend/LoadingMode.h"
#include "app/backend/ServiceResolver.h"
#include "core/assets/DataAsset.h"
#include "platform/json/JsonFwd.h"

namespace Kestrel::Backend {

// The backend settings: a settings file of the content pack ("type": "BackendApiSettings"); members
// it leaves out keep the defaults below. The address of a service is the base address of the
// loading mode, formatted with the service's name as {0}, then "/" and its endpoint.
//
// Only https addresses are handed out, except in Offline mode (whose requests never leave the
// device) and for loopback hosts (127.0.0.0/8, ::1, localhost), which local development and tests
// use: any other address fails with InvalidOperationException.
class BackendApiSettings final : public DataAsset, public IBackendApiSettings {
public:
    static constexpr std::string_view TypeName = "BackendApiSettings";
    // The device's own loopback host over plain http, no port, no path, no {0}.
    static constexpr std::string_view OfflineUrl = "http://localhost";

    LoadingMode loadingMode = LoadingMode::Offline;
    std::string developUrl = "https://{0}.develop.cobbleton.example";
    std::string prereleaseUrl = "https://{0}.prerelease.cobbleton.example";
    std::string productionUrl = "https://{0}.cobbleton.example";
    ServiceResolver serviceResolver;
    // Время в мс, за которое нужно обновить токен, чтобы не просрочить доступ к серверу
    std::int64_t tokenRefreshThreshold = 2000;

    bool IsOfflineMode() const override { return loadingMode == LoadingMode::Offline; }
    std::int64_t TokenRefreshThreshold() const override { return tokenRefreshThreshold; }
    std::string GetRegistrationUrl() const override { return ResolveService(serviceResolver.registration); }
    std::string GetAuthorizationUrl() const override { return ResolveService(serviceResolver.authorization); }
    std::string GetGameStateUrl() const override { return ResolveService(serviceResolver.gameState); }
    std::string GetVersionServiceUrl() const override {
        return ResolveService(serviceResolver.versionService);
    }
    std::string GetAccessRefreshUrl() const override { return ResolveService(serviceResolver.refreshToken); }
    std::string GetProfileUrl() const override { return ResolveService(serviceResolver.profileState); }
    std::string GetEventUrl() const override { return ResolveService(serviceResolver.eventState); }
    std::string GetStatusUrl() const override { return ResolveService(serviceResolver.statusState); }

    // The base address of the current mode. A mode outside the four fails with
    // ArgumentOutOfRangeException("Не найден URL для типа загрузки : <value>").
    std::string ResolveUrl() const;
    std::string ResolveService(const ServiceResolver::Info& info) const;

    void WriteJson(Json::Writer& writer) const;
    void ReadJson(const Json::Reader& reader) override;

    // Whether a plain-http address may be used for this host.
    static bool IsLoopbackHost(std::string_view host);
};

// A format with one argument: each "{0}" becomes `argument`, "{{" and "}}" stand for braces, and
// anything else in braces fails with FormatException.
std::string FormatWithArgument(std::string_view format, std::string_view argument);

}  // namespace Kestrel::Backend
