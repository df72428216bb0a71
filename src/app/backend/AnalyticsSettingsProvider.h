#pragma once

#include <memory>
#include <string>

#include "analytics/api/IAnalyticsSettings.h"
#include "app/backend/IBackendApiSettings.h"
#include "app/backend/IUserIdProvider.h"
#include "platform/di/Inject.h"

namespace Kestrel::Backend {

// The analytics settings with the backend's addresses: events go to the event address, the profile
// to the profile address, "/" and the current user id (read at every call). The other values are
// the decorated settings' own.
class AnalyticsSettingsProvider final : public Analytics::IAnalyticsSettings {
public:
    using Dependencies = Di::Inject<std::shared_ptr<Analytics::IAnalyticsSettings>,
                                    std::shared_ptr<IBackendApiSettings>, std::shared_ptr<IUserIdProvider>>;
    AnalyticsSettingsProvider(std::shared_ptr<Analytics::IAnalyticsSettings> analyticsSettings,
                              std::shared_ptr<IBackendApiSettings> backendApiSettings,
                              std::shared_ptr<IUserIdProvider> userIdProvider);

    std::string Url() const override;
    std::string ProfileUrl() const override;
    Analytics::ProfilePropertiesOptions ProfilePropertiesOptions() const override;
    int MaxEventCount() const override;
    float RetryDelay() const override;

private:
    std::shared_ptr<Analytics::IAnalyticsSettings> analyticsSettings_;
    std::shared_ptr<IBackendApiSettings> backendApiSettings_;
    std::shared_ptr<IUserIdProvider> userIdProvider_;
};

}  // namespace Kestrel::Backend
