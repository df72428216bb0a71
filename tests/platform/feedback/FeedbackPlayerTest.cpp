#include "platform/feedback/FeedbackPlayer.h"

#include <gtest/gtest.h>

#include "support/FrameHarness.h"

namespace Kestrel::Feedback {
namespace {

class FeedbackPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { Haptics::Reset(); }
    void TearDown() override { Haptics::Reset(); }

    Testing::FrameHarness harness{0.05f};
};

TEST_F(FeedbackPlayerTest, PlaysFeedbacksInRealTimeAndReportsBothStates) {
    FeedbackPlayer player("Build",
                          {{HapticPattern{"Light", 0.1f}, 0.0f}, {HapticPattern{"Heavy", 0.1f}, 0.2f}});
    harness.Time().SetTimeScale(0);  // haptics ignore the game's time scale

    player.PlayFeedbacks();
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
    harness.RunFrames(5);
    EXPECT_EQ(Haptics::History().size(), 2u);
}

TEST_F(FeedbackPlayerTest, RestartStopAndEmptyPlayers) {
    FeedbackPlayer player("Tap", {{HapticPattern{"Light", 0.2f}, 0.0f}});
    player.PlayFeedbacks();
    harness.RunFrames(3);
    player.PlayFeedbacks();  // restarts from the beginning
    harness.RunFrames(3);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.PlayCount(), 2);
    EXPECT_EQ(Haptics::History().size(), 2u);

    player.StopFeedbacks();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.HasFeedbackStillPlaying());

    FeedbackPlayer empty;
    empty.PlayFeedbacks();
    EXPECT_FALSE(empty.IsPlaying());
    EXPECT_EQ(empty.PlayCount(), 1);
}

TEST_F(FeedbackPlayerTest, LibraryRecordsInitialization) {
    EXPECT_FALSE(Haptics::IsInitialized());
    Haptics::Initialize();
    EXPECT_TRUE(Haptics::IsInitialized());
    EXPECT_EQ(Haptics::InitializeCount(), 1);
}

}  // namespace
}  // namespace Kestrel::Feedback
