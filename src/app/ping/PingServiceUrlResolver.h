/*
 * Gives the ping its address by asking the backend settings at each call and keeping no copy, so
 * the next ping follows whatever status address they return then; the url in PingServiceSettings
 * plays no part.
 */
#pragma once

#include <memory>
#include <string>

#include "app/backend/IBackendApiSettings.h"
#include "app/ping/PingServiceSettings.h"
#include "platform/di/Inject.h"

namespace Cobbleton::App {

// The backend settings' status address.
class PingServiceUrlResolver final : public IPingServiceUrlResolver {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Kestrel::Backend::IBackendApiSettings>>;
    explicit PingServiceUrlResolver(std::shared_ptr<Kestrel::Backend::IBackendApiSettings> settings)
        : settings(std::move(settings)) {}

    std::string GetPingUrl() const override { return settings->GetStatusUrl(); }

private:
    std::shared_ptr<Kestrel::Backend::IBackendApiSettings> settings;
};

}  // namespace Cobbleton::App
