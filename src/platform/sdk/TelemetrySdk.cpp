/*
 * Imitates a crash-reporting and analytics SDK by recording its calls, some after updating a
 * little state; the collection switches filter nothing. Only the dependency check is delayed. It
 * queues a callback with a frame count, and Tick, registered with the frame loop while checks are
 * pending, counts down and answers. The task form wraps the callback form, so both share one
 * queue.
 */
#include "platform/sdk/TelemetrySdk.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/async/CompletionSource.h"
#include "platform/engine/Debug.h"

namespace Kestrel::Sdk {

std::string_view ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

namespace {
// Passed as a view, the temporary string lives until Record returns, and the recorder copies what
// it keeps.
std::string Flag(bool value) {
    return value ? "true" : "false";
}
}  // namespace

// The members read settings_, not the parameter, which is already moved from; this relies on
// settings_ being declared first. The two switches are copies, so the setters leave Settings() at
// its start-up values.
TelemetrySdk::TelemetrySdk(TelemetrySettings settings)
    : settings_(std::move(settings)),
      recorder_("telemetry", settings_.dataFolder),
      crashCollection_(settings_.crashCollectionEnabled),
      analyticsCollection_(settings_.analyticsCollectionEnabled) {}

void TelemetrySdk::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    ++checksStarted_;
    recorder_.Record("CheckAndFixDependencies");
    // Tick lowers the count before testing it, so 0 and 1 both answer on the next tick, while 2
    // goes to 1, then 0, and answers on the second. Negative settings count as 0.
    pending_.push_back(PendingCheck{std::max(settings_.dependencyCheckFrames, 0), std::move(done)});
    if (!tick_) {
        tick_ = Engine::FrameLoop::Current().Register(Engine::FrameSlot::PlatformEvents, [this] { Tick(); });
    }
}

Task<DependencyStatus> TelemetrySdk::CheckAndFixDependenciesAsync(CancellationToken token) {
    CompletionSource<DependencyStatus> source;
    auto task = source.Task();
    // An already cancelled token starts no check: nothing is recorded and the counter stays put.
    if (token.IsCancellationRequested()) {
        source.TrySetCanceled(token);
        return task;
    }
    // Shared because a std::function needs a copyable callback, and its copies must dispose the
    // same registration that is filled in below. It stays empty for a token that cannot be
    // cancelled.
    auto registration = std::make_shared<CancellationTokenRegistration>();
    if (token.CanBeCanceled()) {
        *registration = token.Register([source, token]() mutable { source.TrySetCanceled(token); });
    }
    CheckAndFixDependencies([source, registration](DependencyStatus status) mutable {
        registration->Dispose();
        source.TrySetResult(status);
    });
    return task;
}

void TelemetrySdk::Tick() {
    // Checks started by a callback below wait for the next frame.
    const std::size_t count = pending_.size();
    std::vector<std::function<void(DependencyStatus)>> finished;
    for (std::size_t i = 0; i < count; ++i) {
        if (--pending_[i].framesLeft <= 0) {
            // Callbacks are moved out and run only after the queue is tidy, since one may start a
            // new check and grow pending_.
            finished.push_back(std::exchange(pending_[i].done, nullptr));
        }
    }
    std::erase_if(pending_, [](const PendingCheck& check) { return check.framesLeft <= 0; });
    // Done before the callbacks: if one starts a check, it finds tick_ empty and registers again.
    // Resetting afterwards would strand that check.
    if (pending_.empty()) {
        tick_.Reset();
    }
    for (auto& done : finished) {
        recorder_.Record("DependencyStatus", {{"status", std::string(ToString(settings_.dependencyStatus))}});
        if (done) {
            done(settings_.dependencyStatus);
        }
    }
}

const TelemetryApp& TelemetrySdk::DefaultInstance() {
    if (!hasApp_) {
        hasApp_ = true;
        app_.name = settings_.appName;
        recorder_.Record("DefaultInstance", {{"name", app_.name}});
    }
    return app_;
}

void TelemetrySdk::SetCrashCollectionEnabled(bool enabled) {
    crashCollection_ = enabled;
    recorder_.Record("SetCrashCollectionEnabled", {{"enabled", Flag(enabled)}});
}

void TelemetrySdk::Log(std::string_view message) {
    recorder_.Record("Log", {{"message", message}});
}

void TelemetrySdk::RecordException(std::exception_ptr exception) {
    recorder_.Record("RecordException", {{"exception", Engine::DescribeException(exception)}});
}

void TelemetrySdk::SetCustomKey(std::string_view key, std::string_view value) {
    customKeys_.insert_or_assign(std::string(key), std::string(value));
    recorder_.Record("SetCustomKey", {{"key", key}, {"value", value}});
}

void TelemetrySdk::SetCrashUserId(std::string_view id) {
    crashUserId_ = id;
    recorder_.Record("SetCrashUserId", {{"userId", crashUserId_}});
}

void TelemetrySdk::SetAnalyticsCollectionEnabled(bool enabled) {
    analyticsCollection_ = enabled;
    recorder_.Record("SetAnalyticsCollectionEnabled", {{"enabled", Flag(enabled)}});
}

void TelemetrySdk::SetAnalyticsUserId(std::string_view id) {
    analyticsUserId_ = id;
    recorder_.Record("SetAnalyticsUserId", {{"userId", analyticsUserId_}});
}

void TelemetrySdk::LogEvent(std::string_view name, Fields parameters) {
    // The event's own fields go first. With a parameter also called "name", Field("name") still
    // returns the event's name, while the JSON line takes the parameter's value.
    Fields fields{{"name", std::string(name)}, {"collected", Flag(analyticsCollection_)}};
    for (auto& parameter : parameters) {
        fields.push_back(std::move(parameter));
    }
    recorder_.Record("LogEvent", std::move(fields));
}

}  // namespace Kestrel::Sdk
