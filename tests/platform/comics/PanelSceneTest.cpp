/*
 * Drives a PanelScene and the step state in ComicSteps through the engine harness, frame by frame.
 * A scene is created on its own object, given a step count and started; its start task ends on the
 * following frame or is cancelled. The target step and the interpolated step belong to ComicSteps
 * and not to a scene, so they outlive the scenes and the fixture resets them before and after a
 * test. The last test takes the scene and its panels from scene text instead.
 */
#include "platform/comics/PanelScene.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/comics/ComicSteps.h"
#include "platform/comics/Registration.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/SceneManager.h"
#include "support/EngineHarness.h"

namespace Kestrel::Comics {
namespace {

// Starts the scene and destroys its object as soon as it has started.
Task<> Present(PanelScene& scene) {
    auto start = scene.StartRoutine();
    co_await start;
    // The scene lives on this object, so the reference dangles from here on and nothing may use it
    // afterwards.
    Engine::Object::DestroyImmediate(&scene.GetGameObject());
}

// The count is set before the caller can start the scene. The returned reference belongs to the
// game object and is valid until that object is destroyed.
PanelScene& MakeScene(int steps) {
    auto& scene = Engine::GameObject::Create("Comic").AddComponent<PanelScene>();
    scene.SetStepCount(steps);
    return scene;
}

class PanelSceneTest : public ::testing::Test {
protected:
    void SetUp() override { ComicSteps::Reset(); }
    void TearDown() override { ComicSteps::Reset(); }

    Testing::EngineHarness harness{{}, 0.1f};
};

TEST_F(PanelSceneTest, StartEndsAtTheNextFrameOrCancelledWhenTheSceneGoes) {
    auto& scene = MakeScene(3);
    auto start = scene.StartRoutine();
    EXPECT_TRUE(scene.IsStarting());
    EXPECT_FALSE(start.IsCompleted());
    harness.RunFrame();
    EXPECT_TRUE(start.IsCompletedSuccessfully());
    EXPECT_TRUE(scene.IsStarted());

    auto& other = MakeScene(2);
    auto otherStart = other.StartRoutine();
    // Starting again replaces the pending start: the first task is cancelled, and the second is
    // the one that the destruction below cancels.
    auto restart = other.StartRoutine();
    EXPECT_TRUE(otherStart.IsCanceled());
    Engine::Object::DestroyImmediate(&other.GetGameObject());
    EXPECT_TRUE(restart.IsCanceled());

    // The waiter may destroy the scene as soon as it has started.
    const Engine::Ref<PanelScene> ref(&scene);
    auto presented = Present(scene);
    harness.RunFrames(2);
    EXPECT_TRUE(presented.IsCompletedSuccessfully());
    // The Ref tests false once its target is gone, so the check needs no access to the destroyed
    // scene.
    EXPECT_FALSE(ref);
}

TEST_F(PanelSceneTest, StepsMoveToTheTargetAndReportChanges) {
    auto& scene = MakeScene(3);
    auto start = scene.StartRoutine();
    std::vector<std::pair<int, int>> changes;
    // The handler writes to a local vector by reference, so it is valid only while this body runs.
    ComicSteps::OnTargetStepChanged().Add([&](int from, int to) { changes.emplace_back(from, to); });

    ComicSteps::IncrementStep();
    EXPECT_EQ(ComicSteps::TargetStep(), 1);
    EXPECT_FALSE(scene.IsOnLastStep());
    harness.frames.Time().SetTimeScale(0);  // the display moves in real time
    harness.RunFrames(2);
    EXPECT_FLOAT_EQ(ComicSteps::InterpolatedStep(), 0.4f);
    // The display moves 0.2 a frame: 0.4 after two frames. Four more would give 1.2, so 1.0 shows
    // that it stops at the target.
    harness.RunFrames(4);
    EXPECT_FLOAT_EQ(ComicSteps::InterpolatedStep(), 1.0f);

    ComicSteps::IncrementStep();
    ComicSteps::IncrementStep();  // already on the last step
    EXPECT_TRUE(scene.IsOnLastStep());
    // No frame has run since the display reached 1.0, so it never followed the target to 2. One
    // frame back from 1.0 still leaves it above 0.
    ComicSteps::SetTargetStep(0);  // back: the display is now beyond the target
    harness.RunFrame();
    EXPECT_GT(ComicSteps::InterpolatedStep(), static_cast<float>(ComicSteps::TargetStep()));
    // Four calls but three entries: the increment refused on the last step raises no event.
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 0}}));
}

TEST_F(PanelSceneTest, SceneFileGivesStepsAndActivePanelsWithTheirHomes) {
    // The scene text names its component types as strings, so they have to be registered before
    // the load.
    RegisterComponents();
    auto load =
        harness.runtime.GetSceneManager().LoadSceneFromTextAsync("Comic", R"({"objects": [
      {"name": "Comic", "components": [{"type": "PanelScene", "fields": {"stepCount": 4}}], "children": [
        {"name": "First", "components": [{"type": "Panel", "fields": {"homePosition": [0, 2, 0]}}]},
        {"name": "Hidden", "active": false, "components": [{"type": "Panel"}]},
        {"name": "Second", "components": [{"type": "Panel", "fields": {"homePosition": [5, 2, 0]}}]}]}]})",
                                                                 "Comic.json", Engine::LoadSceneMode::Single);
    harness.RunFrames(3);
    ASSERT_TRUE(load->IsDone() && !load->Failed());
    auto* scene = Engine::GameObject::Find("Comic")->GetComponent<PanelScene>();
    EXPECT_EQ(scene->StepCount(), 4);
    const auto panels = scene->Panels();
    // Three children have a Panel, but the inactive one is left out. Index 1 is therefore "Second"
    // and not "Hidden".
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(panels[1]->HomePosition(), Engine::Vector3(5, 2, 0));
}

}  // namespace
}  // namespace Kestrel::Comics
