/*
 * Drives animator state behaviours by calling OnStateEnter directly and checks the parameters,
 * events and log lines that result. Each test builds an animator from a small controller text; the
 * cycle offset test also replaces the shared random source with a scripted queue of values, which
 * the fixture takes out again at the end.
 */
#include "fx/animation/AnimationHelpers.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>

#include "audio/AudioRandom.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/animation/AnimatorStateInfo.h"
#include "platform/engine/objects/GameObject.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace Cobbleton::Fx {
namespace {

using Kestrel::Engine::Animator;
using Kestrel::Engine::GameObject;

// The parameter names must match what the tests read and set: CycleOffset as a float and Mode as
// an integer.
constexpr const char* Controller = R"({
  "parameters": [{"name": "CycleOffset", "type": "Float"}, {"name": "Mode", "type": "Int"}],
  "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [{"name": "Idle"}]}]})";

class Draws final : public Audio::IAudioRandom {
public:
    // Hands out the queued values in order. Calling it on an empty queue is undefined, so a test
    // must queue one value for each draw it expects.
    float Value() override {
        const float v = values.front();
        values.pop_front();
        return v;
    }
    int Range(int) override { return 0; }
    std::deque<float> values;
};

struct AnimationHelpersTest : ::testing::Test {
    AnimationHelpersTest() { engine.emplace(Kestrel::Engine::RuntimeOptions{content.Path()}); }
    // The random source is set on the class, not on an instance, so it would otherwise carry over
    // into later tests.
    ~AnimationHelpersTest() override { CycleOffsetRandomizer::SetRandomSource({}); }

    Animator& MakeAnimator(const char* name) {
        auto& animator = GameObject::Create(name).AddComponent<Animator>();
        animator.SetRuntimeAnimatorController(
            Kestrel::Engine::RuntimeAnimatorController::FromJson(Controller, "animators/Test.json", "Test"));
        return animator;
    }

    Kestrel::Testing::TempFolder content;
    // Optional because it is built in the constructor body from the folder's path. The folder is
    // declared first and therefore outlives the engine.
    std::optional<Kestrel::Testing::EngineHarness> engine;
    const Kestrel::Engine::AnimatorStateInfo info{};
};

TEST_F(AnimationHelpersTest, CopiesGetTheirOwnCycleOffsetOnTheirFirstEntry) {
    auto draws = std::make_shared<Draws>();
    draws->values = {0.2F, 0.7F};
    CycleOffsetRandomizer::SetRandomSource(draws);
    auto& first = MakeAnimator("Sheep_1");
    auto& second = MakeAnimator("Sheep_2");
    const CycleOffsetRandomizer prototype;
    // Both copies come from one prototype that was never entered, so each has its own first entry
    // and makes its own draw: 0.2 for the first, 0.7 for the second.
    CycleOffsetRandomizer a = prototype;
    CycleOffsetRandomizer b = prototype;
    a.OnStateEnter(first, info, 0);
    b.OnStateEnter(second, info, 0);
    EXPECT_FLOAT_EQ(first.GetFloat("CycleOffset"), 0.2F);
    EXPECT_FLOAT_EQ(second.GetFloat("CycleOffset"), 0.7F);
    a.OnStateEnter(first, info, 0);  // re-entered before it was left: no draw
    EXPECT_FLOAT_EQ(first.GetFloat("CycleOffset"), 0.2F);
    EXPECT_TRUE(draws->values.empty());
}

TEST_F(AnimationHelpersTest, SwitchersAndTheResetEvent) {
    auto& animator = MakeAnimator("Gate");
    StateEnterSwitcher switcher;
    switcher.intParamName = "Mode";
    switcher.intParamValue = 3;
    switcher.OnStateEnter(animator, info, 0);
    EXPECT_EQ(animator.GetInteger("Mode"), 3);

    Kestrel::Testing::LogCapture log;
    InvokeResetEvent reset;
    // The animator has no AnimationEvents yet, so this entry only logs an error that names the
    // object.
    reset.OnStateEnter(animator, info, 0);
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "Gate с InvokeResetEvent не имеет AnimationEvents"));

    auto& events = animator.GetGameObject().AddComponent<AnimationEvents>();
    int resets = 0;
    [[maybe_unused]] auto subscription = events.OnReset.AddListener([&] { ++resets; });
    reset.OnStateEnter(animator, info, 0);
    events.EVT_1();  // unset: nothing
    // Just the entry made after the component was added counts; the earlier one had nothing to
    // raise, and EVT_1 does not touch this event.
    EXPECT_EQ(resets, 1);
}

}  // namespace
}  // namespace Cobbleton::Fx
