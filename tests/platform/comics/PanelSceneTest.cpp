#include "platform/comics/PanelScene.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/comics/ComicSteps.h"
#include "support/FrameHarness.h"

namespace Kestrel::Comics {
namespace {

Task<> Present(std::unique_ptr<PanelScene>& scene) {
    auto start = scene->StartRoutine();
    co_await start;
    scene.reset();
}

class PanelSceneTest : public ::testing::Test {
protected:
    void SetUp() override { ComicSteps::Reset(); }
    void TearDown() override { ComicSteps::Reset(); }

    Testing::FrameHarness harness{0.1f};
};

TEST_F(PanelSceneTest, StartEndsAtTheNextFrameOrCancelledWhenTheSceneGoes) {
    auto scene = std::make_unique<PanelScene>();
    scene->SetStepCount(3);
    auto start = scene->StartRoutine();
    EXPECT_TRUE(scene->IsStarting());
    EXPECT_FALSE(start.IsCompleted());
    harness.RunFrame();
    EXPECT_TRUE(start.IsCompletedSuccessfully());
    EXPECT_TRUE(scene->IsStarted());

    auto other = std::make_unique<PanelScene>();
    auto otherStart = other->StartRoutine();
    auto restart = other->StartRoutine();
    EXPECT_TRUE(otherStart.IsCanceled());
    other.reset();
    EXPECT_TRUE(restart.IsCanceled());

    // The waiter may destroy the scene as soon as it has started.
    auto presented = Present(scene);
    harness.RunFrames(2);
    EXPECT_TRUE(presented.IsCompletedSuccessfully());
    EXPECT_EQ(scene, nullptr);
}

TEST_F(PanelSceneTest, StepsMoveToTheTargetAndReportChanges) {
    PanelScene scene;
    scene.SetStepCount(3);
    auto start = scene.StartRoutine();
    std::vector<std::pair<int, int>> changes;
    ComicSteps::OnTargetStepChanged().Add([&](int from, int to) { changes.emplace_back(from, to); });

    ComicSteps::IncrementStep();
    EXPECT_EQ(ComicSteps::TargetStep(), 1);
    EXPECT_FALSE(scene.IsOnLastStep());
    harness.Time().SetTimeScale(0);  // the display moves in real time
    harness.RunFrames(2);
    EXPECT_FLOAT_EQ(ComicSteps::InterpolatedStep(), 0.4f);
    harness.RunFrames(4);
    EXPECT_FLOAT_EQ(ComicSteps::InterpolatedStep(), 1.0f);

    ComicSteps::IncrementStep();
    ComicSteps::IncrementStep();  // already on the last step
    EXPECT_TRUE(scene.IsOnLastStep());
    ComicSteps::SetTargetStep(0);  // back: the display is now beyond the target
    harness.RunFrame();
    EXPECT_GT(ComicSteps::InterpolatedStep(), static_cast<float>(ComicSteps::TargetStep()));
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 0}}));
}

}  // namespace
}  // namespace Kestrel::Comics
