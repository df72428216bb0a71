/*
 * Measures the frame rate and gathers device readings for analytics. The container ticks
 * FPSCounter, which averages frames over an interval and keeps the last result; PerformanceTracker
 * reads that result together with memory, disk and battery when a snapshot is asked for. Device
 * metadata takes another path: it is collected on demand and then kept. PerformanceInstaller wires
 * these parts, with the calculators in a sub-container of their own.
 */
#include "analytics/performance/PerformanceTracker.h"

#include <string_view>

#include "platform/di/Container.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/camera/Screen.h"
#include "platform/json/Reader.h"

namespace Kestrel::Analytics {
namespace {

// The headless engine's own version, as the metadata reports it.
constexpr std::string_view EngineVersion = "Kestrel 1.0";

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

void PerformanceSettings::ReadJson(const Json::Reader& reader) { reader("fpsInterval", fpsInterval); }

FPSCounter::FPSCounter(float updateInterval) : updateInterval_(updateInterval) {}

void FPSCounter::Tick() {
    const auto& time = Engine::FrameLoop::Current().Time();
    Advance(time.DeltaTime(), time.UnscaledDeltaTime());
}

// Averages the rates of the frames, not frames over time: with an interval of 0.375, steps of
// 0.125 and 0.25 have rates 8 and 4, so 6 is published. remainTime_ starts at 0, so the very first
// frame with a step publishes at once.
void FPSCounter::Advance(float scaledDelta, float unscaledDelta) {
    if (unscaledDelta > 0) {
        framesDrawnInTheInterval_ += 1;
        framesAccumulated_ += 1.0f / unscaledDelta;
    }
    // Counted in scaled time: at half speed an interval of 0.3 lasts 0.6 real seconds.
    remainTime_ -= scaledDelta;
    // The frame count guards the division when the interval ends on frames without a step.
    if (remainTime_ <= 0 && framesDrawnInTheInterval_ > 0) {
        // A float step of 1/60 s reads back as 59.99999 frames per second: a hair of tolerance
        // keeps the truncation from losing a whole frame.
        fps_ = static_cast<int>(framesAccumulated_ / framesDrawnInTheInterval_ + 0.001f);
        framesAccumulated_ = 0;
        framesDrawnInTheInterval_ = 0;
        // Set afresh, not added to, so time past the end of the interval is not carried over.
        remainTime_ = updateInterval_;
    }
}

PerformanceTracker::PerformanceTracker(std::shared_ptr<IRamCalculator> ram, std::shared_ptr<IDiskCalculator> disk,
                                       std::shared_ptr<IFPSCounter> fpsCounter)
    : ram_(std::move(ram)), disk_(std::move(disk)), fpsCounter_(std::move(fpsCounter)) {}

Performance PerformanceTracker::GetPerformance() {
    Performance performance;
    performance.ram = ram_->GetFreeRam();
    performance.disk = disk_->GetDiskMemory();
    // The inner cast cuts the fraction: a level of 0.876 becomes 87.
    performance.battery = static_cast<float>(static_cast<int>(Engine::SystemInfo::BatteryLevel() * 100.0f));
    performance.fps = fpsCounter_->FPS();
    performance.batteryStatus = Engine::SystemInfo::GetBatteryStatus();
    return performance;
}

Metadata PerformanceTracker::Metadata() {
    // A blank OS version marks the cache as unfilled; a device that reports a blank one is read
    // again at each call.
    if (IsBlank(metadata_.osVersion)) {
        const Engine::DeviceInfo& device = Engine::Runtime::Current().GetDevice();
        // Qualified because the plain name means this method here.
        Analytics::Metadata m;
        m.osVersion = device.operatingSystemVersion;
        m.deviceBrand = device.deviceName;
        m.deviceModel = device.deviceModel;
        m.engineVersion = std::string(EngineVersion);
        m.isDebugBuild = device.isDebugBuild;
        m.systemMemorySize = Engine::SystemInfo::SystemMemorySize();
        m.processorType = device.processorType;
        m.processorCount = device.processorCount;
        m.processorFrequency = device.processorFrequency;
        m.graphicsDeviceID = device.graphicsDeviceId;
        m.graphicsDeviceVendorID = device.graphicsDeviceVendorId;
        m.graphicsDeviceName = device.graphicsDeviceName;
        m.graphicsDeviceVendor = device.graphicsDeviceVendor;
        m.graphicsDeviceVersion = device.graphicsDeviceVersion;
        m.graphicsDeviceType = std::string(Engine::ToString(device.graphicsDeviceType));
        m.graphicsMemorySize = device.graphicsMemorySize;
        m.graphicsShaderLevel = device.graphicsShaderLevel;
        m.supportedRenderTargetCount = device.supportedRenderTargetCount;
        m.copyTextureSupport = device.copyTextureSupport;
        m.maxTextureSize = device.maxTextureSize;
        m.screenResolution = std::to_string(Engine::Screen::Width()) + "x" + std::to_string(Engine::Screen::Height());
        m.dpi = Engine::Screen::Dpi();
        m.refreshRate = Engine::Screen::CurrentResolution().refreshRate;
        metadata_ = std::move(m);
    }
    return metadata_;
}

// IFPSCounter is bound in c and not in the sub-container, so the tracker's counter has to come
// from the parent.
void PerformanceInstaller::InstallBindings(Di::Container& c) {
    auto sub = c.CreateSubContainer();
    sub->Bind<PerformanceTracker>().AsSingle();
    sub->Bind<IRamCalculator>().To<AndroidRamCalculator>().AsSingle();
    sub->Bind<IDiskCalculator>().To<AndroidDiskCalculator>().AsSingle();
    c.BindInterfacesAndSelfTo<PerformanceTracker, IPerformanceTracker>().FromSubContainerResolve(sub).AsSingle().NonLazy();
    c.BindInterfacesAndSelfTo<FPSCounter, IFPSCounter, Di::ITickable>().AsSingle().WithArguments(settings_.fpsInterval);
}

}  // namespace Kestrel::Analytics
