/*
 * Copies log entries and exceptions to crash reporting before passing them to the wrapped handler.
 * The copy depends on a flag that EnableCrashReportingLogging sets at its end and on the vendor's
 * own switch, both checked anew for an entry. Passing on to the wrapped handler happens either
 * way.
 */
#include "analytics/logging/CrashReportingLogger.h"

#include <utility>

namespace Kestrel {

CrashReportingLogger::CrashReportingLogger(std::shared_ptr<ITelemetrySdkInitializer> initializer,
                                           std::shared_ptr<DebugLogHandler> wrapped,
                                           std::shared_ptr<DataVersionSettings> dataVersionSettings,
                                           std::shared_ptr<ICrashReportingSdk> crashReporting)
    : initializer(std::move(initializer)),
      wrapped(std::move(wrapped)),
      dataVersionSettings(std::move(dataVersionSettings)),
      crashReporting(std::move(crashReporting)) {}

void CrashReportingLogger::LogFormat(Engine::LogType type, std::string_view message) {
    if (Forwarding()) {
        crashReporting->Log(message);
    }
    wrapped->LogFormat(type, message);
}

void CrashReportingLogger::LogException(std::exception_ptr exception) {
    if (Forwarding()) {
        // A copy goes here because the pointer is still needed for the wrapped handler below.
        crashReporting->RecordException(exception);
    }
    wrapped->LogException(std::move(exception));
}

Task<void> CrashReportingLogger::EnableCrashReportingLogging(CancellationToken token) {
    auto start = initializer->InitializeAsync(std::move(token));
    co_await start;
    // The keys go in before the flag, so the first forwarded entry already finds them set.
    crashReporting->SetCustomKey(BuildTypeKey, BuildType);
    crashReporting->SetCustomKey(DataVersionKey, dataVersionSettings->dataVersion);
    isEnabled = true;
}

}  // namespace Kestrel
