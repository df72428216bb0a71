/*
 * Waits on an animator are stepped frame by frame to see when they end and with which answer. A
 * wait either fires a trigger and follows the state of the same name, or takes 0 and follows the
 * state that is current. It answers true once that state has played out, and false when it is
 * displaced, cancelled or stuck on a loop. The fixture shares one awaiter between the waits of a
 * test, so a new wait displaces a running one.
 */
#include "core/animation/AnimatorStateAwaiter.h"

#include <memory>
#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/LogCapture.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/objects/GameObject.h"
#include "support/EngineHarness.h"

namespace Kestrel {
namespace {

using Engine::Animator;
using ::testing::ElementsAre;

// Frames of 0.1 s: the clip of 0.5 s ends on the fifth.
constexpr float Frame = 0.1f;

// Triggers and states share their names, so one hash identifies both. The transitions start from
// any state, so a trigger works wherever the animator stands. "Empty" has no clip and therefore
// nothing to wait for, while "Spin" loops and has no end.
constexpr const char* WindowController = R"({
  "parameters": [{"name": "OpenWindow", "type": "Trigger"}, {"name": "CloseWindow", "type": "Trigger"},
                 {"name": "Spin", "type": "Trigger"}],
  "clips": [{"name": "Open", "length": 0.5}, {"name": "Close", "length": 0.3}, {"name": "Spin", "length": 1, "loop": true}],
  "layers": [{"name": "Base Layer", "defaultState": "Empty",
    "states": [{"name": "Empty"}, {"name": "OpenWindow", "clip": "Open"}, {"name": "CloseWindow", "clip": "Close"},
               {"name": "Spin", "clip": "Spin"}],
    "anyStateTransitions": [
      {"to": "OpenWindow", "conditions": [{"parameter": "OpenWindow", "mode": "If"}]},
      {"to": "CloseWindow", "conditions": [{"parameter": "CloseWindow", "mode": "If"}]},
      {"to": "Spin", "conditions": [{"parameter": "Spin", "mode": "If"}]}]}]})";

// None of these may be 0, which WaitForComplete takes as "the current state".
const int Open = Animator::StringToHash("OpenWindow");
const int Close = Animator::StringToHash("CloseWindow");
const int Spin = Animator::StringToHash("Spin");

struct AnimatorStateAwaiterTest : ::testing::Test {
    AnimatorStateAwaiterTest() {
        animator.SetRuntimeAnimatorController(
            Engine::RuntimeAnimatorController::FromJson(WindowController, "animators/Window.json", "Window"));
    }

    Engine::AnimatorStateInfo Current() const { return animator.GetCurrentAnimatorStateInfo(0); }
    // Frames until the task ends (at most `limit`).
    int FramesUntilDone(const Task<bool>& task, int limit = 30) {
        // An already finished task gives 0. A task that does not end gives the limit, here 30
        // frames or 3 seconds, well past the longest clip that does not loop.
        int frames = 0;
        while (!task.IsCompleted() && frames < limit) {
            engine.RunFrame();
            ++frames;
        }
        return frames;
    }

    // Declared first, since the object, the animator and the awaiter below are built inside this
    // engine and in this order.
    Kestrel::Testing::EngineHarness engine{{}, Frame};
    Engine::GameObject& object = Engine::GameObject::Create("Window");
    Animator& animator = object.AddComponent<Animator>();
    CancellationTokenSource owner;
    // The awaiter gets the token of `owner`, so cancelling that source plays the part of the
    // owner's destruction.
    std::optional<AnimatorStateAwaiter> awaiter{std::in_place, Engine::Ref<Animator>(animator),
                                                owner.Token()};
};

TEST_F(AnimatorStateAwaiterTest, ATriggerWaitEndsWhenItsStatePlayedToTheEndAndLeavesTheAwaiterIdle) {
    auto wait = awaiter->WaitForComplete(Open);
    // The trigger is set within the call itself, before a frame has run.
    EXPECT_TRUE(animator.IsTriggerSet(Open));
    // The clip takes 0.5 / 0.1 = 5 frames and the wait sees the end one frame later, which makes
    // 6.
    EXPECT_EQ(FramesUntilDone(wait), 6);  // entered in the first frame, read one frame after it ends
    ASSERT_TRUE(wait.IsCompletedSuccessfully());
    EXPECT_TRUE(wait.Result());
    EXPECT_TRUE(Current().IsName("OpenWindow"));
    EXPECT_FALSE(awaiter->HoldsSource());
}

TEST_F(AnimatorStateAwaiterTest, AWaitForTheCurrentStateEndsAtOnceWhenNothingPlays) {
    // The animator is still in "Empty", so the wait is over without a frame.
    auto idle = awaiter->WaitForComplete(0);
    ASSERT_TRUE(idle.IsCompletedSuccessfully());
    EXPECT_TRUE(idle.Result());

    // A state with a clip plays until its normalized time reaches 1.
    animator.SetTrigger(Close);
    // The trigger takes effect in a frame; without it the wait below would still find "Empty" and
    // end at once.
    engine.RunFrame();
    auto playing = awaiter->WaitForComplete(0);
    EXPECT_FALSE(playing.IsCompleted());
    FramesUntilDone(playing);
    EXPECT_TRUE(playing.Result());
    EXPECT_GE(Current().normalizedTime, 1);
}

TEST_F(AnimatorStateAwaiterTest, ATriggerAlreadyInItsStateIsNotSetAgain) {
    animator.SetTrigger(Open);
    engine.RunFrame();
    ASSERT_TRUE(Current().IsName("OpenWindow"));
    auto wait = awaiter->WaitForComplete(Open);
    // The frame above used up the first trigger. Setting it again would leave it pending and start
    // the state over through the any-state transition.
    EXPECT_FALSE(animator.IsTriggerSet(Open));
    FramesUntilDone(wait);
    EXPECT_TRUE(wait.Result());
    EXPECT_GE(Current().normalizedTime, 1);
}

// The wait ends as a success with the answer false, not as a failure, and the one warning is the
// sign that something was asked for that cannot happen.
TEST_F(AnimatorStateAwaiterTest, ALoopingStateCannotEndSoTheWaitWarnsAndAnswersFalse) {
    Engine::Testing::LogCapture log;
    auto wait = awaiter->WaitForComplete(Spin);
    FramesUntilDone(wait);
    ASSERT_TRUE(wait.IsCompletedSuccessfully());
    EXPECT_FALSE(wait.Result());
    EXPECT_THAT(log.Lines(),
                ElementsAre(std::string("Warning: ") + AnimatorStateAwaiter::LoopingStateWarning));
}

// Runs once with a trigger wait and once with a wait for the current state. The second round first
// plays "OpenWindow", because in "Empty" the wait would be over before it could be displaced.
TEST_F(AnimatorStateAwaiterTest, ASupersededWaitEndsFalseAndItsSuccessorCompletes) {
    for (const int first : {Open, 0}) {
        SCOPED_TRACE(first);
        // Puts the animator back to its start, so the second round does not begin in the
        // "CloseWindow" state that the first one left.
        animator.Rebind();
        if (first == 0) {
            animator.SetTrigger(Open);
            engine.RunFrame();
        }
        auto superseded = awaiter->WaitForComplete(first);
        engine.RunFrame();
        auto successor = awaiter->WaitForComplete(Close);
        // The older wait has ended inside the call that replaced it, while the new trigger is held
        // back for a frame.
        ASSERT_TRUE(superseded.IsCompletedSuccessfully());
        EXPECT_FALSE(superseded.Result());
        EXPECT_FALSE(animator.IsTriggerSet(Close)) << "the handover frame comes first";
        FramesUntilDone(successor);
        ASSERT_TRUE(successor.IsCompletedSuccessfully());
        EXPECT_TRUE(successor.Result());
        EXPECT_TRUE(Current().IsName("CloseWindow"));
    }
}

TEST_F(AnimatorStateAwaiterTest, CancellationsAnswerFalseAndNeverThrow) {
    // The order of the cases matters. A wait is started again after the dispose case, which shows
    // that Dispose() ends the running wait and not the awaiter's use. The owner's token stays
    // cancelled for good, so that case comes last and the check after the loop relies on it.
    const struct {
        const char* name;
        int trigger;
        void (*cancel)(AnimatorStateAwaiterTest&, CancellationTokenSource& caller);
    } cases[] = {
        {"the caller's token", Open,
         [](AnimatorStateAwaiterTest&, CancellationTokenSource& c) { c.Cancel(); }},
        {"dispose", 0, [](AnimatorStateAwaiterTest& t, CancellationTokenSource&) { t.awaiter->Dispose(); }},
        {"the owner destroyed", Open,
         [](AnimatorStateAwaiterTest& t, CancellationTokenSource&) { t.owner.Cancel(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        animator.Rebind();
        // Starts a clip of 0.3 seconds so that the case with trigger 0 has a playing state to wait
        // for. Two frames take at most 0.2 seconds, so it is still playing when the cancellation
        // comes.
        animator.SetTrigger(Close);
        engine.RunFrame();
        CancellationTokenSource caller;
        auto wait = awaiter->WaitForComplete(c.trigger, caller.Token());
        engine.RunFrame();
        ASSERT_FALSE(wait.IsCompleted());
        c.cancel(*this, caller);
        // Checked with no frame in between: the cancellation itself ends the wait, with false and
        // not as a cancelled task.
        ASSERT_TRUE(wait.IsCompletedSuccessfully());
        EXPECT_FALSE(wait.Result());
    }

    // After the owner is gone a wait answers at once and changes nothing.
    animator.Rebind();
    auto late = awaiter->WaitForComplete(Open);
    ASSERT_TRUE(late.IsCompletedSuccessfully());
    EXPECT_FALSE(late.Result());
    EXPECT_FALSE(animator.IsTriggerSet(Open));
}

}  // namespace
}  // namespace Kestrel
