/*
 * Wraps one set of analytics settings and replaces just its two addresses. Both are asked of the
 * backend settings at each call, so nothing is cached here.
 */
#include "app/backend/AnalyticsSettingsProvider.h"

#include "app/backend/PathSegment.h"
#include "platform/base/Exceptions.h"

namespace Kestrel::Backend {

AnalyticsSettingsProvider::AnalyticsSettingsProvider(
    std::shared_ptr<Analytics::IAnalyticsSettings> analyticsSettings,
    std::shared_ptr<IBackendApiSettings> backendApiSettings, std::shared_ptr<IUserIdProvider> userIdProvider)
    : analyticsSettings_(std::move(analyticsSettings)),
      backendApiSettings_(std::move(backendApiSettings)),
      userIdProvider_(std::move(userIdProvider)) {
    // The methods use these pointers without a check, so a missing one has to stop construction.
    // The members are tested because the parameters have already been moved from.
    if (!analyticsSettings_ || !backendApiSettings_ || !userIdProvider_) {
        throw ArgumentNullException(
            "AnalyticsSettingsProvider: analytics settings, backend settings and a user id provider are "
            "needed");
    }
}

std::string AnalyticsSettingsProvider::Url() const {
    return backendApiSettings_->GetEventUrl();
}

std::string AnalyticsSettingsProvider::ProfileUrl() const {
    // A missing user id does not throw at this point: value_or passes an empty segment on to
    // AppendPathSegment.
    return AppendPathSegment(backendApiSettings_->GetProfileUrl(), userIdProvider_->UserId().value_or(""));
}

Analytics::ProfilePropertiesOptions AnalyticsSettingsProvider::ProfilePropertiesOptions() const {
    return analyticsSettings_->ProfilePropertiesOptions();
}

int AnalyticsSettingsProvider::MaxEventCount() const {
    return analyticsSettings_->MaxEventCount();
}

float AnalyticsSettingsProvider::RetryDelay() const {
    return analyticsSettings_->RetryDelay();
}

}  // namespace Kestrel::Backend
