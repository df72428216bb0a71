/*
 * Runs the fidelity service over a temporary data folder and checks what it applies, announces and
 * saves. Launch stands for an application start: it replaces the controller while the folder,
 * settings and lifecycle dispatcher stay, so a mode can only carry over through the saved record.
 * ExpectMode compares the service's answer with the engine's global frame rate, shader keyword and
 * quality level.
 */
#include "camera/GraphicsFidelityController.h"

#include <memory>
#include <optional>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/storage/RecordFile.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/rendering/GraphicsState.h"
#include "platform/engine/rendering/Shader.h"
#include "support/EngineHarness.h"

namespace Kestrel {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using namespace Engine;

struct GraphicsFidelityTest : ::testing::Test {
    ~GraphicsFidelityTest() override {
        // Empty when a test never launched. Disposal happens in the body, before the dispatcher
        // and the data folder are destroyed.
        if (controller) {
            controller->Dispose();
        }
    }

    // A launch: a new service over the same data folder.
    GraphicsFidelityController& Launch() {
        if (controller) {
            // The dispatcher outlives each launch, so the old service has to let go of it before
            // being replaced; otherwise a pause could still reach it.
            controller->Dispose();
        }
        changes.clear();
        controller.emplace(settings, dispatcher,
                           std::make_shared<GraphicsFidelityController::Storage>(data.Path()));
        // Subscribed before Initialize, because the starting mode is announced there and would be
        // missed afterwards.
        controller->OnFidelityChanged().Add([this](bool isLow) { changes.push_back(isLow); });
        controller->Initialize();
        return *controller;
    }
    void ExpectMode(bool low, int framesPerSecond) {
        EXPECT_EQ(controller->IsLowFidelityMode(), low);
        EXPECT_EQ(Application::TargetFrameRate(), framesPerSecond);
        EXPECT_EQ(Shader::IsKeywordEnabled("_LOWQUALITY_ON"), low);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), low ? 0 : 1);
    }
    // Its presence tells whether a mode was written at all.
    std::filesystem::path File() const { return data.Path() / "data_GraphicsFidelityModeData.dat"; }

    Engine::Testing::TempFolder data;
    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<GraphicsFidelitySettings> settings = std::make_shared<GraphicsFidelitySettings>();
    std::shared_ptr<AppLifecycleDispatcher> dispatcher = std::static_pointer_cast<AppLifecycleDispatcher>(
        GameObject::Create("Lifecycle").AddComponent<AppLifecycleDispatcher>().shared_from_this());
    std::optional<GraphicsFidelityController> controller;
    std::vector<bool> changes;
};

TEST_F(GraphicsFidelityTest, TheFirstLaunchSwitchesToHighFidelityAndAnnouncesIt) {
    Launch();
    ExpectMode(false, 60);
    EXPECT_THAT(changes, ElementsAre(false));
    // Falling back to the default mode is not a choice to save, so no record appears.
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(GraphicsFidelityTest, SettingTheCurrentModeDoesNothing) {
    Launch();
    // Capturing begins after the launch, so only the repeated set can add lines.
    Engine::Testing::LogCapture log;
    controller->SetIsLowFidelityMode(false);
    EXPECT_THAT(changes, ElementsAre(false));
    EXPECT_THAT(log.Lines(), IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(GraphicsFidelityTest, TheModeSurvivesARelaunchWhetherOrNotTheApplicationPausedFirst) {
    for (const bool pause : {true, false}) {
        SCOPED_TRACE(pause);
        // Each round has to begin as a first launch, without the record left by the one before.
        std::filesystem::remove(File());
        Launch();
        controller->SetIsLowFidelityMode(true);
        ExpectMode(true, 30);
        EXPECT_THAT(changes, ElementsAre(false, true));
        if (pause) {
            dispatcher->Pause();
            dispatcher->Unpause();
        }
        Launch();
        ExpectMode(true, 30);
        // Only true: the saved mode is applied directly, without announcing high fidelity first.
        EXPECT_THAT(changes, ElementsAre(true));

        // A pause writes the mode as it stands.
        std::filesystem::remove(File());
        dispatcher->Pause();
        dispatcher->Unpause();
        Launch();
        ExpectMode(true, 30);
        controller->SetIsLowFidelityMode(false);
        Launch();
        ExpectMode(false, 60);
    }
}

TEST_F(GraphicsFidelityTest, AnUnlimitedTargetSetsZero) {
    // The controller shares this settings object, so the limit is changed before the launch.
    settings->lowTargetFPS = TargetFPS::FramerateUnlimited;
    Launch().SetIsLowFidelityMode(true);
    EXPECT_EQ(Application::TargetFrameRate(), 0);
}

TEST_F(GraphicsFidelityTest, AnUnreadableRecordStartsInHighFidelity) {
    Launch().SetIsLowFidelityMode(true);
    // Written while the first service is alive. The next launch disposes that service before
    // reading, and the broken text must still be there to be read.
    RecordFile::Write(File(), "{not json");
    Engine::Testing::LogCapture log;
    Launch();
    ExpectMode(false, 60);
    EXPECT_THAT(log.Lines(), Contains(HasSubstr("Exception")));
}

TEST_F(GraphicsFidelityTest, AfterDisposalPausesWriteNothing) {
    Launch();
    // The fixture's destructor disposes the same controller again, so a second Dispose must do no
    // harm.
    controller->Dispose();
    dispatcher->Pause();
    EXPECT_FALSE(std::filesystem::exists(File()));
}

}  // namespace
}  // namespace Kestrel
