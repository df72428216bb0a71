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

class PanelSceneTest : public ::testing::Test {
protected:
    void SetUp() override { ComicSteps::Reset(); }
    void TearDown() override { ComicSteps::Reset(); }

    Testing::FrameHarness harness{0.1f};
};

TEST_F(PanelSceneTest, StartEndsAtTheNextFrameOrCancelledWhenTheSceneGoes) {
    auto scene = std::make_unique<PanelScene>();
    scene->SetStepCount(3);
    std::optional<bool> result;
    scene->Start([&](bool started) { result = started; });
    EXPECT_TRUE(scene->IsStarting());
    EXPECT_FALSE(result);
    harness.RunFrame();
    EXPECT_EQ(result, true);
    EXPECT_TRUE(scene->IsStarted());

    result.reset();
    auto other = std::make_unique<PanelScene>();
    other->Start([&](bool started) { result = started; });
    other.reset();
    EXPECT_EQ(result, false);

    // The waiter may destroy the scene when it has started.
    scene->Start([&](bool) { scene.reset(); });
    harness.RunFrames(2);
    EXPECT_EQ(scene, nullptr);
}

TEST_F(PanelSceneTest, StepsMoveToTheTargetAndReportChanges) {
    PanelScene scene;
    scene.SetStepCount(3);
    scene.Start(nullptr);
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
