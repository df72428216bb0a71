/*
 * Keeps one runtime's application state and answers the static Application, SystemInfo and
 * GUIUtility calls from whichever runtime is current. Requests such as quitting or opening a URL
 * are only recorded for others to read. Focus, pause and quit notices store the new state first,
 * then reach the components, then the event's subscribers. The device id is settled on first
 * request and remembered from then on.
 */
#include "platform/engine/app/Application.h"

#include <fstream>
#include <limits>
#include <random>

#include <fmt/format.h>
#include <unistd.h>

#include "platform/engine/Debug.h"
#include "platform/engine/objects/Lifecycle.h"

namespace Kestrel::Engine {

namespace {

// Decides whether a stored id can be reused. Upper-case digits and any other length are refused,
// which makes the caller create a new id.
bool IsDeviceId(const std::string& text) {
    if (text.size() != 32) {
        return false;
    }
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

std::string NewDeviceId() {
    std::random_device device;
    std::string id;
    for (int i = 0; i < 4; ++i) {
        // Zero padding keeps each part at 8 digits, so four parts give 32: a draw of 42 becomes
        // "0000002a". Unpadded, a small draw would yield an id that IsDeviceId rejects on the next
        // start.
        id += fmt::format("{:08x}", static_cast<std::uint32_t>(device()));
    }
    return id;
}

ApplicationState& Current() {
    return Runtime::Current().GetApplication();
}

}  // namespace

std::string_view ToString(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
        case RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case RuntimePlatform::WindowsPlayer:
            return "WindowsPlayer";
        case RuntimePlatform::OSXPlayer:
            return "OSXPlayer";
    }
    // A value matching none of the cases reads as Android.
    return "Android";
}

ApplicationState::ApplicationState(Runtime& runtime, const RuntimeOptions& options)
    : runtime_(runtime),
      persistentDataPath_(options.persistentDataPath),
      version_(options.version),
      platform_(options.platform) {}

void ApplicationState::SetTargetFrameRate(int framesPerSecond) {
    // Setting the current value again raises nothing. Since the new value is stored before the
    // event, a handler that sets the same rate returns here instead of recursing.
    if (targetFrameRate_ == framesPerSecond) {
        return;
    }
    targetFrameRate_ = framesPerSecond;
    targetFrameRateChanged_.Raise(framesPerSecond);
}

void ApplicationState::OpenURL(std::string url) {
    Debug::Log("Application.OpenURL: " + url);
    openedUrls_.push_back(std::move(url));
}

void ApplicationState::Quit(int exitCode) {
    // Stops nothing by itself: the flag has to be polled through IsQuitRequested. A later call
    // replaces the exit code.
    quitRequested_ = true;
    exitCode_ = exitCode;
}

void ApplicationState::SetFocus(bool hasFocus) {
    // Stored before the broadcast so that callbacks asking IsFocused see the new value. Nothing is
    // compared with the old value, so a repeated call notifies again.
    focused_ = hasFocus;
    runtime_.GetLifecycle().BroadcastFocus(hasFocus);
    focusChanged_.Raise(hasFocus);
}

void ApplicationState::SetPaused(bool paused) {
    paused_ = paused;
    runtime_.GetLifecycle().BroadcastPause(paused);
    pauseChanged_.Raise(paused);
}

void ApplicationState::NotifyQuitting() {
    if (quittingNotified_) {
        return;
    }
    // Set before the broadcast, so a callback that leads back here returns at once and nobody is
    // told twice.
    quittingNotified_ = true;
    runtime_.GetLifecycle().BroadcastQuit();
    quitting_.Raise();
}

const std::string& ApplicationState::DeviceUniqueIdentifier() {
    if (!deviceId_.empty()) {
        return deviceId_;
    }
    // With no folder to keep it in, the id lasts only as long as this object.
    if (persistentDataPath_.empty()) {
        deviceId_ = NewDeviceId();
        return deviceId_;
    }
    const auto file = persistentDataPath_ / std::string(DeviceIdFileName);
    {
        // The inner scope closes the input before the same path is opened for writing below. Only
        // the first line counts; a missing, empty or malformed file falls through and is replaced
        // with a new id.
        std::ifstream in(file);
        std::string text;
        if (in && std::getline(in, text) && IsDeviceId(text)) {
            deviceId_ = text;
            return deviceId_;
        }
    }
    deviceId_ = NewDeviceId();
    std::error_code error;
    // The error_code overload reports failure without throwing. The result isn't examined because
    // a missing folder also makes opening the file fail, which the stream check catches.
    std::filesystem::create_directories(persistentDataPath_, error);
    std::ofstream out(file, std::ios::trunc);
    out << deviceId_ << '\n';
    // A failure costs only persistence: the id stays valid for this run, and a later start may get
    // another.
    if (!out) {
        Debug::LogWarning(fmt::format("The device id could not be kept in \"{}\"", file.string()));
    }
    return deviceId_;
}

int ApplicationState::SystemMemorySize() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    long long kilobytes = 0;
    while (meminfo >> key) {
        // The value is in kilobytes: "MemTotal: 16384000 kB" gives 16000. If the number can't be
        // read, the stream enters a failed state, the loop ends and sysconf is asked instead.
        if (key == "MemTotal:" && meminfo >> kilobytes) {
            return static_cast<int>(kilobytes / 1024);
        }
        // Skips the rest of the line so that the next word read is again a key.
        meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // Widening to long long before multiplying avoids overflow where long has 32 bits. For
    // example, 4194304 pages of 4096 bytes give 16384. sysconf returns -1 for a value it can't
    // determine, and the result is then 0.
    return pages > 0 && pageSize > 0
               ? static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024))
               : 0;
}

const std::filesystem::path& Application::PersistentDataPath() {
    return Current().PersistentDataPath();
}
const std::string& Application::Version() {
    return Current().Version();
}
RuntimePlatform Application::Platform() {
    return Current().Platform();
}
bool Application::IsEditor() {
    return Current().IsEditor();
}
bool Application::IsPlaying() {
    return Current().IsPlaying();
}
bool Application::IsFocused() {
    return Current().IsFocused();
}
int Application::TargetFrameRate() {
    return Current().TargetFrameRate();
}
void Application::SetTargetFrameRate(int framesPerSecond) {
    Current().SetTargetFrameRate(framesPerSecond);
}
void Application::OpenURL(std::string url) {
    Current().OpenURL(std::move(url));
}
void Application::Quit(int exitCode) {
    Current().Quit(exitCode);
}
Event<bool>& Application::FocusChanged() {
    return Current().FocusChanged();
}
Event<>& Application::Quitting() {
    return Current().Quitting();
}

const std::string& SystemInfo::DeviceUniqueIdentifier() {
    return Current().DeviceUniqueIdentifier();
}
std::string_view SystemInfo::GraphicsDeviceName() {
    return Runtime::Current().GetDevice().graphicsDeviceName;
}
int SystemInfo::SystemMemorySize() {
    // Asks the machine directly, so unlike the other properties here it needs no current runtime.
    return ApplicationState::SystemMemorySize();
}

namespace {
// Returned as mutable because the clipboard setter writes through it; the lookup is repeated on
// each call, so a change of current runtime takes effect at once.
DeviceInfo& Device() {
    return Runtime::Current().GetDevice();
}
}  // namespace

const std::string& SystemInfo::OperatingSystem() {
    return Device().operatingSystem;
}
const std::string& SystemInfo::DeviceName() {
    return Device().deviceName;
}
const std::string& SystemInfo::DeviceModel() {
    return Device().deviceModel;
}
float SystemInfo::BatteryLevel() {
    return Device().batteryLevel;
}
BatteryStatus SystemInfo::GetBatteryStatus() {
    return Device().batteryStatus;
}
const std::string& SystemInfo::ProcessorType() {
    return Device().processorType;
}
int SystemInfo::ProcessorCount() {
    return Device().processorCount;
}
const std::string& SystemInfo::GraphicsDeviceVendor() {
    return Device().graphicsDeviceVendor;
}
GraphicsDeviceType SystemInfo::GetGraphicsDeviceType() {
    return Device().graphicsDeviceType;
}
int SystemInfo::GraphicsMemorySize() {
    return Device().graphicsMemorySize;
}
int SystemInfo::MaxTextureSize() {
    return Device().maxTextureSize;
}

const std::string& GUIUtility::SystemCopyBuffer() {
    // This refers to the device's own string, so a caller that needs the text after a later
    // SetSystemCopyBuffer must copy it.
    return Device().clipboard;
}
void GUIUtility::SetSystemCopyBuffer(std::string text) {
    Device().clipboard = std::move(text);
}

}  // namespace Kestrel::Engine
