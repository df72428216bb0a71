/*
 * Tests how pointer events become gestures and how the dispatcher offers them to handlers.
 * ActiveGesture is checked alone first; then DispatchTest sets up a dispatcher with three
 * recording handlers, and its tests mostly call OnPressed and OnReleased directly with chosen
 * times. A press opens a gesture, further presses of that pointer are moves, and a release closes
 * it. Handlers are asked in order until one takes the event, and the taker then gets the following
 * events alone until the last pointer is up.
 */
#include "input/gestures/InteractionDispatcher.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/lifecycle/AppLifecycleDispatcher.h"
#include "input/controls/ControlsMap.h"
#include "input/gestures/PointerInputManager.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/objects/GameObject.h"
#include "support/EngineHarness.h"

namespace Kestrel::Input {
namespace {

using Engine::Vector2;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(ActiveGestureTest, MeasuresAcceptedMovesOnly) {
    ActiveGesture gesture(7, {100, 100}, 1.0);
    gesture.SubmitPoint({100, 100}, 1.5, 1000, 500);
    // A zero-length move changes only the end time.
    EXPECT_EQ(gesture.EndTime, 1.5);
    EXPECT_EQ(gesture.Samples, 1);
    EXPECT_EQ(gesture.EndPosition, (Vector2{100, 100}));

    // Both moves are (30, 40), 50 px long, so the path is 100 px. The straight line from start to
    // end, (60, 80), is 100 px as well and is stored divided by the screen width of 1000.
    gesture.SubmitPoint({130, 140}, 2.0, 1000, 500);
    gesture.SubmitPoint({160, 180}, 2.5, 1000, 500);
    EXPECT_EQ(gesture.Samples, 3);
    EXPECT_EQ(gesture.PreviousPosition, (Vector2{130, 140}));
    EXPECT_EQ(gesture.EndPosition, (Vector2{160, 180}));
    EXPECT_FLOAT_EQ(gesture.TravelDistance, 100);
    EXPECT_FLOAT_EQ(gesture.Distance, 100.0f / 1000.0f);
    EXPECT_NEAR(gesture.SwipeDirectionSameness, 1, 1e-5);
    // Two unit directions (0.6, 0.8) over the screen size.
    EXPECT_NEAR(gesture.RelativeTravelDistance, 2 * Vector2(0.6f / 1000, 0.8f / 500).Magnitude(), 1e-7);
}

TEST(ActiveGestureTest, ZigzagLowersTheSameness) {
    ActiveGesture gesture(0, {0, 0}, 0);
    // The unit directions are (0.707, 0.707) and (0.707, -0.707). Their y parts cancel in the
    // mean, and the 0.707 left along x is the sameness, where a straight path gives 1.
    gesture.SubmitPoint({10, 10}, 0.1, 100, 100);
    gesture.SubmitPoint({20, 0}, 0.2, 100, 100);
    // Overall direction +x, mean of the moves (1/√2, 0).
    EXPECT_NEAR(gesture.SwipeDirectionSameness, 0.70710678f, 1e-5);
}

// A handler that records each call and takes what it is told to.
class RecordingHandler final : public IGestureHandler {
public:
    RecordingHandler(std::string name, std::vector<std::string>& journal)
        : name(std::move(name)), journal(&journal) {}

    bool TryHandlePress(const ActiveGestures& gestures, std::int32_t id) override {
        return Note("press", gestures, id, takePress);
    }
    bool TryHandleDrag(const ActiveGestures& gestures, std::int32_t id) override {
        return Note("drag", gestures, id, takeDrag);
    }
    bool TryHandleRelease(const ActiveGestures& gestures, std::int32_t id) override {
        return Note("release", gestures, id, takeRelease);
    }

    bool takePress = false;
    bool takeDrag = false;
    bool takeRelease = false;
    bool throws = false;

private:
    // Writes name, slot, pointer id and the number of active gestures, so "b drag 0/2" means that
    // b was asked about pointer 0 while two were down. The entry is made before the throw, so a
    // failing call is recorded too.
    bool Note(const char* slot, const ActiveGestures& gestures, std::int32_t id, bool answer) {
        journal->push_back(name + " " + slot + " " + std::to_string(id) + "/" +
                           std::to_string(gestures.size()));
        if (throws) {
            throw std::runtime_error("handler failed");
        }
        return answer;
    }
    std::string name;
    std::vector<std::string>* journal;
};

struct DispatchTest : ::testing::Test {
    DispatchTest() {
        for (const char* name : {"a", "b", "c"}) {
            handlers.push_back(std::make_shared<RecordingHandler>(name, journal));
        }
        dispatcher = std::make_shared<InteractionDispatcher>(
            manager, std::vector<std::shared_ptr<IGestureHandler>>(handlers.begin(), handlers.end()),
            lifecycle);
        // The manager is not initialized here, so input reaches the dispatcher through the calls
        // below; only the test of touches and the mouse starts the manager.
        dispatcher->Initialize();
    }
    ~DispatchTest() override {
        dispatcher->Dispose();
        manager->Dispose();
    }
    void Press(int id, Vector2 at, double time) {
        dispatcher->OnPressed(PointerInput{id, true, at, {}, {}}, time);
    }
    void Release(int id, Vector2 at, double time) {
        dispatcher->OnReleased(PointerInput{id, false, at, {}, {}}, time);
    }

    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<AppLifecycleDispatcher> lifecycle = std::static_pointer_cast<AppLifecycleDispatcher>(
        Engine::GameObject::Create("Lifecycle").AddComponent<AppLifecycleDispatcher>().shared_from_this());
    std::shared_ptr<ControlsMap> controls = std::make_shared<ControlsMap>();
    std::shared_ptr<PointerInputManager> manager = std::make_shared<PointerInputManager>(controls);
    std::vector<std::string> journal;
    std::vector<std::shared_ptr<RecordingHandler>> handlers;
    std::shared_ptr<InteractionDispatcher> dispatcher;
};

TEST_F(DispatchTest, AQuickTouchIsOfferedToEveryHandlerUntilOneTakesTheRelease) {
    // The third handler sees the press but not the release, since b takes that. The count is still
    // 1 during the release, so the gesture is dropped only after the handlers were asked.
    handlers[1]->takeRelease = true;
    Press(3, {10, 10}, 0);
    Release(3, {10, 10}, 0.1);
    EXPECT_THAT(journal,
                ElementsAre("a press 3/1", "b press 3/1", "c press 3/1", "a release 3/1", "b release 3/1"));
    EXPECT_TRUE(dispatcher->Gestures().empty());
}

TEST_F(DispatchTest, TheFirstTakerGetsEveryPointerAloneUntilTheLastIsUp) {
    // b takes only the press; its answers to drag and release stay false. It keeps its place all
    // the same, so a and c are not asked again until both pointers are up.
    handlers[1]->takePress = true;
    Press(0, {10, 10}, 0);
    Press(1, {50, 50}, 0.1);
    dispatcher->OnPressed(PointerInput{0, true, {20, 10}, {}, {}}, 0.2);  // a move
    Release(0, {20, 10}, 0.3);
    dispatcher->OnPressed(PointerInput{1, true, {60, 50}, {}, {}}, 0.4);
    Release(1, {60, 50}, 0.5);
    // Afterwards the walk starts again from the first handler.
    Press(2, {10, 10}, 0.6);
    EXPECT_THAT(journal,
                ElementsAre("a press 0/1", "b press 0/1", "b press 1/2", "b drag 0/2", "b release 0/2",
                            "b drag 1/1", "b release 1/1", "a press 2/1", "b press 2/1"));
}

TEST_F(DispatchTest, AHandlerFailureIsLoggedAndTheReleaseStillDropsItsGesture) {
    Engine::Testing::LogCapture log;
    // Throws on the press and on the release, which makes the two log lines. The exception must
    // not leave the dispatcher, or the release would not get as far as removing the gesture.
    handlers[0]->throws = true;
    Press(5, {1, 1}, 0);
    Release(5, {1, 1}, 0.1);
    EXPECT_TRUE(dispatcher->Gestures().empty());
    EXPECT_THAT(log.Lines(), ElementsAre(HasSubstr("handler failed"), HasSubstr("handler failed")));
}

TEST_F(DispatchTest, UnknownPointersAreIgnoredAndAPressOfAKnownOneIsAMove) {
    Release(9, {1, 1}, 0);
    EXPECT_TRUE(journal.empty());
    Press(4, {0, 0}, 0);
    Press(4, {30, 0}, 0.1);
    Press(4, {30, 0}, 0.2);  // no length: only the end time moves, and no handler is asked
    ASSERT_EQ(dispatcher->Gestures().size(), 1u);
    EXPECT_EQ(dispatcher->Gestures()[0].Samples, 2);
    EXPECT_EQ(dispatcher->Gestures()[0].EndTime, 0.2);
    EXPECT_THAT(journal, ElementsAre("a press 4/1", "b press 4/1", "c press 4/1", "a drag 4/1", "b drag 4/1",
                                     "c drag 4/1"));
}

TEST_F(DispatchTest, APauseForgetsTheGesturesSoTheFingersNextEventIsAPress) {
    // The third handler takes the drag and is the active one when the pause comes. Afterwards a
    // and b are asked again, so the pause clears the active handler together with the gestures.
    handlers[2]->takeDrag = true;
    Press(0, {0, 0}, 0);
    dispatcher->OnPressed(PointerInput{0, true, {40, 0}, {}, {}}, 0.1);
    lifecycle->Pause();
    journal.clear();
    dispatcher->OnPressed(PointerInput{0, true, {80, 0}, {}, {}}, 0.2);
    EXPECT_THAT(journal, ElementsAre("a press 0/1", "b press 0/1", "c press 0/1"));
    ASSERT_EQ(dispatcher->Gestures().size(), 1u);
    // The new gesture begins where the finger is now, at 80, and knows nothing of the 40 px moved
    // before the pause.
    EXPECT_EQ(dispatcher->Gestures()[0].StartPosition, (Vector2{80, 0}));
}

// Through the controls map: the input system's touches and mouse become pointer events.
TEST_F(DispatchTest, TouchesAndTheMouseArePointersOfTheirOwn) {
    std::vector<std::string> events;
    manager->Pressed().Add(
        [&](PointerInput p, double) { events.push_back("down " + std::to_string(p.pointerId)); });
    manager->Released().Add(
        [&](PointerInput p, double) { events.push_back("up " + std::to_string(p.pointerId)); });
    // The touch keeps its id 12 as pointer id, while the mouse goes by -1 and so cannot be mixed
    // up with a finger.
    manager->Initialize();
    auto& input = engine.runtime.GetInput();
    input.TouchChanged(12, Engine::TouchPhase::Began, {100, 100});
    input.MouseMoved({300, 300});
    input.MouseButton(true);
    input.MouseButton(false);
    input.TouchChanged(12, Engine::TouchPhase::Ended, {100, 100});
    std::erase(events, "up -1");  // a moving mouse without its button is a release nobody knows
    EXPECT_THAT(events, ElementsAre("down 12", "down -1", "up 12"));
}

}  // namespace
}  // namespace Kestrel::Input
