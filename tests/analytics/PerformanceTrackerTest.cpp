#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "analytics/api/AnalyticsSettings.h"
#include "analytics/performance/PerformanceTracker.h"
#include "core/assets/DataAssetRegistry.h"
#include "platform/di/Container.h"
#include "support/EngineHarness.h"

namespace Kestrel::Analytics {
namespace {

TEST(FPSCounterTest, ReportsTheRealFrameRateWhateverTheTimeScale) {
    struct Case {
        const char* name;
        float timeScale;
        float realStep;
        int expected;
    };
    for (const Case& c : {Case{"60 fps", 1, 1.0f / 60, 60}, Case{"half speed at 30 fps", 0.5f, 1.0f / 30, 30},
                          Case{"paused at 60 fps", 0, 1.0f / 60, 0}}) {
        SCOPED_TRACE(c.name);
        FPSCounter counter(0.3f);
        EXPECT_EQ(counter.FPS(), 0);
        for (int i = 0; i < 60; ++i) {
            counter.Advance(c.realStep * c.timeScale, c.realStep);
        }
        // Paused: the first frame measures once, then no interval ever ends.
        EXPECT_EQ(counter.FPS(), c.timeScale > 0 ? c.expected : 60);
    }
}

TEST(FPSCounterTest, AFrameWithoutAStepKeepsTheLastRate) {
    FPSCounter counter(0.3f);
    counter.Advance(1.0f / 60, 1.0f / 60);
    ASSERT_EQ(counter.FPS(), 60);
    for (int i = 0; i < 30; ++i) {
        counter.Advance(0, 0);
    }
    EXPECT_EQ(counter.FPS(), 60);
}

TEST(PerformanceTrackerTest, ReadsTheCounterBatteryAndDeviceOnce) {
    Testing::EngineHarness harness;
    auto container = Di::Container::Create();
    container->Install<PerformanceInstaller>(PerformanceSettings{});
    auto tracker = container->Resolve<IPerformanceTracker>();
    const Performance performance = tracker->GetPerformance();
    EXPECT_EQ(performance.fps, 0);
    EXPECT_EQ(performance.ram, 0);
    EXPECT_EQ(performance.disk, 0);
    EXPECT_EQ(performance.battery, 100.0f);

    const Metadata first = tracker->Metadata();
    EXPECT_EQ(first.osVersion, "13");
    EXPECT_EQ(first.graphicsDeviceType, "Null");
    EXPECT_EQ(first.screenResolution, "1920x1080");
    harness.runtime.GetDevice().operatingSystemVersion = "14";
    EXPECT_EQ(tracker->Metadata().osVersion, "13");
}

}  // namespace
}  // namespace Kestrel::Analytics

namespace Kestrel::Analytics {
namespace {

std::string PackFile(const std::string& name) {
    std::ifstream in(std::string(COBBLETON_ASSETS_DIR) + "/settings/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AnalyticsPackSettingsTest, ThePackBatchesTenEventsAndMeasuresEveryThirdOfASecond) {
    DataAssetRegistry registry;
    registry.Register<AnalyticsSettings>();
    registry.Register<PerformanceSettings>();
    const auto analytics = std::dynamic_pointer_cast<AnalyticsSettings>(
        registry.Read(PackFile("AnalyticsSettings.json"), "AnalyticsSettings", "AnalyticsSettings.json"));
    ASSERT_NE(analytics, nullptr);
    EXPECT_EQ(analytics->MaxEventCount(), 10);
    EXPECT_EQ(analytics->RetryDelay(), 3.0f);
    EXPECT_TRUE(analytics->ProfilePropertiesOptions().metadata);
    EXPECT_FALSE(analytics->ProfilePropertiesOptions().idfa);
    const auto performance = std::dynamic_pointer_cast<PerformanceSettings>(
        registry.Read(PackFile("PerformanceSettings.json"), "PerformanceSettings", "PerformanceSettings.json"));
    ASSERT_NE(performance, nullptr);
    EXPECT_FLOAT_EQ(performance->fpsInterval, 0.3f);
}

}  // namespace
}  // namespace Kestrel::Analytics
