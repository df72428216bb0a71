#pragma once

#include <memory>

#include "analytics/integrations/ITelemetrySdkInitializer.h"
#include "analytics/logging/DebugLogHandler.h"
#include "analytics/logging/ICrashReportingSdk.h"
#include "core/storage/DataVersionSettings.h"
#include "platform/di/Inject.h"
#include "platform/engine/Debug.h"

namespace Kestrel {

// The middle link of the log chain: copies what passes to crash reporting once it is enabled and
// the vendor collects, then hands everything on to the console.
class CrashReportingLogger final : public Engine::ILogHandler {
public:
    static constexpr std::string_view BuildTypeKey = "build_type";
    static constexpr std::string_view BuildType = "prod";
    static constexpr std::string_view DataVersionKey = "data_version";

    using Dependencies =
        Di::Inject<std::shared_ptr<ITelemetrySdkInitializer>, std::shared_ptr<DebugLogHandler>,
                   std::shared_ptr<DataVersionSettings>, std::shared_ptr<ICrashReportingSdk>>;

    CrashReportingLogger(std::shared_ptr<ITelemetrySdkInitializer> initializer,
                         std::shared_ptr<DebugLogHandler> wrapped,
                         std::shared_ptr<DataVersionSettings> dataVersionSettings,
                         std::shared_ptr<ICrashReportingSdk> crashReporting);

    void LogFormat(Engine::LogType type, std::string_view message) override;
    void LogException(std::exception_ptr exception) override;

    // Waits for the telemetry start-up (whatever it answers), sets the custom keys, then forwards.
    // A failure or cancellation ends the task with it and leaves forwarding off for the run.
    Task<void> EnableCrashReportingLogging(CancellationToken token);
    bool IsEnabled() const { return isEnabled; }

private:
    bool Forwarding() const { return isEnabled && crashReporting->IsCrashCollectionEnabled(); }

    std::shared_ptr<ITelemetrySdkInitializer> initializer;
    std::shared_ptr<DebugLogHandler> wrapped;
    std::shared_ptr<DataVersionSettings> dataVersionSettings;
    std::shared_ptr<ICrashReportingSdk> crashReporting;
    bool isEnabled = false;
};

}  // namespace Kestrel
