#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/engine/FrameLoop.h"
#include "platform/sdk/VendorRecorder.h"

namespace Kestrel::Sdk {

// What the vendor's dependency check answers.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};

std::string_view ToString(DependencyStatus status);

// How the stand-in behaves; the game reads these from its settings, none is built into the code.
struct TelemetrySettings {
    std::filesystem::path dataFolder;  // calls are written below it (empty: not written)
    DependencyStatus dependencyStatus = DependencyStatus::Available;  // what the check answers
    int dependencyCheckFrames = 1;                                    // frames the check takes
    std::string appName = "[DEFAULT]";
    bool crashCollectionEnabled = false;  // collection switches at start-up
    bool analyticsCollectionEnabled = false;
};

// The vendor's application instance.
struct TelemetryApp {
    std::string name;
};

// Stand-in for the crash-reporting and analytics vendor SDK: it records every call (see
// VendorRecorder) and keeps the state the game can ask for.
class TelemetrySdk {
public:
    explicit TelemetrySdk(TelemetrySettings settings);
    TelemetrySdk(const TelemetrySdk&) = delete;
    TelemetrySdk& operator=(const TelemetrySdk&) = delete;

    // Start-up. The check answers after `dependencyCheckFrames` frames (at the platform-events
    // slot); `done` is not called when the SDK is destroyed first.
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done);
    // The same as a task; cancelling `token` ends the task cancelled (the check itself runs on).
    // The task ends cancelled too when the SDK is destroyed first.
    [[nodiscard]] Task<DependencyStatus> CheckAndFixDependenciesAsync(CancellationToken token = {});
    int DependencyChecksStarted() const { return checksStarted_; }
    const TelemetryApp& DefaultInstance();
    bool HasDefaultInstance() const { return hasApp_; }

    // Crash reporting.
    bool IsCrashCollectionEnabled() const { return crashCollection_; }
    void SetCrashCollectionEnabled(bool enabled);
    void Log(std::string_view message);
    void RecordException(std::exception_ptr exception);
    void SetCustomKey(std::string_view key, std::string_view value);
    void SetCrashUserId(std::string_view id);
    const std::map<std::string, std::string, std::less<>>& CustomKeys() const { return customKeys_; }
    const std::string& CrashUserId() const { return crashUserId_; }

    // Analytics.
    bool IsAnalyticsCollectionEnabled() const { return analyticsCollection_; }
    void SetAnalyticsCollectionEnabled(bool enabled);
    void SetAnalyticsUserId(std::string_view id);
    const std::string& AnalyticsUserId() const { return analyticsUserId_; }
    void LogEvent(std::string_view name, Fields parameters = {});

    const VendorRecorder& Recorder() const { return recorder_; }
    const TelemetrySettings& Settings() const { return settings_; }

private:
    struct PendingCheck {
        int framesLeft;
        std::function<void(DependencyStatus)> done;
    };
    void Tick();

    TelemetrySettings settings_;
    VendorRecorder recorder_;
    TelemetryApp app_;
    bool hasApp_ = false;
    bool crashCollection_;
    bool analyticsCollection_;
    std::string crashUserId_;
    std::string analyticsUserId_;
    std::map<std::string, std::string, std::less<>> customKeys_;
    std::vector<PendingCheck> pending_;
    Engine::SlotRegistration tick_;
    int checksStarted_ = 0;
};

}  // namespace Kestrel::Sdk
