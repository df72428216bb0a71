/*
 * Steps a window manager through open and close requests one frame at a time and checks which
 * window opens, when and under which parent. Each test queues requests on the fixture's manager,
 * advances with Frames, then reads the returned tasks, the root container or the call log. No task
 * is awaited, so the number of frames between a request and its check is part of what is being
 * tested.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "WindowFixture.h"

namespace Kestrel::Ui::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct WindowManagerTest : ::testing::Test, WindowFixture {};

TEST_F(WindowManagerTest, AHigherPriorityOpensFirstAndTheOtherWaitsUntilTheStackIsEmpty) {
    // Asked for first but with the lower priority, so arrival order alone would open WindowA and
    // fail the checks below.
    auto low = manager->OpenSubwindow<WindowA>(0);
    auto high = manager->OpenSubwindow<WindowB>(5);
    EXPECT_FALSE(manager->IsEmpty()) << "queued requests count before anything opens";
    Frames(2);
    EXPECT_TRUE(high.IsCompletedSuccessfully());
    EXPECT_TRUE(manager->Has(WindowTypeOf<WindowB>()));
    Frames(3);
    EXPECT_FALSE(low.IsCompleted()) << "a main request waits while a window is open";
    EXPECT_FALSE(manager->Has(WindowTypeOf<WindowA>()));

    auto close = manager->CloseSubwindow<WindowB>();
    Frames(3);
    EXPECT_TRUE(close.IsCompletedSuccessfully());
    EXPECT_TRUE(low.IsCompletedSuccessfully());
    EXPECT_TRUE(manager->Has(WindowTypeOf<WindowA>()));
}

TEST_F(WindowManagerTest, EqualPrioritiesOpenInArrivalOrder) {
    auto first = manager->OpenSubwindow<WindowC>();
    auto second = manager->OpenSubwindow<WindowA>();
    auto third = manager->OpenSubwindow<WindowB>();
    std::vector<std::string> opened;
    for (int round = 0; round < 3; ++round) {
        Frames(2);
        BaseWindow* top = Root().CurrentWindow();
        // Stops the test before typeid(*top), which throws std::bad_typeid on a null pointer.
        ASSERT_NE(top, nullptr);
        opened.push_back(SimpleName(&typeid(*top)));
        // Closes by runtime type, since the loop can't know which window is on top. One frame
        // serves the close, and the next round's two frames let the following request open.
        auto close = manager->CloseSubwindow(&typeid(*top), false);
        Frames(1);
    }
    EXPECT_THAT(opened, ElementsAre("WindowC", "WindowA", "WindowB"));
    EXPECT_TRUE(manager->IsEmpty());
}

TEST_F(WindowManagerTest, AModalRequestOpensOverTheOpenWindowAsItsSubwindow) {
    auto main = manager->OpenSubwindow<WindowA>();
    Frames(2);
    auto modal = manager->OpenModalSubwindow<WindowB>();
    Frames(2);
    EXPECT_TRUE(modal.IsCompletedSuccessfully()) << "it does not wait for the open window to close";
    auto* a = Find<WindowA>();
    auto* b = Find<WindowB>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Parent(), a->Container());
    EXPECT_TRUE(b->IsWindowActive());
    EXPECT_TRUE(a->IsWindowActive());
    EXPECT_TRUE(manager->Has(WindowTypeOf<WindowB>())) << "found inside the window's own container";
}

TEST_F(WindowManagerTest, ANestedManagerTakesRequestsWhileItsWindowIsOpen) {
    auto host = manager->OpenSubwindow<HostWindow>();
    Frames(2);
    ASSERT_TRUE(host.IsCompletedSuccessfully());
    auto* hostWindow = Find<HostWindow>();
    // The nested manager is a component of the host window itself, so it comes and goes with that
    // window.
    WindowManager* nested = hostWindow->GetComponent<WindowManager>();
    ASSERT_EQ(manager->NestedWindowManager(), nested);

    // Asked of the outer manager on purpose: the parent check below shows that the request was
    // passed down to the nested one.
    auto inner = manager->OpenSubwindow<WindowA>();
    Frames(2);
    EXPECT_TRUE(inner.IsCompletedSuccessfully());
    EXPECT_EQ(Find<WindowA>()->Parent(), hostWindow->Container());

    auto closeInner = manager->CloseSubwindow<WindowA>();
    Frames(1);
    EXPECT_FALSE(Find<WindowA>()->IsWindowActive()) << "closes go down to the manager that has the window";
    auto closeHost = manager->CloseSubwindow<HostWindow>();
    Frames(1);
    EXPECT_EQ(manager->NestedWindowManager(), nullptr) << "the window's reset lets go of its manager";

    // The same kind of call as for WindowA, but with no nested manager left the window lands
    // directly under the root.
    auto outer = manager->OpenSubwindow<WindowB>();
    Frames(2);
    EXPECT_EQ(Find<WindowB>()->Parent(), &Root());
}

TEST_F(WindowManagerTest, CloseStackImmediateClosesNestedWindowsFirstAndKeepsTheQueues) {
    auto host = manager->OpenSubwindow<HostWindow>();
    Frames(2);
    auto inner = manager->OpenSubwindow<WindowA>();
    Frames(2);
    auto queued = manager->OpenSubwindow<WindowB>();  // queued on the nested manager, behind WindowA
    Frames(1);
    // Drops the entries written while opening, because ElementsAre compares the whole log, in
    // order.
    log.clear();

    manager->CloseStackImmediate();
    EXPECT_THAT(log, ElementsAre("before-close WindowA", "reset WindowA", "after-close WindowA",
                                 "before-close HostWindow", "reset HostWindow", "after-close HostWindow"));
    EXPECT_TRUE(Root().IsEmpty());
    EXPECT_FALSE(queued.IsCompleted());
    Frames(2);
    EXPECT_TRUE(queued.IsCompletedSuccessfully()) << "the queued request is served afterwards";
}

TEST_F(WindowManagerTest, AFailedOpenFailsItsCallerAndTheNextRequestIsServed) {
    auto broken = manager->OpenSubwindow<BrokenWindow>();
    auto next = manager->OpenSubwindow<WindowA>();
    // One frame is enough for the broken open to fail, but the next request gets its turn only in
    // the frame after.
    Frames(1);
    ASSERT_TRUE(broken.IsFaulted());
    EXPECT_FALSE(next.IsCompleted());
    EXPECT_FALSE(manager->IsPending());
    EXPECT_FALSE(Root().Has(WindowTypeOf<BrokenWindow>()));
    EXPECT_FALSE(Root().IsAnyFullscreen());
    EXPECT_TRUE(Root().ShouldShowHud());
    EXPECT_EQ(Root().Order(), 0) << "the failed window's step of the counter is given back";
    EXPECT_FALSE(Find<BrokenWindow>()->IsWindowActive());
    Frames(1);
    EXPECT_TRUE(next.IsCompletedSuccessfully());
    // The counter went back to 0, so WindowA gets the order of a first window. A step kept by the
    // failed open would show up here as another number.
    EXPECT_EQ(Find<WindowA>()->SortingOrder(), 100);
}

TEST_F(WindowManagerTest, AWindowClassWithoutTemplateFailsTheOpenNamingTheClass) {
    struct Unlisted final : TestWindow {};
    auto open = manager->OpenSubwindow<Unlisted>();
    Frames(2);
    ASSERT_TRUE(open.IsFaulted());
    try {
        // Rethrown to reach the typed error; any other type escapes the try block and fails the
        // test. The IsFaulted assert comes first because rethrow_exception must not be given a
        // null pointer.
        std::rethrow_exception(open.Exception());
    } catch (const ArgumentOutOfRangeException& error) {
        EXPECT_THAT(error.what(), HasSubstr("Unlisted"));
    }
    EXPECT_TRUE(manager->IsEmpty());
}

TEST_F(WindowManagerTest, ClosingAWindowThatIsNotOpenChangesNothing) {
    auto close = manager->CloseSubwindow<WindowA>();
    // Checked without running a frame: with nothing to close, the task is already complete when it
    // is returned.
    EXPECT_TRUE(close.IsCompletedSuccessfully());
    EXPECT_TRUE(manager->IsEmpty());
    EXPECT_FALSE(filter->IsLocked());
}

}  // namespace
}  // namespace Kestrel::Ui::Testing
