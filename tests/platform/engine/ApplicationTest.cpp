/*
 * Starts a complete engine from RuntimeOptions and compares the static front, such as Application,
 * SystemInfo and Physics, with the state of the runtime behind it. Platform events are queued and
 * take effect in the next frame, while setters act at once. Several tests write a
 * ProjectSettings.json or a data folder first, because both are read by an engine started
 * afterwards; a new engine is needed to see changed files.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Recorder.h"
#include "TempFolder.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/TagsAndLayers.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/scenes/SceneManager.h"
#include "support/EngineHarness.h"

namespace Kestrel::Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Testing::LogCapture;
using ::testing::MatchesRegex;
using Testing::Recorder;
using Testing::RecorderLog;
using Testing::TempFolder;

// The log pointer is set after AddComponent returns and is dereferenced on quitting, so it must be
// set before the application quits.
class QuitListener : public Component {
public:
    std::vector<std::string>* log = nullptr;
    void OnApplicationQuit() override { log->push_back("OnApplicationQuit"); }
};

TEST(ApplicationTest, FocusAndPauseFromThePlatformReachComponentsThenListeners) {
    RecorderLog log;
    Kestrel::Testing::EngineHarness engine;
    GameObject::Create("A").AddComponent<Recorder>();
    auto& disabled = GameObject::Create("B").AddComponent<Recorder>();
    disabled.SetEnabled(false);
    const auto subscription = Application::FocusChanged().Add(
        [&](bool focus) { log.entries.push_back(focus ? "event:true" : "event:false"); });
    engine.RunFrame();
    // Discards what creation and the first frame logged, so that the next Take starts with the
    // events queued below.
    log.Take();

    engine.events.Enqueue(FocusEvent{false});
    engine.events.Enqueue(PauseEvent{true});
    // Queuing changes nothing yet: the old focus state holds until the next frame handles the
    // events.
    EXPECT_TRUE(Application::IsFocused());
    engine.RunFrame();
    EXPECT_FALSE(Application::IsFocused());
    EXPECT_TRUE(engine.runtime.GetApplication().IsPaused());
    const auto entries = log.Take();
    // Compares the first three entries and ignores the rest of the frame. B is disabled, and its
    // absence between A and the listener shows that it is not told. Taking begin() + 3 needs at
    // least three entries.
    EXPECT_THAT(std::vector<std::string>(entries.begin(), entries.begin() + 3),
                ElementsAre("A.Focus:false", "event:false", "A.Pause:true"));
    // The listener refers to the local log, so it is taken off before that log ends.
    Application::FocusChanged().Remove(subscription);
}

TEST(ApplicationTest, OpeningAUrlIsRecordedAndLoggedOnly) {
    Kestrel::Testing::EngineHarness engine;
    // Begins after the engine has started, so lines logged during the start are not part of the
    // comparison.
    LogCapture capture;
    Application::OpenURL("https://example.org/terms");
    EXPECT_THAT(engine.runtime.GetApplication().OpenedUrls(), ElementsAre("https://example.org/terms"));
    EXPECT_THAT(capture.Lines(), ElementsAre("Log: Application.OpenURL: https://example.org/terms"));
}

TEST(ApplicationTest, SettingsQuitAndTheQuittingCallbacks) {
    // Declared before the engine and so destroyed after it, because a component and a listener
    // inside the engine write to it.
    std::vector<std::string> log;
    Kestrel::Testing::EngineHarness engine(RuntimeOptions{{}, "/data", "1.4.0", RuntimePlatform::Android});
    EXPECT_EQ(Application::PersistentDataPath(), "/data");
    EXPECT_EQ(Application::Version(), "1.4.0");
    EXPECT_EQ(ToString(Application::Platform()), "Android");
    EXPECT_FALSE(Application::IsEditor());
    EXPECT_TRUE(Application::IsPlaying());
    EXPECT_EQ(SystemInfo::GraphicsDeviceName(), "Null Device");
    EXPECT_GT(SystemInfo::SystemMemorySize(), 0);

    int changedTo = 0;
    engine.runtime.GetApplication().TargetFrameRateChanged().Add([&](int rate) { changedTo = rate; });
    Application::SetTargetFrameRate(30);
    EXPECT_EQ(Application::TargetFrameRate(), 30);
    EXPECT_EQ(changedTo, 30);

    GameObject::Create("Q").AddComponent<QuitListener>().log = &log;
    Application::Quitting().Add([&] { log.push_back("Quitting"); });
    // The exit code is kept with the request. The request and two notifications together give one
    // call per callback, the component's before the listener's.
    Application::Quit(3);
    EXPECT_TRUE(engine.runtime.GetApplication().IsQuitRequested());
    EXPECT_EQ(engine.runtime.GetApplication().ExitCode(), 3);
    engine.runtime.GetApplication().NotifyQuitting();
    engine.runtime.GetApplication().NotifyQuitting();
    EXPECT_THAT(log, ElementsAre("OnApplicationQuit", "Quitting"));
}

// Each engine lives in its own block and has ended before the next one starts, so an equal id can
// only have come from the data folder.
TEST(ApplicationTest, TheDeviceIdIsKeptPerDataFolder) {
    TempFolder first;
    TempFolder second;
    std::string id;
    {
        Kestrel::Testing::EngineHarness engine(RuntimeOptions{{}, first.Path() / "data"});
        id = SystemInfo::DeviceUniqueIdentifier();
        EXPECT_THAT(id, MatchesRegex("[0-9a-f]{32}"));
    }
    {
        Kestrel::Testing::EngineHarness engine(RuntimeOptions{{}, first.Path() / "data"});
        EXPECT_EQ(SystemInfo::DeviceUniqueIdentifier(), id);
    }
    {
        Kestrel::Testing::EngineHarness engine(RuntimeOptions{{}, second.Path()});
        EXPECT_NE(SystemInfo::DeviceUniqueIdentifier(), id);
    }
    // A damaged file is replaced by a new id.
    first.Write("data/device-id", "not an id\n");
    Kestrel::Testing::EngineHarness engine(RuntimeOptions{{}, first.Path() / "data"});
    const std::string replaced = SystemInfo::DeviceUniqueIdentifier();
    EXPECT_THAT(replaced, MatchesRegex("[0-9a-f]{32}"));
    EXPECT_NE(replaced, id);
}

TEST(ProjectSettingsTest, TheContentPacksSettingsConfigureTheRuntime) {
    TempFolder content;
    // The physics section refers to layers by the names given in the same file: the pair "Unit",
    // "Unit" becomes layers 9 and 9, while Ground and Unit, 8 and 9, still collide.
    content.Write("ProjectSettings.json", R"({
        "layers": {"8": "Ground", "9": "Unit"}, "tags": ["UICamera"], "scenes": ["Boot", "Stage"],
        "physics": {"gravity": [0, -20, 0], "queriesHitTriggers": false, "gridCellSize": 8,
                    "ignoreLayerCollisions": [["Unit", "Unit"]]}})");
    Kestrel::Testing::EngineHarness engine(RuntimeOptions{content.Path()});
    EXPECT_EQ(LayerMask::NameToLayer("Unit"), 9);
    EXPECT_TRUE(engine.runtime.GetTagsAndLayers().HasTag("UICamera"));
    EXPECT_THAT(engine.runtime.GetSceneManager().BuildScenes(), ElementsAre("Boot", "Stage"));
    EXPECT_EQ(Physics::Gravity(), Vector3(0, -20, 0));
    EXPECT_FALSE(Physics::QueriesHitTriggers());
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 9));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));

    // One faulty settings text and a part of the message it must cause. The message names the
    // field by its path: "ignoreLayerCollisions[0][1]" is the second name of the first pair.
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"layers": {"0": "Mine"}})",
         "ProjectSettings.json, field \"layers.0\": Layer 0 (\"Default\") is built in"},
        {R"({"layers": {"x": "Mine"}})", "field \"layers.x\": a layer is keyed by its number"},
        {R"({"layers": {"8": "Ground"}, "physics": {"ignoreLayerCollisions": [["Ground", "Sky"]]}})",
         "field \"physics.ignoreLayerCollisions[0][1]\": unknown layer \"Sky\""},
        {R"({"scene": []})", "field \"scene\": unknown field"},
        {R"({"tags": [1]})", "field \"tags[0]\": expected a string"},
        {R"({"device": {"batteryLevel": 1.5}})", "field \"device.batteryLevel\": must be within 0..1"},
        {R"({"device": {"maxTextureSize": 0}})", "field \"device.maxTextureSize\": must be at least 1"},
        {R"({"device": {"batteryStatus": "Dead"}})", "BatteryStatus value \"Dead\""},
        {R"({"device": {"brand": "X"}})", "field \"device.brand\": unknown field"},
    };
    for (const auto& c : cases) {
        TempFolder bad;
        bad.Write("ProjectSettings.json", c.text);
        try {
            Kestrel::Testing::EngineHarness broken(RuntimeOptions{bad.Path()});
            // Reached if the engine starts in spite of the fault. It records a failure without
            // leaving the loop, so the remaining cases are still tried. An exception of another
            // type is not caught here and fails the test.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const FormatException& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.expected));
        }
    }
}

TEST(DeviceInfoTest, TheDeviceIsAPlausiblePhoneUnlessTheProjectSaysOtherwise) {
    {
        // Without a content folder the device values come from defaults, and the system language
        // from the culture: "ru-RU" becomes "Russian".
        Kestrel::Testing::EngineHarness engine(
            RuntimeOptions{{}, {}, "0.0.0", RuntimePlatform::Android, "ru-RU"});
        EXPECT_EQ(engine.runtime.GetDevice().systemLanguage, "Russian");
        EXPECT_EQ(SystemInfo::GetGraphicsDeviceType(), GraphicsDeviceType::Null);
        EXPECT_GT(SystemInfo::ProcessorCount(), 0);
        EXPECT_GE(SystemInfo::BatteryLevel(), 0.0f);
    }
    TempFolder content;
    // A battery level of -1 is accepted here although it lies outside 0..1, the range that refuses
    // 1.5 in the cases above.
    content.Write("ProjectSettings.json", R"({"device": {"deviceModel": "Pixel 7", "batteryLevel": -1,
        "batteryStatus": "Charging", "graphicsDeviceType": "Vulkan", "maxTextureSize": 4096,
        "systemLanguage": "German"}})");
    Kestrel::Testing::EngineHarness engine(RuntimeOptions{content.Path()});
    EXPECT_EQ(SystemInfo::DeviceModel(), "Pixel 7");
    EXPECT_EQ(SystemInfo::BatteryLevel(), -1.0f);
    EXPECT_EQ(ToString(SystemInfo::GetBatteryStatus()), "Charging");
    EXPECT_EQ(ToString(SystemInfo::GetGraphicsDeviceType()), "Vulkan");
    EXPECT_EQ(SystemInfo::MaxTextureSize(), 4096);
    EXPECT_EQ(engine.runtime.GetDevice().systemLanguage, "German");
    // A field the settings leave out keeps the default of DeviceInfo.
    EXPECT_EQ(SystemInfo::OperatingSystem(), DeviceInfo{}.operatingSystem);

    // A new engine starts with an empty copy buffer, so nothing copied elsewhere shows up here.
    EXPECT_EQ(GUIUtility::SystemCopyBuffer(), "");
    GUIUtility::SetSystemCopyBuffer("user-42");
    EXPECT_EQ(GUIUtility::SystemCopyBuffer(), "user-42");
}

}  // namespace
}  // namespace Kestrel::Engine
