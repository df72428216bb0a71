#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Event.h"
#include "platform/engine/app/DeviceInfo.h"
#include "platform/engine/app/Runtime.h"

namespace Kestrel::Engine {

std::string_view ToString(RuntimePlatform platform);

// What the engine knows of the application and the device it runs on. The runtime feeds it the
// focus and pause changes of the platform events; nothing here touches the outside world: an opened
// URL is recorded and logged, never opened.
class ApplicationState {
public:
    // The device's graphics card as the engine reports it when nothing is drawn.
    static constexpr std::string_view HeadlessGraphicsDeviceName = "Null Device";
    // Under the persistent data folder: the device id, created on first use.
    static constexpr std::string_view DeviceIdFileName = "device-id";

    ApplicationState(Runtime& runtime, const RuntimeOptions& options);

    const std::filesystem::path& PersistentDataPath() const { return persistentDataPath_; }
    const std::string& Version() const { return version_; }
    RuntimePlatform Platform() const { return platform_; }
    bool IsEditor() const { return false; }
    bool IsPlaying() const { return true; }
    bool IsFocused() const { return focused_; }
    bool IsPaused() const { return paused_; }

    // -1: the platform's default.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond);
    Event<int>& TargetFrameRateChanged() { return targetFrameRateChanged_; }

    void OpenURL(std::string url);
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

    // Asks the player to stop after this frame.
    void Quit(int exitCode = 0);
    bool IsQuitRequested() const { return quitRequested_; }
    int ExitCode() const { return exitCode_; }

    // Each change, in the order the platform reported it: first the components' OnApplicationFocus /
    // OnApplicationPause, then these events.
    Event<bool>& FocusChanged() { return focusChanged_; }
    Event<bool>& PauseChanged() { return pauseChanged_; }
    // Once, when the application ends: after the components' OnApplicationQuit.
    Event<>& Quitting() { return quitting_; }

    void SetFocus(bool hasFocus);
    void SetPaused(bool paused);
    void NotifyQuitting();

    // A random id made once per persistent data folder and kept in it (32 lower-case hex digits).
    const std::string& DeviceUniqueIdentifier();
    // Megabytes of the machine's memory.
    static int SystemMemorySize();

private:
    Runtime& runtime_;
    std::filesystem::path persistentDataPath_;
    std::string version_;
    RuntimePlatform platform_;
    bool focused_ = true;
    bool paused_ = false;
    int targetFrameRate_ = -1;
    bool quitRequested_ = false;
    bool quittingNotified_ = false;
    int exitCode_ = 0;
    std::vector<std::string> openedUrls_;
    std::string deviceId_;
    Event<int> targetFrameRateChanged_;
    Event<bool> focusChanged_;
    Event<bool> pauseChanged_;
    Event<> quitting_;
};

// The engine's static view of the current runtime's application.
struct Application {
    static const std::filesystem::path& PersistentDataPath();
    static const std::string& Version();
    static RuntimePlatform Platform();
    static bool IsEditor();
    static bool IsPlaying();
    static bool IsFocused();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    static void OpenURL(std::string url);
    static void Quit(int exitCode = 0);
    static Event<bool>& FocusChanged();
    static Event<>& Quitting();
};

// The current runtime's device (DeviceInfo) as the engine's static properties read it.
struct SystemInfo {
    static const std::string& DeviceUniqueIdentifier();
    static std::string_view GraphicsDeviceName();
    static int SystemMemorySize();
    static const std::string& OperatingSystem();
    static const std::string& DeviceName();
    static const std::string& DeviceModel();
    static float BatteryLevel();
    static BatteryStatus GetBatteryStatus();
    static const std::string& ProcessorType();
    static int ProcessorCount();
    static const std::string& GraphicsDeviceVendor();
    static GraphicsDeviceType GetGraphicsDeviceType();
    static int GraphicsMemorySize();
    static int MaxTextureSize();
};

// The device's clipboard (the engine's system copy buffer).
struct GUIUtility {
    static const std::string& SystemCopyBuffer();
    static void SetSystemCopyBuffer(std::string text);
};

}  // namespace Kestrel::Engine
