/*
 * Checks the shared UI controls one at a time, mostly through tables of inputs and expected
 * results. Counters, item views and sliders are read right after the call. The timed bar and the
 * toggle animate through the tween manager on the harness's loop, so those tests run a set number
 * of frames and compare values part-way and after the end.
 */
#include <gtest/gtest.h>

#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenManager.h"
#include "support/EngineHarness.h"
#include "ui/common/CommonControls.h"

namespace Cobbleton::Ui {
namespace {

using Kestrel::Engine::GameObject;
using Kestrel::Engine::Image;
using Kestrel::Engine::Text;

struct ControlsTest : testing::Test {
    // Each frame lasts a quarter of a second, so two frames are half of a one-second fill.
    // Changing the step breaks the frame counts below.
    Kestrel::Testing::EngineHarness harness{{}, 0.25f};
    Kestrel::Tween::TweenManager tweens{harness.frames.loop};
};

TEST_F(ControlsTest, LimitedCounterShowsZeroForAnEmptyCountAndNothingForAZeroLimit) {
    LimitedCounter counter;
    counter.text = &GameObject::Create("Label").AddComponent<Text>();
    counter.format = "{0}/{1}";
    // Thousands are split off with their remainder, so 1500 reads "1k 500" and 1000 reads "1k 0".
    // A count of -2 is shown as 0, while a limit of 0 leaves the place after the slash empty.
    const struct {
        float count, limit;
        const char* text;
    } cases[] = {{0, 10, "0/10"}, {1500, 0, "1k 500/"}, {-2, 1000, "0/1k 0"}};
    for (const auto& c : cases) {
        counter.SetText(c.count, c.limit);
        EXPECT_EQ(counter.text->GetText(), c.text) << c.count << " " << c.limit;
    }
}

TEST_F(ControlsTest, ItemViewHidesTheCountOfOneOnlyWhenAsked) {
    auto& view = GameObject::Create("Item").AddComponent<ItemView>();
    auto& label = GameObject::Create("Count", &view.GetTransform()).AddComponent<Text>();
    view.count = &label;
    view.format = "x{0}";
    // A count of 0 is hidden even when hiding ones is off. 1500 becomes "1K" with the remainder
    // dropped, unlike in the limited counter. The text of a hidden row isn't compared.
    const struct {
        bool hideIfOne;
        int value;
        bool shown;
        const char* text;
    } cases[] = {{false, 1, true, "x1"}, {true, 1, false, ""}, {true, 2, true, "x2"},
                 {false, 0, false, ""},  {false, 1500, true, "x1K"}};
    for (const auto& c : cases) {
        // Cleared so that text left by the row before can't satisfy the check.
        label.SetText("");
        view.shouldHideCountIfOne = c.hideIfOne;
        view.SetCount(c.value);
        EXPECT_EQ(label.GetGameObject().ActiveSelf(), c.shown) << c.value;
        if (c.shown) {
            EXPECT_EQ(label.GetText(), c.text);
        }
    }
}

TEST_F(ControlsTest, SliderOfMaximumOneIsFixedAtOne) {
    auto& slider = GameObject::Create("Slider").AddComponent<CustomSlider>();
    slider.SetMax(1);
    EXPECT_FALSE(slider.Interactable());
    EXPECT_EQ(slider.MinValue(), 0);
    EXPECT_EQ(slider.MaxValue(), 1);
    // Zero lies within the range of 0 to 1, yet the slider must stay at 1.
    slider.SetValue(0);
    EXPECT_EQ(slider.Value(), 1);

    slider.SetMax(5);
    EXPECT_TRUE(slider.Interactable());
    EXPECT_EQ(slider.MinValue(), 1);
    // The value is cut down to a whole step: rounding would give 4.
    slider.SetValue(3.7f);
    EXPECT_EQ(slider.Value(), 3);
}

TEST_F(ControlsTest, TimedProgressBarEndsEmptyReversedOrNot) {
    for (const bool reversed : {false, true}) {
        auto& bar = GameObject::Create("Bar").AddComponent<TimedProgressBar>();
        auto& image = GameObject::Create("Fill", &bar.GetTransform()).AddComponent<Image>();
        bar.progressBar = &image;
        bar.isReversed = reversed;
        // Starts inactive, so the bar can only be visible below if StartFilling turned it on.
        bar.GetGameObject().SetActive(false);

        bar.StartFilling(1.0f, true, true);
        EXPECT_TRUE(bar.GetGameObject().ActiveSelf());
        EXPECT_FLOAT_EQ(image.FillAmount(), reversed ? 1.0f : 0.0f);
        harness.RunFrames(2);  // half-way
        EXPECT_NEAR(image.FillAmount(), 0.5f, 1e-4f);
        // Six frames make 1.5 seconds, past the one-second fill. The forward bar rose from 0
        // through 0.5 and still has to end at 0, like the reversed one.
        harness.RunFrames(4);
        EXPECT_FLOAT_EQ(image.FillAmount(), 0.0f) << reversed;
        EXPECT_FALSE(bar.GetGameObject().ActiveSelf());
    }
}

TEST_F(ControlsTest, ProgressBarShowsOnlyBetweenEmptyAndFull) {
    auto& bar = GameObject::Create("Bar").AddComponent<TimedProgressBar>();
    auto& image = GameObject::Create("Fill", &bar.GetTransform()).AddComponent<Image>();
    bar.progressBar = &image;
    bar.isReversed = true;
    // Reversed, the fill is 1 minus the progress held between 0 and 1: 0.25 gives 0.75, 1.5 counts
    // as 1 and gives 0, and -1 counts as 0 and gives 1. Both ends hide the bar.
    const struct {
        float progress, fill;
        bool shown;
    } cases[] = {{0.25f, 0.75f, true}, {0, 1, false}, {1, 0, false}, {1.5f, 0, false}, {-1, 1, false}};
    for (const auto& c : cases) {
        bar.SetVisibilityAndFill01(c.progress);
        EXPECT_FLOAT_EQ(image.FillAmount(), c.fill) << c.progress;
        EXPECT_EQ(bar.GetGameObject().ActiveSelf(), c.shown) << c.progress;
    }
}

TEST_F(ControlsTest, AnimatedToggleSlidesItsKnobAndBlendsItsColour) {
    auto& object = GameObject::Create("Toggle");
    object.AddComponent<Kestrel::Engine::RectTransform>();
    auto& toggle = object.AddComponent<AnimatedToggle>();
    toggle.toggle = &object.AddComponent<Kestrel::Engine::Toggle>();
    toggle.backgroud = &object.AddComponent<Image>();
    auto& knob = GameObject::Create("Knob", &object.GetTransform()).AddComponent<Kestrel::Engine::RectTransform>();
    knob.SetSizeDelta({40, 40});
    toggle.switcher = &knob;
    toggle.activeColor = {0, 1, 0, 1};
    toggle.inactiveColor = {1, 0, 0, 1};
    toggle.animationDuration = 0.5f;

    // Read back without running a frame, so the knob and colour must be set at once.
    toggle.SetStateWithoutAnimation(true);
    EXPECT_TRUE(toggle.toggle->IsOn());
    EXPECT_FLOAT_EQ(knob.AnchoredPosition().x, 20);
    EXPECT_FLOAT_EQ(toggle.backgroud->GetColor().g, 1);
    toggle.HandleChangeValue(false);
    // A quarter of a second out of 0.5: the knob, going from 20 to -20, is at 0, and red is
    // half-way from 0 to 1.
    harness.RunFrame();  // half of the animation
    EXPECT_NEAR(knob.AnchoredPosition().x, 0, 1e-3f);
    EXPECT_NEAR(toggle.backgroud->GetColor().r, 0.5f, 1e-3f);
    // Runs past the end of the animation to show that the knob and colour stop at their final
    // values.
    harness.RunFrames(2);
    EXPECT_FLOAT_EQ(knob.AnchoredPosition().x, -20);
    EXPECT_FLOAT_EQ(toggle.backgroud->GetColor().r, 1);
}

}  // namespace
}  // namespace Cobbleton::Ui
