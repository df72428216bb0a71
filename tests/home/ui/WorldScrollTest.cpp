/*
 * Checks the home screen's vertical train scroll: how the curved layout stacks lines, how a drag
 * turns into a glide, a return or a stop, how windows switch world taps off, and how a focus glide
 * brings a line to the centre. Train wires layout, scroll, raycaster switch, event bus and window
 * manager together, and its Drag plays a pointer stroke. No engine frames run here: the tests call
 * Step or LateUpdate by hand, so positions and speeds follow from the step lengths given.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "home/ui/CurvedLayout.h"
#include "home/ui/PhysicsRaycasterEnabler.h"
#include "home/ui/VerticalWorldScroll.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/EventSystem.h"
#include "support/EngineHarness.h"
#include "ui/BaseWindow.h"
#include "ui/WindowManager.h"
#include "ui/WindowType.h"
#include "ui/WindowsEventBus.h"
#include "ui/home/CarriageScrollFocus.h"
#include "ui/routing/IRouterManager.h"

namespace Cobbleton::Home {
namespace {

using Kestrel::Engine::GameObject;
using Kestrel::Engine::Transform;
using MovementType = Kestrel::Engine::MovementType;

// Counts Cancel calls so that a test can see a drag stop the route; RouteTo completes without
// doing anything.
class CancelCountingRouterManager final : public Ui::IRouterManager {
public:
    Kestrel::Task<void> RouteTo(std::optional<Ui::RouterData>, Kestrel::CancellationToken) override { co_return; }
    void Cancel() override { ++cancels; }
    void RemoveRouter(Ui::IRouter&) override {}
    void AddRouter(Ui::IRouter&) override {}
    void StackPage(Ui::IPage&) override {}
    void PopPage(Ui::IPage&) override {}
    void RenameTopPage(Ui::IPage&) override {}
    std::string CurrentPageName() const override { return {}; }
    int cancels = 0;
};

// Any window; only its open and close events matter here.
class PlainWindow final : public Kestrel::Ui::BaseWindow {};

// A train of three lines of lengths 10, 20 and 30 with padding 2 (content length 64, upper bound
// 36 with the lower bound at -30), its scroll at the world origin.
struct Train {
    explicit Train(MovementType type = MovementType::Unrestricted, bool inertia = true) {
        content = &GameObject::Create("Content").GetTransform();
        layout = &content->GetGameObject().AddComponent<CurvedLayout>();
        layout->padding = 2;
        for (const float length : {10.0f, 20.0f, 30.0f}) {
            GameObject& line = GameObject::Create("Line", content);
            line.AddComponent<LengthElement>().length = length;
            lines.push_back(&line.GetTransform());
        }
        // Places the lines at 0, -(10 + 2) = -12 and -(12 + 20 + 2) = -34. Padding lies only
        // between lines, so the length is 10 + 2 + 20 + 2 + 30 = 64.
        layout->Relayout();
        GameObject& area = GameObject::Create("DragArea");
        scroll = &area.AddComponent<VerticalWorldScroll>();
        scroll->contentTransform = content;
        scroll->contentLayout = layout;
        scroll->movementType = type;
        scroll->hasInertia = inertia;
        scroll->Construct(enabler, bus, windowManager);
    }

    // Moves the pointer in equal parts and steps the scroll after each move, so that every move
    // has a duration. By default Drag(0, 10) makes ten moves of 1 unit in 0.01 s each, a pointer
    // speed of 100 units per second. No step follows the release, so Velocity read next is the
    // speed the release left.
    void Drag(float fromY, float toY, int frames = 10, float dt = 0.01f) {
        Kestrel::Engine::PointerEventData pointer;
        pointer.position = {0, fromY};
        scroll->OnBeginDrag(pointer);
        for (int i = 1; i <= frames; ++i) {
            pointer.position = {0, fromY + (toY - fromY) * static_cast<float>(i) / static_cast<float>(frames)};
            scroll->OnDrag(pointer);
            scroll->Step(dt);
        }
        scroll->OnEndDrag(pointer);
    }

    // Declared first because the initializers below already create game objects; it is also
    // destroyed last.
    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<PhysicsRaycasterEnabler> enabler = std::make_shared<PhysicsRaycasterEnabler>(
        &GameObject::Create("Camera").AddComponent<Kestrel::Engine::PhysicsRaycaster>(), nullptr);
    std::shared_ptr<Kestrel::Ui::WindowsEventBus> bus = std::make_shared<Kestrel::Ui::WindowsEventBus>();
    std::shared_ptr<Kestrel::Ui::WindowManager> windowManager = std::static_pointer_cast<Kestrel::Ui::WindowManager>(
        GameObject::Create("Windows").AddComponent<Kestrel::Ui::WindowManager>().shared_from_this());
    Transform* content = nullptr;
    CurvedLayout* layout = nullptr;
    std::vector<Transform*> lines;
    VerticalWorldScroll* scroll = nullptr;
};

TEST(CurvedLayoutTest, LinesStackDownTheColumnAndSlideForwardAsTheyRise) {
    Train train;
    EXPECT_FLOAT_EQ(train.lines[0]->LocalPosition().y, 0);
    EXPECT_FLOAT_EQ(train.lines[1]->LocalPosition().y, -12);
    EXPECT_FLOAT_EQ(train.lines[2]->LocalPosition().y, -34);
    EXPECT_FLOAT_EQ(train.layout->ContentLength(), 64);
    EXPECT_FLOAT_EQ(train.layout->OffscreenContentLength(), 36);

    // The heights before the move decide: the top line at 0 stands fully forward, the one at -34
    // (below the lower bound) not at all.
    train.layout->Relayout();
    EXPECT_FLOAT_EQ(train.lines[0]->LocalPosition().z, 1);
    EXPECT_FLOAT_EQ(train.lines[2]->LocalPosition().z, 0);
    // Raising the content by 19 brings the last line to -34 + 19 = -15, halfway between the lower
    // bound at -30 and the top. LateUpdate is called by hand since no frame runs.
    train.content->SetLocalPosition({0, 19, 0});
    train.layout->LateUpdate();
    EXPECT_FLOAT_EQ(train.lines[2]->LocalPosition().z, 0.5f) << "at -15 the line is halfway up the curve";

    // Removing a child reruns the layout at once.
    Kestrel::Engine::Object::DestroyImmediate(&train.lines[1]->GetGameObject());
    EXPECT_FLOAT_EQ(train.layout->ContentLength(), 42);
    EXPECT_FLOAT_EQ(train.lines[2]->LocalPosition().y, -12);
    // So do reordering and taking a child away.
    train.lines[2]->SetSiblingIndex(0);
    EXPECT_FLOAT_EQ(train.lines[2]->LocalPosition().y, 0);
    EXPECT_FLOAT_EQ(train.lines[0]->LocalPosition().y, -32);
    train.lines[0]->SetParent(nullptr);
    EXPECT_FLOAT_EQ(train.layout->ContentLength(), 30);
}

TEST(VerticalWorldScrollTest, ReleasedSpeedFollowsTheInertiaRule) {
    struct Case {
        const char* name;
        bool inertia;
    };
    for (const Case& c : {Case{"with inertia", true}, Case{"without inertia", false}}) {
        Train train(MovementType::Unrestricted, c.inertia);
        train.Drag(0, 10);
        EXPECT_NEAR(train.scroll->ContentPosition(), 10, 1e-4f) << c.name;
        const float released = train.scroll->Velocity();
        train.scroll->Step(0.01f);
        if (!c.inertia) {
            EXPECT_EQ(released, 0) << c.name;
            EXPECT_NEAR(train.scroll->ContentPosition(), 10, 1e-4f) << c.name << ": stops at release";
            continue;
        }
        ASSERT_GT(released, 1) << c.name;
        const float before = train.scroll->Velocity();
        // The speed is multiplied by 0.135 per second: 80 would become 10.8, then about 1.46, and
        // the next value, about 0.2, is under the limit and becomes 0.
        train.scroll->Step(1);
        EXPECT_NEAR(train.scroll->Velocity(), before * 0.135f, 1e-3f) << c.name << ": 13.5 % after a second";
        for (int i = 0; i < 100; ++i) {
            train.scroll->Step(1);
        }
        EXPECT_EQ(train.scroll->Velocity(), 0) << c.name << ": stops below 1 unit per second";
    }
}

TEST(VerticalWorldScrollTest, ElasticContentReturnsOnlyWhileTheDampingKeepsSpeed) {
    // The 0 is the edge case for the spring: the finite check in the loop would catch a NaN or
    // infinity from a division by the elasticity.
    for (const float elasticity : {0.1f, 0.0f}) {
        Train train(MovementType::Elastic);
        train.scroll->elasticity = elasticity;
        train.Drag(0, 60);
        ASSERT_GT(train.scroll->ContentPosition(), 36);
        float last = train.scroll->ContentPosition();
        // At most 5000 steps of 0.01 s, 50 s in all, so a speed that never reaches exactly 0 fails
        // the check below instead of hanging the test.
        for (int i = 0; i < 5000 && train.scroll->Velocity() != 0; ++i) {
            train.scroll->Step(0.01f);
            ASSERT_TRUE(std::isfinite(train.scroll->ContentPosition())) << "elasticity " << elasticity;
            EXPECT_LE(train.scroll->ContentPosition(), last) << "elasticity " << elasticity;
            last = train.scroll->ContentPosition();
        }
        EXPECT_EQ(train.scroll->Velocity(), 0) << "elasticity " << elasticity;
        const float stopped = train.scroll->ContentPosition();
        EXPECT_GE(stopped, 36) << "elasticity " << elasticity;
        // The return may end before the bound, somewhere above 36. Without speed even a long step
        // must leave the content there.
        train.scroll->Step(0.5f);
        EXPECT_EQ(train.scroll->ContentPosition(), stopped) << "no speed, no return";
    }
}

TEST(VerticalWorldScrollTest, MotionsTellEachDragEndsAndEachStopWithThePosition) {
    using Motion = VerticalWorldScroll::Motion;
    struct Told {
        Motion motion;
        float position;
    };
    struct Case {
        const char* name;
        MovementType type;
        bool inertia;
        float dragTo;
        // The stop after the drag's two lines, if any, and where it lands at least.
        bool stops;
        Motion stop;
        float stopAtLeast;
    };
    const std::vector<Case> cases = {
        {"a glide past the release", MovementType::Unrestricted, true, 10, true, Motion::GlideStopped, 10.5f},
        {"an elastic return to the bound", MovementType::Elastic, true, 60, true, Motion::ReturnStopped, 36},
        {"no inertia: no stop to tell", MovementType::Unrestricted, false, 10, false, Motion::GlideStopped, 0},
    };
    for (const Case& c : cases) {
        Train train(c.type, c.inertia);
        train.scroll->elasticity = 0.1f;
        std::vector<Told> told;
        train.scroll->OnMotion().Add([&told](Motion motion, float position) { told.push_back({motion, position}); });
        train.Drag(0, c.dragTo);
        for (int i = 0; i < 5000 && train.scroll->Velocity() != 0; ++i) {
            train.scroll->Step(0.01f);
        }
        // Without inertia the speed is 0 at once and the loop is skipped, so this is the one step
        // after the release; it must not tell a stop.
        train.scroll->Step(0.01f);
        ASSERT_EQ(told.size(), c.stops ? 3u : 2u) << c.name;
        EXPECT_EQ(told[0].motion, Motion::DragStarted) << c.name;
        EXPECT_EQ(told[0].position, 0) << c.name;
        EXPECT_EQ(told[1].motion, Motion::DragEnded) << c.name;
        EXPECT_NEAR(told[1].position, c.dragTo, 1e-4f) << c.name;
        if (c.stops) {
            EXPECT_EQ(told[2].motion, c.stop) << c.name;
            EXPECT_GE(told[2].position, c.stopAtLeast) << c.name;
            EXPECT_EQ(told[2].position, train.scroll->ContentPosition()) << c.name;
        }
    }

    // An end with no drag begun (the scroll was inactive at its start) tells nothing.
    Train train;
    int count = 0;
    train.scroll->OnMotion().Add([&count](Motion, float) { ++count; });
    Kestrel::Engine::PointerEventData pointer;
    train.scroll->OnEndDrag(pointer);
    EXPECT_EQ(count, 0);
}

// The bounds are open, so 0 and 36 themselves are refused too. A refused move is ignored, not cut
// to the nearest bound: after 50 the content still stands at 5, not at 36.
TEST(VerticalWorldScrollTest, ClampedMovesOutsideTheOpenBoundsAreDropped) {
    Train train(MovementType::Clamped);
    train.scroll->SetContentPosition(5);
    for (const float position : {0.0f, -3.0f, 36.0f, 50.0f}) {
        train.scroll->SetContentPosition(position);
        EXPECT_EQ(train.scroll->ContentPosition(), 5) << position;
    }
    train.scroll->SetContentPosition(35);
    EXPECT_EQ(train.scroll->ContentPosition(), 35);
}

// The centred position is how far the content must rise for the target to meet the scroll: the
// last line at -34 needs 34. A negative result gets one content length added, so a target 3 above
// the top gives -3 + 64 = 61.
TEST(VerticalWorldScrollTest, TheCentredPositionIsNeverNegative) {
    Train train;
    GameObject& above = GameObject::Create("Above", train.content);
    above.GetTransform().SetLocalPosition({0, 3, 0});
    struct Case {
        const char* name;
        Transform* target;
        float expected;
    };
    const std::vector<Case> cases = {
        {"the top line", train.lines[0], 0},
        {"the last line", train.lines[2], 34},
        {"above the content", &above.GetTransform(), 61},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(train.scroll->GetCenteredPosition(*c.target), c.expected) << c.name;
    }
    // Only the scroll moves, since the drag area and the content are separate roots. Now 34 - 100
    // = -66, and adding the length 64 still leaves -2, so the result is held at 0.
    train.scroll->GetTransform().SetPosition({0, 100, 0});
    EXPECT_EQ(train.scroll->GetCenteredPosition(*train.lines[2]), 0) << "never below 0";
}

TEST(VerticalWorldScrollTest, WindowsTurnWorldTapsOffAndTheLastCloseTurnsThemOn) {
    Train train;
    EXPECT_TRUE(train.enabler->IsEnabled());
    EXPECT_TRUE(train.scroll->HoldsRaycaster());
    std::vector<bool> switched;
    train.enabler->OnSwitched().Add([&switched](bool on) { switched.push_back(on); });
    auto& window = GameObject::Create("Window").AddComponent<PlainWindow>();
    // The events are raised straight on the bus, so the window manager never learns of this
    // window. A close depends on what the manager has open or queued, not on a count of events, so
    // one close after two opens turns taps on.
    train.bus->OnBeforeSubwindowOpened(window);
    EXPECT_FALSE(train.enabler->IsEnabled());
    train.bus->OnBeforeSubwindowOpened(window);
    EXPECT_FALSE(train.enabler->IsEnabled()) << "a second window changes nothing";
    train.bus->OnBeforeSubwindowClosed(window);
    EXPECT_TRUE(train.enabler->IsEnabled()) << "nothing open or queued";
    train.bus->OnBeforeSubwindowClosed(window);
    EXPECT_TRUE(train.scroll->HoldsRaycaster());
    EXPECT_EQ(switched, (std::vector<bool>{false, true})) << "one switch each way";

    // A window still queued keeps taps off when another closes.
    train.bus->OnBeforeSubwindowOpened(window);
    auto queued = train.windowManager->Queue(Kestrel::Ui::WindowTypeOf<PlainWindow>(), nullptr, 0, false);
    train.bus->OnBeforeSubwindowClosed(window);
    EXPECT_FALSE(train.enabler->IsEnabled());
    EXPECT_FALSE(train.scroll->HoldsRaycaster());
}

TEST(VerticalWorldScrollTest, AnotherHolderKeepsWorldTapsOnWhileTheScrollLetsGo) {
    Train train;
    auto& window = GameObject::Create("Window").AddComponent<PlainWindow>();
    // Enable hands out a hold, and taps stay on while at least one hold is not disposed. The
    // scroll gives up its own when the window opens, so disposing this one leaves none.
    auto other = train.enabler->Enable();
    train.bus->OnBeforeSubwindowOpened(window);
    EXPECT_TRUE(train.enabler->IsEnabled());
    other->Dispose();
    EXPECT_FALSE(train.enabler->IsEnabled());
}

TEST(CarriageScrollFocusTest, AGlideEasesToTheCentreAndADragStopsItAndTheRoute) {
    Train train;
    auto routes = std::make_shared<CancelCountingRouterManager>();
    Ui::CarriageScrollFocus::ScrollFocusSettings settings;
    // A linear curve makes the eased value equal the progress, so positions can be worked out by
    // hand: speed 2 for 0.25 s is progress 0.5, and half of 34 is 17.
    settings.easing = Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Ui::CarriageScrollFocus focus(train.scroll, settings, train.windowManager, routes);
    focus.Initialize();

    focus.CenterOn(*train.lines[2]);
    EXPECT_FLOAT_EQ(focus.TargetPosition(), 34);
    focus.Step(0.25f);
    EXPECT_NEAR(train.scroll->ContentPosition(), 17, 1e-4f) << "speed 2: half way after a quarter second";
    // Progress would come to 0.5 + 0.6 = 1.1; the glide must end on the target without running
    // past it.
    focus.Step(0.3f);
    EXPECT_FALSE(focus.IsFocusing());
    EXPECT_NEAR(train.scroll->ContentPosition(), 34, 1e-4f);

    focus.CenterOn(*train.lines[0]);
    focus.Step(0.1f);
    train.Drag(0, 1, 1);
    EXPECT_FALSE(focus.IsFocusing());
    EXPECT_EQ(routes->cancels, 1);
    const float dragged = train.scroll->ContentPosition();
    focus.Step(0.1f);
    EXPECT_EQ(train.scroll->ContentPosition(), dragged);

    // Dispose ends the listening to drags but leaves CenterOn working, so a glide started
    // afterwards is not stopped by one.
    focus.Dispose();
    focus.CenterOn(*train.lines[0]);
    train.Drag(0, 1, 1);
    EXPECT_TRUE(focus.IsFocusing()) << "no longer listening after disposal";
}

TEST(CarriageScrollFocusTest, AGlideWaitsWhileAWindowIsQueuedOrOpen) {
    Train train;
    Ui::CarriageScrollFocus::ScrollFocusSettings settings;
    settings.easing = Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Ui::CarriageScrollFocus focus(train.scroll, settings, train.windowManager, nullptr);
    auto queued = train.windowManager->Queue(Kestrel::Ui::WindowTypeOf<PlainWindow>(), nullptr, 0, false);
    focus.CenterOn(*train.lines[2]);
    // While a window waits, the step adds nothing to the progress, so waiting time does not make
    // the glide jump ahead.
    focus.Step(0.25f);
    EXPECT_EQ(focus.Progress(), 0);
    EXPECT_EQ(train.scroll->ContentPosition(), 0);

    settings.waitForMainScreen = false;
    Ui::CarriageScrollFocus eager(train.scroll, settings, train.windowManager, nullptr);
    eager.CenterOn(*train.lines[2]);
    eager.Step(0.25f);
    EXPECT_NEAR(train.scroll->ContentPosition(), 17, 1e-4f) << "not waiting for the main screen";
}

}  // namespace
}  // namespace Cobbleton::Home
