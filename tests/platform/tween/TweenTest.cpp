/*
 * Checks tween playback from the easing functions up to the manager that steps the tweens. Most
 * tests create a tween on the fixture's `value`, run frames of 0.1 s and compare the value, the
 * state of the handle or the recorded callbacks. A tween reads its start value when it first runs,
 * not when it is created, so the order of assignments and frames matters throughout. Tweens
 * register with the current manager, which drives them from the frame loop and kills what is left
 * when it is destroyed.
 */
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "platform/engine/math/AnimationCurve.h"

namespace Kestrel::Tween {
namespace {

TEST(EaseTest, KnownValuesAndExactEnds) {
    struct Case {
        Ease ease;
        float progress;
        float expected;
    };
    const float pi = std::numbers::pi_v<float>;
    // OutBounce is read at 1 / 2.75 of its time, where the first bounce touches the end value.
    const std::vector<Case> cases = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutSine, 0.25f, (1 - std::cos(pi * 0.25f)) / 2},
        {Ease::InSine, 0.5f, 1 - std::cos(pi / 4)},
        {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
    };
    for (const auto& c : cases) {
        // Time is passed as twice the progress over a duration of 2, so an ease that ignored the
        // duration would fail: InQuad at 1 of 2 gives 0.25.
        EXPECT_NEAR(Evaluate(c.ease, c.progress * 2, 2), c.expected, 1e-5f) << ToString(c.ease);
    }
    // Walks the enumerators by number, so they must stay contiguous with InOutBounce last; an ease
    // added after it would not be covered. The ends are compared exactly because a finished tween
    // should land on its end value without rounding error.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const auto ease = static_cast<Ease>(e);
        EXPECT_EQ(Evaluate(ease, 0, 1), 0.0f) << ToString(ease);
        EXPECT_EQ(Evaluate(ease, 1, 1), 1.0f) << ToString(ease);
        EXPECT_EQ(Evaluate(ease, 0.3f, 0), 1.0f) << ToString(ease);  // no duration: at the end
    }
    // Back eases overshoot: in-out back dips below 0 early and passes 1 late.
    EXPECT_LT(Evaluate(Ease::InOutBack, 0.1f, 1), 0.0f);
    EXPECT_GT(Evaluate(Ease::InOutBack, 0.9f, 1), 1.0f);
}

// A curve type of its own with just LastKeyTime and Evaluate, which is all CurveEase gets to work
// with here.
struct StretchedCurve {
    float LastKeyTime() const { return 2.0f; }
    float Evaluate(float t) const { return t * t / 4; }  // 0 at 0, 1 at its last key (2)
};

TEST(EaseTest, CurveIsReadOverItsOwnLength) {
    const auto ease = CurveEase(StretchedCurve{});
    EXPECT_FLOAT_EQ(ease(0.5f, 1.0f), 0.25f);  // C(0.5 * 2) = 1 / 4
    EXPECT_FLOAT_EQ(ease(3.0f, 3.0f), 1.0f);
    // A zero duration reads the curve at its end, so there is no division by zero.
    EXPECT_FLOAT_EQ(ease(1.0f, 0.0f), 1.0f);

    // The engine's curve: its length is the time of its last key, not its number of keys.
    const auto designer = CurveEase(Engine::AnimationCurve::Linear(0, 0, 4, 1));
    // A quarter of the length 4 is time 1, where the line stands at 1 / 4. Taking the two keys as
    // the length would read time 0.5 and give 0.125.
    EXPECT_FLOAT_EQ(designer(0.25f, 1.0f), 0.25f);
}

TEST_F(TweenTest, ValueMovesFromWhatItIsWhenTheTweenStarts) {
    auto tween = TweenValue(10, 1);
    value = 5;  // changed after creation, before the first frame
    harness.RunFrame();
    // The start is read as 5 in this frame, and a tenth of the way from 5 to 10 is 5.5. A start
    // taken at creation would give 1.
    EXPECT_FLOAT_EQ(value, 5.5f);
    harness.RunFrames(4);
    EXPECT_FLOAT_EQ(value, 7.5f);
    harness.RunFrames(5);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
    // The tween is over, so a further frame must not push the value past its end.
    harness.RunFrame();
    EXPECT_FLOAT_EQ(value, 10);
}

TEST_F(TweenTest, DelayFromRelativeAndEase) {
    // From sets the start to 2, and SetRelative makes 4 a distance from there, so the end is 6.
    auto tween = TweenValue(4, 1).From(2).SetDelay(0.5f).SetRelative().SetEase(Ease::InQuad);
    harness.RunFrames(4);
    // The From value is not written during the delay; the value stays at 0 until the tween starts.
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_FALSE(tween.IsStarted());
    harness.RunFrame();  // the delay is over: starts at 2, to 2 + 4
    EXPECT_FLOAT_EQ(value, 2);
    harness.RunFrames(5);
    // Half the time with InQuad is a quarter of the way: 2 + 4 * 0.25 = 3.
    EXPECT_FLOAT_EQ(value, 2 + 4 * 0.25f);
    harness.RunFrames(5);
    EXPECT_FLOAT_EQ(value, 6);
}

TEST_F(TweenTest, LoopsOfEachKind) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> expected;  // value after each of 6 frames, 0.1 s each, loop 0.2 s
    };
    // A loop takes two frames. When Restart reaches the end of a loop that is not the last, it
    // already shows the start of the next one, hence 0 in frame 2 but 1 in frame 4. Yoyo ends at
    // its start after an even number of loops, and Incremental begins a loop where the previous
    // one ended. Finished tweens hold their last value for the remaining frames.
    const std::vector<Case> cases = {
        {LoopType::Restart, 2, {0.5f, 0.0f, 0.5f, 1.0f, 1.0f, 1.0f}},
        {LoopType::Yoyo, 2, {0.5f, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f}},
        {LoopType::Yoyo, 3, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f}},
        {LoopType::Incremental, 3, {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f}},
        {LoopType::Yoyo, -1, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f}},
    };
    for (const auto& c : cases) {
        // Has to be reset before the tween first runs, since that is when it takes its start from
        // here.
        value = 0;
        auto tween = TweenValue(1, 0.2f).SetLoops(c.loops, c.type);
        std::vector<float> seen;
        for (int i = 0; i < 6; ++i) {
            harness.RunFrame();
            // Rounded to three decimals because the vectors are compared exactly, while steps of
            // 0.1 s add up with float error.
            seen.push_back(std::round(value * 1000) / 1000);
        }
        EXPECT_EQ(seen, c.expected) << static_cast<int>(c.type) << " x" << c.loops;
        // Six frames cover three loops of 0.2 s, the longest finite case, so only an endless tween
        // is still active.
        EXPECT_EQ(tween.IsActive(), c.loops < 0);
        // Stops the endless tween, which would otherwise go on writing to `value` during a later
        // case.
        tween.Kill();
    }
}

TEST_F(TweenTest, EndlessRelativeSpinTurnsPastFullCircles) {
    value = 30;
    // Relative makes 360 the distance of a loop, and Incremental adds the loops up instead of
    // returning to 30.
    auto spin = TweenValue(360, 0.5f).SetRelative().SetLoops(-1, LoopType::Incremental);
    harness.RunFrames(25);  // 2.5 s: five turns
    EXPECT_NEAR(value, 30 + 5 * 360, 1e-2f);
    EXPECT_TRUE(spin.IsActive());
    EXPECT_EQ(spin.CompletedLoops(), 5);
}

TEST_F(TweenTest, SpeedBasedDurationIsTheDistanceOverTheSpeed) {
    value = 0.5f;
    // With SetSpeedBased the second argument is a speed, not a time.
    auto fade = TweenValue(1, 2.0f).SetSpeedBased();  // 2 units per second: half the range in 0.25 s
    harness.RunFrame();
    // Read after the first frame, because the duration depends on the distance and so on the start
    // value.
    EXPECT_FLOAT_EQ(fade.Duration(), 0.25f);
    // The third frame reaches 0.3 s, past the 0.25 s duration, and the value still stops at 1.
    harness.RunFrames(2);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_TRUE(fade.IsComplete());
}

// A value type unknown to the tween library. Its operators give the tween what it needs to step
// between two points, and Distance gives the length that a speed-based duration is computed from.
struct Point {
    float x = 0;
    float y = 0;
    static float Distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
    friend Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
    friend Point operator*(Point a, float s) { return {a.x * s, a.y * s}; }
};

TEST_F(TweenTest, VectorTweensMoveEveryComponentAndMeasureTheirDistance) {
    Point anchored{0, 0};
    auto move =
        To([&] { return anchored; }, [&](Point p) { anchored = p; }, Point{3, 4}, 10.0f).SetSpeedBased();
    harness.RunFrame();
    EXPECT_FLOAT_EQ(move.Duration(), 0.5f);  // 5 units at 10 per second
    // One frame is a fifth of the 0.5 s, so x is 3 / 5 and y is 4 / 5.
    EXPECT_FLOAT_EQ(anchored.x, 0.6f);
    EXPECT_FLOAT_EQ(anchored.y, 0.8f);
    harness.RunFrames(4);
    EXPECT_FLOAT_EQ(anchored.x, 3);
    EXPECT_FLOAT_EQ(anchored.y, 4);
}

TEST_F(TweenTest, CallbacksInOrderAndKillAfterCompleteOrOnAnyKill) {
    auto finished = TweenValue(1, 0.2f);
    Record(finished, "a");
    // Two frames finish the tween; the third must add no callback.
    harness.RunFrames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.start", "a.update", "a.update", "a.complete", "a.kill"}));

    calls.clear();
    auto killed = TweenValue(2, 1);
    Record(killed, "b");
    harness.RunFrame();
    killed.Kill();
    // The second kill finds the tween ended and must not call OnKill again.
    killed.Kill();
    EXPECT_EQ(calls, (std::vector<std::string>{"b.start", "b.update", "b.kill"}));

    calls.clear();
    value = 0;
    auto completed = TweenValue(3, 1).SetDelay(5);
    Record(completed, "c");
    completed.Kill(true);  // never started: starts, jumps to the end, completes
    EXPECT_FLOAT_EQ(value, 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.start", "c.update", "c.complete", "c.kill"}));
}

TEST_F(TweenTest, CompletionThatKillsItsOwnIdKillsOnceAfterCompleting) {
    // A fade whose completion blackens the screen, which kills the fade's id with completion.
    const int fadeId = 77;
    auto fade = TweenValue(1, 0.2f).SetId(fadeId);
    Record(fade, "fade");
    // Replaces the completion callback set by Record, which is why "fade.complete" appears once in
    // the expected list.
    fade.OnComplete([this] {
        calls.push_back("fade.complete");
        // The tween is still found by its id while it is completing, so the inner kill counts it.
        // It must neither complete it a second time nor call OnKill early: "fade.kill" comes after
        // "blackened".
        EXPECT_EQ(Kill(77, true), 1);
        calls.push_back("blackened");
    });
    harness.RunFrame();
    // Jumps from half way to the end, which gives the second update, then completes and returns 1
    // as the inner call did.
    EXPECT_EQ(Kill(fadeId, true), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"fade.start", "fade.update", "fade.update", "fade.complete",
                                               "blackened", "fade.kill"}));
    EXPECT_FALSE(IsTweening(fadeId));
}

TEST_F(TweenTest, KillByIdOwnerAndAll) {
    const int owner = 0;
    const std::string name = "arrow";
    auto byInt = TweenValue(1, 1).SetId(42);
    auto byText = TweenValue(1, 1).SetId(name);
    // The same address serves as an id here and as an owner on the next tween. Kill and KillOwner
    // must keep the two apart, so they end one tween each.
    auto byObject = TweenValue(1, 1).SetId(&owner);
    auto byOwner = TweenValue(1, 1).SetOwner(&owner);
    auto other = TweenValue(1, 1).SetId(43);

    EXPECT_EQ(Kill(41), 0);
    EXPECT_EQ(Kill(42), 1);
    // The id was set from a std::string and is killed by a literal, so ids of this kind match by
    // text, not by address.
    EXPECT_EQ(Kill("arrow"), 1);
    EXPECT_EQ(Kill(&owner), 1);
    EXPECT_EQ(KillOwner(&owner), 1);
    EXPECT_FALSE(byInt.IsActive() || byText.IsActive() || byObject.IsActive() || byOwner.IsActive());
    EXPECT_TRUE(other.IsActive());

    int killed = 0;
    auto completing = TweenValue(5, 1).OnKill([&killed] { ++killed; });
    // Ends `other` and `completing`. Both write the shared value as they jump to their ends, and
    // the later one leaves it at 5.
    EXPECT_EQ(KillAll(true), 2);
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenTest, ZeroDurationCompletesInItsFirstRun) {
    auto tween = TweenValue(7, 0);
    Record(tween, "z");
    // Nothing is applied at creation; even a zero duration waits for the manager's run.
    EXPECT_FLOAT_EQ(value, 0);
    harness.RunFrame();
    EXPECT_FLOAT_EQ(value, 7);
    EXPECT_EQ(calls, (std::vector<std::string>{"z.start", "z.update", "z.complete", "z.kill"}));
}

TEST_F(TweenTest, ScaledUnscaledAndLateTime) {
    float unscaledValue = 0;
    float lateValue = 0;
    // The handle is dropped at once; the manager keeps the tween running without it.
    TweenValue(1, 1);
    To([&] { return unscaledValue; }, [&](float v) { unscaledValue = v; }, 1.0f, 1)
        .SetUpdate(UpdateType::Normal, true);
    To([&] { return lateValue; }, [&](float v) { lateValue = v; }, 1.0f, 1).SetUpdate(UpdateType::Late);

    float lateSeenByComponents = -1;
    auto late = harness.loop.Register(Engine::FrameSlot::ComponentLateUpdate,
                                      [&] { lateSeenByComponents = lateValue; });
    harness.Time().SetTimeScale(0.5f);
    // Two frames are 0.2 s of real time but 0.1 s of game time at half speed.
    harness.RunFrames(2);
    EXPECT_FLOAT_EQ(value, 0.1f);
    EXPECT_FLOAT_EQ(unscaledValue, 0.2f);
    EXPECT_FLOAT_EQ(lateValue, 0.1f);
    // The callback saw the value left by the first frame, 0.05, because the second frame's late
    // step came after it.
    EXPECT_FLOAT_EQ(lateSeenByComponents, 0.05f);  // late tweens move after the late update

    harness.Time().SetTimeScale(0);
    // With the time scale at 0 the scaled tween stands still, while the unscaled one gains another
    // 0.3.
    harness.RunFrames(3);
    EXPECT_FLOAT_EQ(value, 0.1f);
    EXPECT_FLOAT_EQ(unscaledValue, 0.5f);
}

TEST_F(TweenTest, TweenCreatedByACallbackWaitsForTheNextRun) {
    Tweener<float> second;
    // The new tween is added while the manager is stepping its list and must not be stepped in
    // that same run. It starts a frame later from 1 and is half way to 0 after that frame.
    TweenValue(1, 0.1f).OnComplete([&] { second = TweenValue(0, 0.2f); });
    harness.RunFrame();
    EXPECT_FLOAT_EQ(value, 1);
    ASSERT_TRUE(second.IsActive());
    EXPECT_FALSE(second.IsStarted());
    harness.RunFrame();
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, DestroyingTheManagerKillsWhatRuns) {
    bool killed = false;
    {
        TweenManager inner(harness.loop);
        EXPECT_EQ(&TweenManager::Current(), &inner);
        // Goes to `inner`, the newest manager and therefore the current one, so the end of the
        // block kills it. The outer manager then becomes current again.
        TweenValue(1, 1).OnKill([&killed] { killed = true; });
    }
    EXPECT_TRUE(killed);
    EXPECT_EQ(&TweenManager::Current(), &manager);
}

// A restarted tween runs once per frame from where the value stands, whether it was running, killed
// but still listed, or already dropped by its manager.
TEST_F(TweenTest, ARestartedTweenRunsAgainFromWhereTheValueStands) {
    struct Case {
        const char* name;
        void (*before)(Tweener<float>&, TweenManager&, Testing::FrameHarness&);
    };
    const Case cases[] = {
        {"running", [](Tweener<float>&, TweenManager&, Testing::FrameHarness&) {}},
        {"killed, not yet dropped",
         [](Tweener<float>& t, TweenManager&, Testing::FrameHarness&) { t.Kill(); }},
        {"killed and dropped",
         [](Tweener<float>& t, TweenManager&, Testing::FrameHarness& h) {
             t.Kill();
             // The frame after the kill lets the manager drop the tween from its list, so the
             // restart has to add it again.
             h.RunFrame();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        auto tween = TweenValue(1, 1);
        harness.RunFrames(5);
        ASSERT_NEAR(value, 0.5f, 1e-4f);
        c.before(tween, manager, harness);
        // Clears what earlier cases recorded. The callbacks are set after `before` has run, so its
        // kill is not recorded either.
        calls.clear();
        Record(tween, "t");
        ASSERT_TRUE(tween.Restart(0, 0.5f, manager));
        // A tween that is still listed must not be added twice; two entries would step it twice
        // per frame, to 0.3 instead of 0.4.
        EXPECT_EQ(manager.ActiveCount(), 1u);
        harness.RunFrame();
        EXPECT_NEAR(value, 0.4f, 1e-4f);  // one step of 0.1 s, not two
        harness.RunFrames(4);
        EXPECT_NEAR(value, 0.0f, 1e-4f);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(calls.front(), "t.start");
        EXPECT_EQ(calls.back(), "t.kill");
        EXPECT_EQ(manager.ActiveCount(), 0u);
    }
}

TEST_F(TweenTest, ARestartIsRefusedInASequenceOrUnderAnotherManager) {
    auto sequenced = TweenValue(1, 1);
    auto sequence = MakeSequence().Append(sequenced);
    EXPECT_FALSE(sequenced.Restart(2, 1, manager));
    // A refused restart must leave the tween as it was, so the duration is still 1.
    EXPECT_EQ(sequenced.Shared()->Duration(), 1.0f);

    // Created before `other`, which becomes the current manager on construction and would
    // otherwise take this tween.
    auto running = TweenValue(1, 1);
    harness.RunFrame();
    TweenManager other{harness.loop};
    // Refusing keeps the tween with the manager that already steps it; it goes on running there
    // and `other` stays empty.
    EXPECT_FALSE(running.Restart(2, 1, other));
    EXPECT_EQ(other.ActiveCount(), 0u);
    EXPECT_TRUE(running.IsActive());
}

}  // namespace
}  // namespace Kestrel::Tween
