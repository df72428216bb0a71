/*
 * Plays haptic feedbacks through a player component and steps the engine by fixed frames to see
 * when each one starts and ends. The fixture builds players on fresh objects, and the tests read
 * what was played from the static Haptics history. That history outlives a single test, so it is
 * reset on both sides of each one. The last test reads a player and a frame rate counter from
 * scene text instead of building them in code.
 */
#include "platform/feedback/FeedbackPlayer.h"

#include <gtest/gtest.h>

#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/feedback/FrameRateCounter.h"
#include "platform/feedback/Registration.h"
#include "support/EngineHarness.h"

namespace Kestrel::Feedback {
namespace {

class FeedbackPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { Haptics::Reset(); }
    void TearDown() override { Haptics::Reset(); }

    // Each frame advances time by 0.05 s, so two frames make 0.1 s. The frame counts in the tests
    // depend on this step.
    Testing::EngineHarness harness{{}, 0.05f};

    FeedbackPlayer& MakePlayer(std::vector<HapticFeedback> feedbacks = {}) {
        return Engine::GameObject::Create("Preset").AddComponent<FeedbackPlayer>(std::move(feedbacks));
    }
};

TEST_F(FeedbackPlayerTest, PlaysFeedbacksInRealTimeAndReportsBothStates) {
    // Each entry is a pattern with its duration, then a delay. Light runs from 0 to 0.1 s and
    // Heavy from 0.2 to 0.3 s, which leaves a gap where the player is still playing but no
    // feedback is.
    auto& player = MakePlayer({{HapticPattern{"Light", 0.1f}, 0.0f}, {HapticPattern{"Heavy", 0.1f}, 0.2f}});
    player.GetGameObject().SetActive(false);  // presets play from inactive objects too
    harness.frames.Time().SetTimeScale(0);    // haptics ignore the game's time scale

    player.PlayFeedbacks();
    // No frame has run yet: a feedback with no delay starts inside PlayFeedbacks itself.
    ASSERT_EQ(Haptics::History().size(), 1u);
    EXPECT_EQ(Haptics::History()[0].pattern, "Light");
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_TRUE(player.HasFeedbackStillPlaying());

    harness.RunFrames(2);  // 0.1 s: the first has ended, the second has not begun
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_FALSE(player.HasFeedbackStillPlaying());

    harness.RunFrames(2);  // 0.2 s
    ASSERT_EQ(Haptics::History().size(), 2u);
    EXPECT_EQ(Haptics::History()[1].pattern, "Heavy");
    EXPECT_TRUE(player.HasFeedbackStillPlaying());

    harness.RunFrames(2);  // 0.3 s: all over
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.HasFeedbackStillPlaying());
    // Further frames must not start anything again once the sequence is over.
    harness.RunFrames(5);
    EXPECT_EQ(Haptics::History().size(), 2u);
}

TEST_F(FeedbackPlayerTest, RestartStopAndEmptyPlayers) {
    auto& player = MakePlayer({{HapticPattern{"Light", 0.2f}, 0.0f}});
    player.PlayFeedbacks();
    harness.RunFrames(3);
    player.PlayFeedbacks();  // restarts from the beginning
    // This is 0.15 s after the restart, within the 0.2 s pattern. Had the second call not
    // restarted it, 0.3 s would have passed and the player would have stopped.
    harness.RunFrames(3);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.PlayCount(), 2);
    EXPECT_EQ(Haptics::History().size(), 2u);

    player.StopFeedbacks();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.HasFeedbackStillPlaying());

    auto& empty = MakePlayer();
    empty.PlayFeedbacks();
    EXPECT_FALSE(empty.IsPlaying());
    // A play with nothing in it is still counted, though it never enters the playing state.
    EXPECT_EQ(empty.PlayCount(), 1);
}

TEST_F(FeedbackPlayerTest, LibraryRecordsInitialization) {
    EXPECT_FALSE(Haptics::IsInitialized());
    Haptics::Initialize();
    EXPECT_TRUE(Haptics::IsInitialized());
    EXPECT_EQ(Haptics::InitializeCount(), 1);
}

TEST_F(FeedbackPlayerTest, PresetsFromASceneFileAndTheFrameRateCounter) {
    // The scene text names components by type, so they have to be registered before it is loaded.
    RegisterComponents();
    auto load = harness.runtime.GetSceneManager().LoadSceneFromTextAsync("Haptics", R"({"objects": [
      {"name": "Build", "components": [{"type": "FeedbackPlayer", "fields": {"feedbacks": [
        {"pattern": {"name": "Heavy", "duration": 0.3, "amplitude": 0.8}, "delay": 0.1}]}}]},
      {"name": "FPS", "components": [{"type": "FrameRateCounter"}]}]})",
                                                                         "Haptics.json",
                                                                         Engine::LoadSceneMode::Single);
    harness.RunFrames(3);
    ASSERT_TRUE(load->IsDone() && !load->Failed());
    auto* player = Engine::GameObject::Find("Build")->GetComponent<FeedbackPlayer>();
    ASSERT_EQ(player->Feedbacks().size(), 1u);
    // The total includes the delay: 0.1 s of waiting and 0.3 s of pattern.
    EXPECT_FLOAT_EQ(player->TotalDuration(), 0.4f);
    EXPECT_FLOAT_EQ(player->Feedbacks()[0].pattern.amplitude, 0.8f);

    harness.RunFrames(20);  // a second at 20 frames per second
    EXPECT_NEAR(Engine::GameObject::Find("FPS")->GetComponent<FrameRateCounter>()->FramesPerSecond(), 20,
                1e-3f);
}

}  // namespace
}  // namespace Kestrel::Feedback
