/*
 * Checks how a sequence places tweens on a shared timeline, which ones it refuses and what happens
 * to them when it loops or ends. Frames last 0.1 seconds, so values and callbacks can be worked
 * out frame by frame. The fixture supplies the animated value, the manager and the list of
 * recorded calls.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TweenFixture.h"

namespace Kestrel::Tween {
namespace {

TEST_F(TweenTest, JoinedTweensRunTogetherAndAppendedOnesAfter) {
    float alpha = 1;
    float height = 0;
    auto rise = To([&] { return height; }, [&](float v) { height = v; }, 4.0f, 0.4f);
    auto fade = To([&] { return alpha; }, [&](float v) { alpha = v; }, 0.0f, 0.4f);
    auto after = TweenValue(1, 0.2f);
    Record(fade, "fade");
    // Rise and fade share 0 to 0.4 s, the appended tween takes 0.4 to 0.6 s, and the callback sits
    // at the very end.
    auto sequence = MakeSequence().Append(rise).Join(fade).Append(after).AppendCallback(
        [this] { calls.push_back("end"); });
    Record(sequence, "seq");

    harness.RunFrames(2);
    EXPECT_FLOAT_EQ(height, 2);
    EXPECT_FLOAT_EQ(alpha, 0.5f);
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_FALSE(after.IsStarted());
    // Now at 0.5 s: the first pair is done and the appended tween is halfway.
    harness.RunFrames(3);
    EXPECT_FLOAT_EQ(height, 4);
    EXPECT_FLOAT_EQ(value, 0.5f);
    harness.RunFrame();
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_FALSE(fade.IsActive());  // killed with the sequence
    // Inner tweens report before the sequence in each frame, apart from the start. Fade completes
    // in frame four but is killed only when the sequence ends.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "seq.start", "fade.start", "fade.update", "seq.update", "fade.update", "seq.update",
                         "fade.update", "seq.update", "fade.update", "fade.complete", "seq.update",
                         "seq.update", "end", "seq.update", "seq.complete", "fade.kill", "seq.kill"}));
}

TEST_F(TweenTest, KillingASequenceKillsItsTweensWithoutCompletingThem) {
    auto inner = TweenValue(1, 1);
    Record(inner, "inner");
    auto sequence = MakeSequence().AppendInterval(0.1f).Append(inner);
    harness.RunFrames(3);
    EXPECT_EQ(Kill(sequence.Shared()->id), 0);  // no id: nothing
    EXPECT_EQ(manager.ActiveCount(), 1u);       // the inner tween is the sequence's alone
    sequence.Kill();
    // Reached at 0.1 s, then two more frames.
    EXPECT_EQ(calls, (std::vector<std::string>{"inner.start", "inner.update", "inner.update", "inner.update",
                                               "inner.kill"}));
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenTest, SequenceRefusesWhatItCannotRun) {
    auto sequence = MakeSequence();
    EXPECT_THROW(sequence.Append(TweenValue(1, 1).SetSpeedBased()), ArgumentException);
    // An endless tween would never let anything after it begin.
    EXPECT_THROW(sequence.Append(TweenValue(1, 1).SetLoops(-1)), ArgumentException);
    auto started = TweenValue(1, 1);
    // This frame starts both the loose tween and the sequence, which sets up both refusals below.
    harness.RunFrame();
    EXPECT_THROW(sequence.Append(started), InvalidOperationException);
    EXPECT_THROW(sequence.AppendInterval(1), InvalidOperationException);  // the sequence has started
}

TEST_F(TweenTest, SequenceLoopsRestartItsTweensFromTheirStartValues) {
    auto sequence = MakeSequence().Append(TweenValue(1, 0.2f)).SetLoops(2);
    // At 0.3 s the second loop is halfway from 0 again; continuing from the first loop's end would
    // give more than 1.
    harness.RunFrames(3);
    EXPECT_FLOAT_EQ(value, 0.5f);
    harness.RunFrame();
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_FALSE(sequence.IsActive());
}

}  // namespace
}  // namespace Kestrel::Tween
