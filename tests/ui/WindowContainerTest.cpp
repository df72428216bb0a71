/*
 * Exercises a stack of windows: sorting steps, suspension by fullscreen windows, overlapping opens
 * and closes, event order and the input lock. Requests go to the root container or to the
 * container of an open window, which makes nested stacks. Frames are then advanced by hand, so a
 * test can stop in the middle of an animation and issue the next request there. Results are read
 * from the returned tasks, the windows' state and the shared log that both windows and event bus
 * write to.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "WindowFixture.h"

namespace Kestrel::Ui::Testing {
namespace {

using ::testing::ElementsAre;

struct WindowContainerTest : ::testing::Test, WindowFixture {
    // Opens a window that needs no animation and gives it one frame to finish. A failed open is
    // reported but does not stop the test, and yields null. AnimatedWindow needs more frames and
    // is therefore opened directly through OpenSubwindow.
    template <class W>
    W* Open(WindowContainer& container, std::shared_ptr<const WindowData> data = nullptr) {
        auto open = container.OpenSubwindow<W>(std::move(data));
        Frames(1);
        EXPECT_TRUE(open.IsCompletedSuccessfully());
        return open.IsCompletedSuccessfully() ? open.Result() : nullptr;
    }
};

TEST_F(WindowContainerTest, EachPushSortsOneStepHigherAndAClosedWindowGivesItsStepBack) {
    auto* a = Open<WindowA>(Root());
    auto* b = Open<WindowB>(Root());
    // The 3 is the sorting order every fixture template gives its canvas.
    EXPECT_EQ(a->GetCanvas()->SortingOrder(), 103) << "100 over the canvas's own 3";
    EXPECT_EQ(b->GetCanvas()->SortingOrder(), 203);
    auto* sub = Open<WindowC>(*a->Container());
    // SortingOrder on the window leaves out the canvas's own 3. Window A sits at 100, so its first
    // sub-window gets 100 + 100 = 200.
    EXPECT_EQ(sub->SortingOrder(), 200) << "a sub-window sorts above its window";
    auto close = Root().CloseSubwindow<WindowB>(true);
    Frames(1);
    EXPECT_EQ(Root().Order(), 100);
    // With B closed the root is back at 100, so the next push gets 200 again, not 300.
    EXPECT_EQ(Open<WindowB>(Root())->SortingOrder(), 200);
}

TEST_F(WindowContainerTest, AFullscreenSubwindowSuspendsEveryWindowUpToTheManagerAndItsCloseResumesThem) {
    // The root holds A and B, B's container holds C and HostWindow, and HostWindow's container
    // receives the fullscreen window. Opening that innermost one has to reach all four others.
    auto* a = Open<WindowA>(Root());
    auto* b = Open<WindowB>(Root());
    auto* c = Open<WindowC>(*b->Container());
    auto* other = Open<HostWindow>(*b->Container());
    log.clear();
    auto* full = Open<FullscreenWindow>(*other->Container());
    for (BaseWindow* window : std::vector<BaseWindow*>{a, b, c, other}) {
        EXPECT_FALSE(window->IsWindowActive()) << window->Name();
    }
    EXPECT_TRUE(full->IsWindowActive());
    EXPECT_FALSE(Root().IsEmpty()) << "the active sub-window keeps the suspended stack non-empty";
    EXPECT_TRUE(Root().Has(WindowTypeOf<FullscreenWindow>()));
    // The fullscreen window lives two containers below the root. Has looks down into nested
    // containers, while IsAnyFullscreen does not.
    EXPECT_TRUE(Root().IsAnyFullscreen() == false)
        << "the fullscreen mark is read on the stack's own windows";

    log.clear();
    auto close = other->Container()->CloseSubwindow<FullscreenWindow>(true);
    Frames(1);
    EXPECT_TRUE(a->IsWindowActive() && b->IsWindowActive() && c->IsWindowActive() && other->IsWindowActive());
    // Windows resume from the inside out, and they do so before the closing window is reset. The
    // exact list also shows that each window is reopened just once.
    EXPECT_THAT(
        log, ElementsAre("before-close FullscreenWindow", "open HostWindow", "open WindowC", "open WindowB",
                         "open WindowA", "reset FullscreenWindow", "after-close FullscreenWindow"));
}

TEST_F(WindowContainerTest, AFullscreenWindowHidesTheOnesBelowItAndTheHudFollowsTheMarks) {
    EXPECT_TRUE(Root().ShouldShowHud()) << "empty stack";
    auto* a = Open<WindowA>(Root());
    EXPECT_FALSE(Root().ShouldShowHud()) << "an unmarked window";
    // Not fullscreen, but allowing the HUD.
    a->Mark(false, true);
    EXPECT_TRUE(Root().ShouldShowHud());
    Open<FullscreenWindow>(Root());
    EXPECT_FALSE(a->IsWindowActive());
    EXPECT_TRUE(Root().IsAnyFullscreen());
    // Both windows now ask for the HUD and both are fullscreen, so the fullscreen mark must win
    // over the HUD mark.
    Find<FullscreenWindow>()->Mark(true, true);
    a->Mark(true, true);
    EXPECT_FALSE(Root().ShouldShowHud()) << "fullscreen windows never show the HUD";
}

TEST_F(WindowContainerTest, ACloseOvertakingAnOpenLeavesTheOpenerWithoutWindow) {
    auto open = Root().OpenSubwindow<AnimatedWindow>();
    // One frame is 0.1 s of an opening that lasts 0.3 s, so the close below arrives midway.
    Frames(1);
    ASSERT_FALSE(open.IsCompleted()) << "the open animation plays";
    auto close = Root().CloseSubwindow<AnimatedWindow>(true);
    Frames(1);
    ASSERT_TRUE(open.IsCompletedSuccessfully());
    // The open ends without an error and with no window. Callers therefore have to check the
    // result for null even when the task succeeded.
    EXPECT_EQ(open.Result(), nullptr);
    Frames(5);
    EXPECT_TRUE(close.IsCompletedSuccessfully());
    EXPECT_FALSE(Find<AnimatedWindow>()->IsWindowActive());
    EXPECT_TRUE(Root().IsEmpty());
    // The overtaken open must leave nothing behind: neither its sorting step nor its input lock.
    EXPECT_EQ(Root().Order(), 0);
    EXPECT_FALSE(filter->IsLocked());
}

TEST_F(WindowContainerTest, AnOpenOvertakingThatCloseKeepsTheWindowOpenOnTop) {
    auto open = Root().OpenSubwindow<AnimatedWindow>();
    Frames(1);
    auto close = Root().CloseSubwindow<AnimatedWindow>(true);
    // Requested in the same frame as the close, before the close animation has had a frame to run.
    auto again = Root().OpenSubwindow<AnimatedWindow>();
    Frames(6);
    EXPECT_TRUE(close.IsCompletedSuccessfully());
    ASSERT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_NE(again.Result(), nullptr);
    EXPECT_EQ(Root().CurrentWindow(), again.Result());
    EXPECT_TRUE(again.Result()->IsWindowActive());
    // The reopened window is the same instance; no second one was built.
    EXPECT_EQ(prefabs->created, 1);
}

TEST_F(WindowContainerTest, OpenCloseOpenReusesTheInstanceAndACloseWithoutAnimationEndsAtOnce) {
    auto first = Root().OpenSubwindow<AnimatedWindow>();
    Frames(6);
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    auto close = Root().CloseSubwindow<AnimatedWindow>(false);
    // Checked with no frame in between, so the task has to be complete when the call returns.
    EXPECT_TRUE(close.IsCompletedSuccessfully());
    EXPECT_FALSE(Find<AnimatedWindow>()->IsWindowActive());
    auto again = Root().OpenSubwindow<AnimatedWindow>();
    Frames(6);
    ASSERT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_EQ(again.Result(), Find<AnimatedWindow>());
    EXPECT_EQ(prefabs->created, 1);
}

TEST_F(WindowContainerTest, TheEventsOfAnOpenAndACloseComeInOrder) {
    auto* offer = Open<OfferWindow>(Root(), std::make_shared<OfferData>(7));
    EXPECT_THAT(offer->received, ElementsAre(7));
    // Drops the lines written while the offer window opened, so the list below starts with the
    // animated window.
    log.clear();
    auto open = Root().OpenSubwindow<AnimatedWindow>();
    // These three lines are written during the call itself, before any frame runs. Only after-open
    // has to wait for the animation.
    EXPECT_THAT(log, ElementsAre("before-open AnimatedWindow", "init AnimatedWindow", "open AnimatedWindow"));
    Frames(5);
    EXPECT_THAT(log.back(), "after-open AnimatedWindow") << "after the open animation";
    log.clear();
    auto close = Root().CloseSubwindow<AnimatedWindow>(true);
    EXPECT_THAT(log, ElementsAre("before-close AnimatedWindow"));
    Frames(5);
    // The reset comes after the close animation, so the window keeps its content while it is still
    // visible.
    EXPECT_THAT(log, ElementsAre("before-close AnimatedWindow", "reset AnimatedWindow",
                                 "after-close AnimatedWindow"));
}

TEST_F(WindowContainerTest, TwoOverlappingOpensKeepInputLockedUntilTheSecondEnds) {
    auto a = Root().OpenSubwindow<AnimatedWindow>();
    EXPECT_TRUE(filter->IsLocked());
    Frames(1);
    auto b = Root().OpenSubwindow<WindowB>();
    // WindowB has no animator, so its open ends inside the call while the animated one has had
    // just one of its three frames.
    EXPECT_TRUE(b.IsCompleted()) << "no animation";
    EXPECT_TRUE(filter->IsLocked()) << "the first open still runs";
    Frames(5);
    EXPECT_TRUE(a.IsCompletedSuccessfully());
    EXPECT_FALSE(filter->IsLocked());
}

}  // namespace
}  // namespace Kestrel::Ui::Testing
