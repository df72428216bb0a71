/*
 * Declares the frame-rate counter, the performance snapshot and the device metadata, with
 * interfaces between the tracker and its sources. The tracker depends on those interfaces alone,
 * so a RAM, disk or frame-rate source is replaced by binding another class. A Performance is
 * filled anew at each request, while the Metadata stays inside the tracker. The counter has a rate
 * to give once it is being ticked.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/assets/DataAsset.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/di/Installer.h"
#include "platform/engine/app/DeviceInfo.h"

namespace Kestrel::Analytics {

// Seconds of one frame-rate measuring interval.
struct PerformanceSettings final : DataAsset {
    // Zero or less makes the counter publish at each frame that has a step.
    float fpsInterval = 0.3f;

    void ReadJson(const Json::Reader& reader) override;
};

// A snapshot of values that change while the game runs; the fields are read one after another, not
// at one instant.
struct Performance {
    std::int32_t fps = 0;
    std::int64_t ram = 0;
    std::int64_t disk = 0;
    // Whole percent; -100 when the device reports no level.
    float battery = 0;
    Engine::BatteryStatus batteryStatus = Engine::BatteryStatus::Unknown;
};

// The device's properties, read once.
struct Metadata {
    // Doubles as the cache mark: PerformanceTracker takes a blank value as not read yet.
    std::string osVersion;
    std::string deviceBrand;
    std::string deviceModel;
    std::string engineVersion;
    bool isDebugBuild = false;
    int systemMemorySize = 0;
    std::string processorType;
    int processorCount = 0;
    int processorFrequency = 0;
    int graphicsDeviceID = 0;
    int graphicsDeviceVendorID = 0;
    std::string graphicsDeviceName;
    std::string graphicsDeviceVendor;
    std::string graphicsDeviceVersion;
    std::string graphicsDeviceType;
    int graphicsMemorySize = 0;
    int graphicsShaderLevel = 0;
    int supportedRenderTargetCount = 0;
    std::string copyTextureSupport;
    int maxTextureSize = 0;
    std::string screenResolution;
    float dpi = 0;
    int refreshRate = 0;
};

class IPerformanceTracker {
public:
    virtual ~IPerformanceTracker() = default;
    // The return type is qualified because the method hides the struct's name inside the class.
    virtual Analytics::Metadata Metadata() = 0;
    virtual Performance GetPerformance() = 0;
};

class IFPSCounter {
public:
    virtual ~IFPSCounter() = default;
    virtual int FPS() const = 0;
};

class IRamCalculator {
public:
    virtual ~IRamCalculator() = default;
    virtual std::int64_t GetFreeRam() = 0;
};

class IDiskCalculator {
public:
    virtual ~IDiskCalculator() = default;
    virtual std::int64_t GetDiskMemory() = 0;
};

// No reading on this platform: 0.
class AndroidRamCalculator final : public IRamCalculator {
public:
    std::int64_t GetFreeRam() override { return 0; }
};
class AndroidDiskCalculator final : public IDiskCalculator {
public:
    std::int64_t GetDiskMemory() override { return 0; }
};
// Answers 0 like the Android class, so swapping the two changes no reading.
class DummyRamCalculator final : public IRamCalculator {
public:
    std::int64_t GetFreeRam() override { return 0; }
};
class DummyDiskCalculator final : public IDiskCalculator {
public:
    std::int64_t GetDiskMemory() override { return 0; }
};

// The average instantaneous frame rate over each interval of scaled time. Each frame contributes
// 1 / its unscaled step, the real rate; a frame with no step (a paused game) contributes nothing,
// so the last rate stays.
class FPSCounter final : public IFPSCounter, public Di::ITickable {
public:
    using Dependencies = Di::Inject<float>;
    explicit FPSCounter(float updateInterval);

    int FPS() const override { return fps_; }
    void Tick() override;
    // One frame with the given steps (the tick reads them from the engine's time).
    void Advance(float scaledDelta, float unscaledDelta);

private:
    float updateInterval_;
    // Sum of the frames' rates, divided by the number below when the interval ends.
    float framesAccumulated_ = 0;
    // Counts the frames with a step; a float, so the division needs no conversion.
    float framesDrawnInTheInterval_ = 0;
    // Scaled seconds left; 0 at first, so the first measured frame gives a rate without waiting.
    float remainTime_ = 0;
    // Stays 0 until a frame with a step has been seen.
    int fps_ = 0;
};

class PerformanceTracker final : public IPerformanceTracker {
public:
    using Dependencies = Di::Inject<std::shared_ptr<IRamCalculator>, std::shared_ptr<IDiskCalculator>,
                                    std::shared_ptr<IFPSCounter>>;
    PerformanceTracker(std::shared_ptr<IRamCalculator> ram, std::shared_ptr<IDiskCalculator> disk,
                       std::shared_ptr<IFPSCounter> fpsCounter);

    Analytics::Metadata Metadata() override;
    Performance GetPerformance() override;

private:
    std::shared_ptr<IRamCalculator> ram_;
    std::shared_ptr<IDiskCalculator> disk_;
    // Must be the counter that gets ticked, or the reported rate stands still.
    std::shared_ptr<IFPSCounter> fpsCounter_;
    // Blank until the first Metadata call; callers get copies.
    Analytics::Metadata metadata_;
};

class PerformanceInstaller final : public Di::Installer {
public:
    explicit PerformanceInstaller(PerformanceSettings settings) : settings_(settings) {}
    void InstallBindings(Di::Container& container) override;

private:
    PerformanceSettings settings_;
};

}  // namespace Kestrel::Analytics
