/*
 * Runs the UI, long tap, swipe, pinch, drag and tap handlers behind one dispatcher and checks
 * which of them turns a finger's movement into an event. Two clocks are in play: pointer events
 * carry the time passed by the test, while the long tap advances with engine frames of 0.1 s.
 * Listeners collect what is raised in the journal, progress and taps; a test that needs new
 * handlers calls Teardown, clears the journal and calls Build again.
 */
#include "input/handlers/GestureHandlers.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "input/gestures/InteractionDispatcher.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "support/EngineHarness.h"

namespace Kestrel::Input {
namespace {

using Engine::Vector2;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The six handlers in dispatch order behind one dispatcher, fed pointer events with exact times, and a
// journal of every event they raise. The screen is 1920 x 1080.
struct HandlersTest : ::testing::Test {
    HandlersTest() {
        settings->maxSwipeDuration = 0.1f;
        settings->minSwipeDistance = 0.0015f;
        Build();
    }
    ~HandlersTest() override { Teardown(); }

    // Makes new handlers and a new dispatcher, so no active gesture carries over from an earlier
    // run. The dispatcher gets no manager and no lifecycle because Down and Up call it directly.
    void Build() {
        ui = std::make_shared<UITouchHandler>(settings);
        longTap = std::make_shared<LongTapGestureHandler>(settings);
        swipe = std::make_shared<SwipeGestureHandler>(settings);
        pinch = std::make_shared<PinchGestureHandler>(settings);
        drag = std::make_shared<DragGestureHandler>(settings);
        tap = std::make_shared<TapGestureHandler>(settings);
        dispatcher = std::make_shared<InteractionDispatcher>(
            nullptr, std::vector<std::shared_ptr<IGestureHandler>>{ui, longTap, swipe, pinch, drag, tap},
            nullptr);
        ui->OnCanvasTap().Add([this] { journal.push_back("canvas tap"); });
        longTap->OnStart().Add([this](const LongTapInput&) { journal.push_back("long start"); });
        longTap->OnUpdate().Add([this](const LongTapInput& i) { progress.push_back(i.Progress); });
        longTap->OnFinish().Add([this](const LongTapInput&) { journal.push_back("long finish"); });
        longTap->OnCancel().Add([this](const LongTapInput&) { journal.push_back("long cancel"); });
        swipe->OnSwipe().Add([this](const SwipeInput&) { journal.push_back("swipe"); });
        pinch->OnPinch().Add([this](const PinchInput& i) {
            journal.push_back(i.direction == PinchInput::Direction::Expand ? "expand" : "shrink");
        });
        drag->OnDrag().Add([this](const DragInput&) { journal.push_back("drag"); });
        drag->OnRelease().Add([this](const DragInput&) { journal.push_back("drag release"); });
        tap->OnTap().Add([this](const TapInput& i) { taps.push_back(i); });
    }
    void Teardown() {
        for (const std::shared_ptr<IDisposable>& d :
             std::vector<std::shared_ptr<IDisposable>>{ui, longTap, swipe, drag, tap}) {
            d->Dispose();
        }
    }

    void Down(int id, Vector2 at, double time) {
        dispatcher->OnPressed(PointerInput{id, true, at, {}, {}}, time);
    }
    void Up(int id, Vector2 at, double time) {
        dispatcher->OnReleased(PointerInput{id, false, at, {}, {}}, time);
    }
    // A straight stroke from `from` by `step` per event, `dt` seconds apart.
    void Stroke(Vector2 from, Vector2 step, int moves, double dt) {
        double time = 0;
        Down(0, from, time);
        for (int i = 1; i <= moves; ++i) {
            time += dt;
            Down(0, from + step * static_cast<float>(i), time);
        }
        // Lifts at the last point one dt after the last move, so a stroke lasts (moves + 1) * dt:
        // 0.04 s for three moves at 0.01 s. No frame runs in between, so a long tap can be
        // cancelled here but not started.
        Up(0, from + step * static_cast<float>(moves), time + dt);
    }

    Kestrel::Testing::EngineHarness engine{{}, 0.1f};
    std::shared_ptr<TouchInputSettings> settings = std::make_shared<TouchInputSettings>();
    std::shared_ptr<UITouchHandler> ui;
    std::shared_ptr<LongTapGestureHandler> longTap;
    std::shared_ptr<SwipeGestureHandler> swipe;
    std::shared_ptr<PinchGestureHandler> pinch;
    std::shared_ptr<DragGestureHandler> drag;
    std::shared_ptr<TapGestureHandler> tap;
    std::shared_ptr<InteractionDispatcher> dispatcher;
    std::vector<std::string> journal;
    std::vector<double> progress;
    std::vector<TapInput> taps;
};

TEST_F(HandlersTest, AQuickTouchIsATap) {
    Down(0, {500, 500}, 1.0);
    // 2 px and 0.1 s are small enough for a tap. The long tap began its wait on the press, so the
    // lift raises its cancel although no start was raised.
    Up(0, {502, 500}, 1.1);
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].PressPosition, (Vector2{500, 500}));
    EXPECT_EQ(taps[0].ReleasePosition, (Vector2{502, 500}));
    EXPECT_NEAR(taps[0].TapDuration, 0.1, 1e-9);
    EXPECT_EQ(taps[0].TimeStamp, 1.1);
    EXPECT_THAT(journal, ElementsAre("long cancel"));
}

TEST_F(HandlersTest, StrokesAreClassifiedInDispatchOrder) {
    struct Case {
        const char* name;
        Vector2 step;
        int moves;
        double dt;
        std::vector<std::string> raised;
    };
    // Each horizontal move adds 1/1920, about 0.00052, to the relative travel, whatever its
    // length, so minSwipeDistance 0.0015 is first passed on the third move. The slow stroke has
    // made only two moves by 0.1 s, too few for a swipe; its third, at 0.15 s and 30 px from the
    // start, is the first of the four drags.
    const std::vector<Case> cases = {
        // Fast and straight: a swipe on the move that first passes, before the drag handler is asked.
        // The swipe handler, active then, tests the release too.
        {"fast straight", {40, 0}, 3, 0.01, {"long cancel", "swipe", "swipe"}},
        // Slow: a drag from the first move past minDragDistance (0.01 × 1920 px) after maxSwipeDuration.
        // The long tap is not asked again once the drag is active.
        {"slow", {10, 0}, 6, 0.05, {"drag", "drag", "drag", "drag", "drag release"}},
        // Slow and short: neither a drag nor, being too long in time, a tap.
        {"slow short", {1, 0}, 3, 0.1, {"long cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Teardown();
        journal.clear();
        taps.clear();
        Build();
        Stroke({300, 300}, c.step, c.moves, c.dt);
        EXPECT_EQ(journal, c.raised);
        EXPECT_THAT(taps, IsEmpty());
    }
}

TEST_F(HandlersTest, ASecondFingerIsAPinchThatKeepsEveryEventUntilBothAreUp) {
    // The distance between the fingers goes from 100 to 150, 200 and back to 100: twice wider,
    // then narrower. Drag and tap are not reached, since the pinch handler holds both pointers.
    Down(0, {900, 500}, 0);
    Down(1, {1000, 500}, 0.01);
    Down(0, {850, 500}, 0.2);  // spread
    Down(1, {1050, 500}, 0.3);
    Down(0, {950, 500}, 0.4);  // pinch; the release still measures against the previous positions
    Up(1, {1050, 500}, 0.5);
    Down(0, {500, 500}, 0.6);  // one finger left: still the pinch's, which sees one gesture
    Up(0, {500, 500}, 0.7);
    EXPECT_THAT(journal, ElementsAre("expand", "expand", "shrink", "shrink"));
    EXPECT_THAT(taps, IsEmpty());
}

TEST_F(HandlersTest, ALongPressStartsUpdatesAndFinishesInFrameTime) {
    Down(0, {400, 400}, 0);
    engine.RunFrames(4);
    EXPECT_THAT(journal, IsEmpty());
    engine.RunFrames(3);  // 0.5 s held
    EXPECT_THAT(journal, ElementsAre("long start"));
    engine.RunFrames(40);
    EXPECT_THAT(journal, ElementsAre("long start", "long finish"));
    // The update phase takes about 3 s, some 30 frames. One frame is then worth about 0.033 of
    // progress, so the last update may miss 1 by that much, which the tolerance of 0.04 allows.
    ASSERT_GE(progress.size(), 29u);
    EXPECT_NEAR(progress.back(), 1.0, 0.04);
    for (std::size_t i = 1; i < progress.size(); ++i) {
        EXPECT_GT(progress[i], progress[i - 1]);
    }
    Up(0, {400, 400}, 4);
    EXPECT_THAT(journal, ElementsAre("long start", "long finish"));  // finished: the lift cancels nothing
}

TEST_F(HandlersTest, AnEarlyLiftCancelsTheLongTap) {
    Down(0, {400, 400}, 0);
    // Ten frames are 1 s: past the start at about 0.5 s and well before the finish. The 40 frames
    // after the lift must raise nothing more.
    engine.RunFrames(10);
    Up(0, {400, 400}, 1);
    engine.RunFrames(40);
    EXPECT_THAT(journal, ElementsAre("long start", "long cancel"));
}

TEST_F(HandlersTest, TheMoveThatStartsADragCancelsTheLongTapOnlyWhenItsDistanceIsNoLarger) {
    struct Case {
        float maxLongTapDistance;
        std::vector<std::string> raised;
    };
    for (const Case& c :
         {Case{0.01f, {"long cancel", "drag"}}, Case{0.05f, {"drag", "long start", "long finish"}}}) {
        SCOPED_TRACE(c.maxLongTapDistance);
        Teardown();
        journal.clear();
        settings->maxLongTapDistance = c.maxLongTapDistance;
        Build();
        Down(0, {400, 400}, 0);
        // The move is 30 / 1920 = 0.0156 of the width. Over a limit of 0.01 the long tap, asked
        // before the drag handler, cancels first. Under 0.05, which is 96 px, it keeps running on
        // frame time while the drag is active.
        Down(0, {430, 400}, 0.2);  // 30 px: past minDragDistance (19.2 px)
        engine.RunFrames(40);
        EXPECT_EQ(journal, c.raised);
        Up(0, {430, 400}, 5);
    }
}

TEST_F(HandlersTest, AResetOfTheDispatcherLeavesARunningLongTapToItsFinish) {
    Down(0, {400, 400}, 0);
    // The dispatcher drops its gestures, but the long tap runs on by frame time without one and
    // raises no cancel.
    dispatcher->Reset();
    engine.RunFrames(40);
    EXPECT_THAT(journal, ElementsAre("long start", "long finish"));
}

TEST_F(HandlersTest, DisposingCancelsARunningLongTapSilently) {
    Down(0, {400, 400}, 0);
    engine.RunFrames(10);
    // The fixture's destructor disposes this handler again, so Dispose has to bear a second call.
    longTap->Dispose();
    engine.RunFrames(40);
    EXPECT_THAT(journal, ElementsAre("long start"));
    EXPECT_FALSE(longTap->IsRunning());
}

TEST_F(HandlersTest, ATouchOnUiIsSwallowedAndItsReleaseIsACanvasTap) {
    Engine::GameObject::Create("EventSystem").AddComponent<Engine::EventSystem>();
    auto& canvasObject = Engine::GameObject::Create("Canvas");
    canvasObject.AddComponent<Engine::RectTransform>();
    canvasObject.AddComponent<Engine::Canvas>();
    canvasObject.AddComponent<Engine::GraphicRaycaster>();
    auto& button = Engine::GameObject::Create("Button", &canvasObject.GetTransform());
    button.AddComponent<Engine::RectTransform>().SetSizeDelta({200, 200});
    button.AddComponent<Engine::Image>();
    engine.RunFrame();
    auto& input = engine.runtime.GetInput();
    // The dispatcher is fed by hand, so the engine's own input must be told of the same finger for
    // the UI lookup to find it.
    input.TouchChanged(3, Engine::TouchPhase::Began, {960, 540});
    Down(3, {960, 540}, 0);
    // A move of 40 px after 0.2 s would be a drag elsewhere. The UI handler took the press and is
    // asked alone from then on, so not even a long tap cancel is raised.
    Down(3, {1000, 540}, 0.2);
    Up(3, {1000, 540}, 0.3);
    EXPECT_THAT(journal, ElementsAre("canvas tap"));
    EXPECT_THAT(taps, IsEmpty());
}

}  // namespace
}  // namespace Kestrel::Input
