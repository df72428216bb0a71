/*
 * Adapts the telemetry SDK to the small interface that the log chain uses. Calls go straight
 * through to the shared SDK object with no state or buffering here, so the collection switch is
 * read afresh at each query. sdk_ is dereferenced without a check and must not be null.
 */
#pragma once

#include <memory>

#include "analytics/logging/ICrashReportingSdk.h"
#include "platform/di/Inject.h"
#include "platform/sdk/TelemetrySdk.h"

namespace Kestrel {

// The log chain's crash reporting over the telemetry vendor's SDK.
class TelemetryCrashReporting final : public ICrashReportingSdk {
public:
    using Dependencies = Di::Inject<std::shared_ptr<Sdk::TelemetrySdk>>;

    explicit TelemetryCrashReporting(std::shared_ptr<Sdk::TelemetrySdk> sdk) : sdk_(std::move(sdk)) {}

    bool IsCrashCollectionEnabled() const override { return sdk_->IsCrashCollectionEnabled(); }
    void Log(std::string_view message) override { sdk_->Log(message); }
    void RecordException(std::exception_ptr exception) override {
        sdk_->RecordException(std::move(exception));
    }
    void SetCustomKey(std::string_view key, std::string_view value) override {
        sdk_->SetCustomKey(key, value);
    }

private:
    std::shared_ptr<Sdk::TelemetrySdk> sdk_;
};

}  // namespace Kestrel
