/*
 * Tests the on-screen joystick and the hint that demonstrates it, from raised drag events to the
 * value on the virtual gamepad's stick. JoystickRig builds the joystick from engine objects and a
 * stub that maps screen points to local ones; HintRig adds the hint on top and starts it through
 * quest and hint events. Both draw with the same ring and knob, so tests check who controls them:
 * a drag on the unlocked stick ends the hint, while locking leaves it playing. Objects are wired
 * while inactive and then activated, and time passes in frames of 0.01 s.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "camera/CameraInterfaces.h"
#include "input/handlers/GestureHandlers.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/input/InputDevice.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/tween/TweenManager.h"
#include "quests/InertQuests.h"
#include "quests/data/QuestModel.h"
#include "quests/hints/HintSettings.h"
#include "quests/hints/IHintService.h"
#include "support/EngineHarness.h"
#include "ui/hud/JoystickHint.h"
#include "ui/hud/OnScreenJoystick.h"

namespace Cobbleton::Ui {
namespace {

using Kestrel::Engine::GameObject;
using Kestrel::Engine::RectTransform;
using Kestrel::Engine::Vector2;
using Kestrel::Engine::Vector3;
using Kestrel::Input::DragInput;

// The joystick's own rectangle spans the screen's lower left 640 x 540 pixels, its local origin at
// the centre; the ring's local space has its origin at the ring's anchored position.
struct RectUtility final : Kestrel::ICameraRectTransformUtility {
    Vector2 MainWorldToLocalInRectangle(const RectTransform&, Vector3) const override { return {}; }
    Vector2 WorldToLocalInRectangle(const RectTransform&, Vector3) const override { return {}; }
    Vector2 ScreenToLocalInRectangle(const RectTransform& rect, Vector3 p) const override {
        // Takes the rectangle's centre (320, 270) as origin: screen point (100, 100) becomes
        // (-220, -170).
        Vector2 local{p.x - 320, p.y - 270};
        // For the ring its own position comes off as well: with the ring at (-220, -170), screen
        // point (130, 100) gives (-190, -170) and then (30, 0), the knob's offset.
        if (&rect != draw) {
            local = local - rect.AnchoredPosition();
        }
        return local;
    }
    bool RectangleContainsScreenPoint(const RectTransform&, Vector2 p) const override {
        return p.x >= 0 && p.x <= 640 && p.y >= 0 && p.y <= 540;
    }
    // The rectangle measured from its centre; the rig points it at the joystick's root, and other
    // rectangles are treated as the ring.
    const RectTransform* draw = nullptr;
};

struct JoystickRig {
    explicit JoystickRig(float range = 50, std::string path = "<Gamepad>/leftStick", bool animated = false) {
        auto& root = GameObject::Create("Joystick");
        // Kept inactive until the fields are set and Construct has run, so the joystick is not
        // enabled half wired.
        root.SetActive(false);
        auto& rect = root.AddComponent<RectTransform>();
        group = &root.AddComponent<Kestrel::Engine::CanvasGroup>();
        camera->draw = &rect;
        background = &GameObject::Create("Background", &root.GetTransform()).AddComponent<RectTransform>();
        thumb = &GameObject::Create("Thumb", &background->GetTransform()).AddComponent<RectTransform>();
        anchor = &GameObject::Create("HintAnchor", &root.GetTransform()).AddComponent<RectTransform>();
        anchor->SetAnchoredPosition({-100, -80});
        joystick = &root.AddComponent<OnScreenJoystick>();
        joystick->SetControlPath(path);
        joystick->thumb = thumb;
        joystick->background = background;
        joystick->hintAnchor = anchor;
        joystick->movementRange = range;
        joystick->revealWithAnimation = animated;
        joystick->Construct(drags, camera, {});
        root.SetActive(true);
        // One frame after activation, so that start-up work is over before a test sends its first
        // drag.
        engine.RunFrame();
    }

    // Reads the gamepad control and not the joystick, so it shows what the rest of the input
    // system would receive.
    Vector2 Stick() { return engine.runtime.GetInput().GetGamepad().FindControl("leftStick")->ReadVector2(); }
    // Raises the gesture event directly, without touches, so no drag threshold or timing comes
    // into play.
    void Drag(Vector2 from, Vector2 to) {
        DragInput drag;
        drag.StartPosition = from;
        drag.EndPosition = to;
        drags->OnDrag().Raise(drag);
    }
    void Release() { drags->OnRelease().Raise(DragInput{}); }
    // shared_from_this returns the base type, hence the cast; the hint takes the joystick as a
    // shared pointer.
    std::shared_ptr<OnScreenJoystick> Shared() {
        return std::static_pointer_cast<OnScreenJoystick>(joystick->shared_from_this());
    }

    // Must come before the members below it: the tween manager is built on its loop, and the
    // constructor body creates engine objects.
    Kestrel::Testing::EngineHarness engine{{}, 0.01f};
    Kestrel::Tween::TweenManager tweens{engine.frames.loop};
    std::shared_ptr<Kestrel::Input::DragGestureHandler> drags =
        std::make_shared<Kestrel::Input::DragGestureHandler>(std::make_shared<Kestrel::Input::TouchInputSettings>());
    std::shared_ptr<RectUtility> camera = std::make_shared<RectUtility>();
    Kestrel::Engine::CanvasGroup* group = nullptr;
    RectTransform* background = nullptr;
    RectTransform* thumb = nullptr;
    RectTransform* anchor = nullptr;
    OnScreenJoystick* joystick = nullptr;
};

// A failure is reported at these lines, not at the caller's, so looping tests name the case with
// SCOPED_TRACE.
void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(OnScreenJoystickTest, ADragSendsItsOffsetOverTheRangeAndDrawsTheKnobWithinIt) {
    struct Case {
        const char* name;
        Vector2 from, to;
        Vector2 sent;
        Vector2 ring;   // the ring's anchored position afterwards
        Vector2 knob;   // the knob's position in the ring
    };
    // With a range of 50, 30 px sends 30 / 50 = 0.6, and 200 px is cut to 1 with the knob at 50.
    // The diagonal (300, 400) is 500 long, so its direction (0.6, 0.8) is kept and the knob stops
    // at (30, 40). The ring moves to where the drag began. A start at x = 900 lies beyond 640, so
    // neither ring nor knob moves, yet -30 / 50 = -0.6 is sent.
    const Case cases[] = {
        {"30 px right", {100, 100}, {130, 100}, {0.6f, 0}, {-220, -170}, {30, 0}},
        {"200 px right, clamped", {100, 100}, {300, 100}, {1, 0}, {-220, -170}, {50, 0}},
        {"diagonal, clamped", {100, 100}, {400, 500}, {0.6f, 0.8f}, {-220, -170}, {30, 40}},
        // Outside its rectangle: the ring stays, the value still goes out.
        {"from outside", {900, 100}, {870, 100}, {-0.6f, 0}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, since the ring stays where the last drag put it and the last
        // row expects it at (0, 0).
        JoystickRig rig;
        rig.Drag(c.from, c.to);
        ExpectNear(rig.Stick(), c.sent);
        ExpectNear(rig.background->AnchoredPosition(), c.ring);
        ExpectNear(rig.thumb->AnchoredPosition(), c.knob);
        EXPECT_TRUE(rig.joystick->IsDragging());
    }
}

TEST(OnScreenJoystickTest, ReleasingAndLockingMidDragEndTheDragWithZero) {
    for (const bool lock : {false, true}) {
        SCOPED_TRACE(lock ? "lock" : "release");
        JoystickRig rig;
        rig.Drag({100, 100}, {130, 100});
        if (lock) {
            rig.joystick->Lock();
        } else {
            rig.Release();
        }
        // The zero has to be sent explicitly; the control would otherwise hold 0.6 after the
        // finger is gone.
        ExpectNear(rig.Stick(), {0, 0});
        EXPECT_FALSE(rig.joystick->IsDragging());
        // VisualState is a set of flags, so the bit is masked out and the others do not affect the
        // check.
        EXPECT_EQ(rig.joystick->VisualState() & OnScreenJoystick::Revealed, 0);
        // Without the fade the stick goes back where it started.
        ExpectNear(rig.thumb->AnchoredPosition(), {0, 0});
        rig.Drag({100, 100}, {100, 140});
        // A release allows the next drag, 40 / 50 = 0.8 upwards; a lock goes on refusing drags
        // until Unlock.
        ExpectNear(rig.Stick(), lock ? Vector2{0, 0} : Vector2{0, 0.8f});
    }
}

TEST(OnScreenJoystickTest, ALockDuringTheHintLeavesTheHintPlaying) {
    JoystickRig rig;
    rig.joystick->StartHint();
    rig.joystick->Lock();
    EXPECT_TRUE(rig.joystick->IsHintShown());
    // The opposite of a lock during a drag, which clears this flag: while the hint plays, the
    // stick stays visible.
    EXPECT_NE(rig.joystick->VisualState() & OnScreenJoystick::Revealed, 0);
    ExpectNear(rig.background->AnchoredPosition(), {-100, -80});
    rig.joystick->SetStickPosition({10, 5});
    // The hint's positions count from the anchor: (-100, -80) plus (10, 5).
    ExpectNear(rig.thumb->AnchoredPosition(), {-90, -75});
}

TEST(OnScreenJoystickTest, ARangeThatWouldPutNaNIntoTheMovementOrAPathToNothingIsRefused) {
    struct Case {
        const char* name;
        float range;
        const char* path;
    };
    // The offset is divided by the range, so a range of 0 would turn the level drag's y into 0 /
    // 0, which is NaN. The last row has a good range and fails on its control path alone.
    const Case cases[] = {
        {"zero range", 0, "<Gamepad>/leftStick"},
        {"negative range", -5, "<Gamepad>/leftStick"},
        {"NaN range", std::numeric_limits<float>::quiet_NaN(), "<Gamepad>/leftStick"},
        {"infinite range", std::numeric_limits<float>::infinity(), "<Gamepad>/leftStick"},
        {"no such control", 50, "<Gamepad>/noStick"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JoystickRig rig(c.range, c.path);
        EXPECT_FALSE(rig.joystick->IsValid());
        // The drag event is still raised; a refused joystick must let nothing of it through to the
        // stick.
        rig.Drag({100, 100}, {130, 100});
        const Vector2 value = rig.Stick();
        EXPECT_FALSE(std::isnan(value.x));
        ExpectNear(value, {0, 0});
    }
}

TEST(OnScreenJoystickTest, RevealingWhileDisabledSetsTheFlagAndAnInterruptedFadeSettlesItsAlpha) {
    JoystickRig rig(50, "<Gamepad>/leftStick", true);
    EXPECT_FLOAT_EQ(rig.group->Alpha(), 0);
    rig.joystick->SetEnabled(false);
    // Disabled, the joystick records that it is revealed but starts no fade, so the alpha stays at
    // 0.
    rig.joystick->StartHint();
    EXPECT_NE(rig.joystick->VisualState() & OnScreenJoystick::Revealed, 0);
    EXPECT_FLOAT_EQ(rig.group->Alpha(), 0);

    rig.joystick->SetEnabled(true);
    rig.joystick->EndHint();
    rig.joystick->StartHint();  // fading in
    rig.engine.RunFrames(3);
    rig.joystick->SetEnabled(false);
    // Disabling in mid-fade jumps to the end value, so the stick is not left half transparent.
    EXPECT_FLOAT_EQ(rig.group->Alpha(), 1);
}

// The hint, over a quest service whose initialization the test raises.
struct HintRig : JoystickRig {
    HintRig(float speed, bool showMeOnStart) {
        settings->joystickHintSpeed = speed;
        settings->showMeOnStart = showMeOnStart;
        hint = std::make_shared<JoystickHint>(drags, quests, hints, settings, Shared());
        // Comes after the settings are filled in and before a test raises an event, so the hint is
        // listening by then.
        hint->Initialize();
    }
    // Runs before the members and the base rig are destroyed, so the hint lets go while the
    // joystick and the event sources still exist.
    ~HintRig() { hint->Dispose(); }
    // The knob's distance from its resting place, which for the hint is the anchor and not the
    // origin.
    Vector2 Offset() { return thumb->AnchoredPosition() - anchor->AnchoredPosition(); }

    std::shared_ptr<Quest::InertQuestService> quests = std::make_shared<Quest::InertQuestService>();
    std::shared_ptr<Quest::InertHintService> hints = std::make_shared<Quest::InertHintService>();
    std::shared_ptr<Quest::HintSettings> settings = std::make_shared<Quest::HintSettings>();
    std::shared_ptr<JoystickHint> hint;
};

TEST(JoystickHintTest, TheFirstTargetsOnTheRingFollowTheSeededGenerator) {
    HintRig rig(100, false);
    // Each call draws the next number from the seeded generator, so the order of the calls matters
    // and one extra draw would shift the rest. The hint has not started here and has used none.
    // The points all lie 50 from the centre: 49.76 and 4.94 give a length of about 50.
    ExpectNear(rig.hint->GetRandomPosition(50), {50.0f, 0.02f}, 0.01f);
    ExpectNear(rig.hint->GetRandomPosition(50), {49.76f, 4.94f}, 0.01f);
    ExpectNear(rig.hint->GetRandomPosition(50), {-37.21f, -33.40f}, 0.01f);
}

TEST(JoystickHintTest, EachHalfMoveTakesTheRangeOverTheSpeed) {
    HintRig rig(100, false);
    rig.quests->OnInitialized().Raise(nullptr);
    ASSERT_TRUE(rig.hint->IsShown());
    EXPECT_TRUE(rig.joystick->IsHintShown());
    // 50 px at 100 px/s, frames of 0.01 s: out to the first target in 0.5 s, back in another 0.5 s.
    rig.engine.RunFrames(25);
    // Half the way to the first target (50.0, 0.02). One frame moves the knob 1 px, so a tolerance
    // of 1.1 allows for being one frame off.
    ExpectNear(rig.Offset(), {25.0f, 0.01f}, 1.1f);
    rig.engine.RunFrames(25);
    EXPECT_NEAR(rig.Offset().Magnitude(), 50, 1.1f);
    rig.engine.RunFrames(50);
    EXPECT_LT(rig.Offset().Magnitude(), 1.1f);
}

TEST(JoystickHintTest, ASpeedThatCannotMoveShowsTheStickAtItsAnchor) {
    // The duration is range over speed, which for 0 would be a division by zero and for -3 a
    // negative time. The hint must still appear, with the knob at rest.
    for (const float speed : {0.0f, -3.0f}) {
        HintRig rig(speed, false);
        rig.quests->OnInitialized().Raise(nullptr);
        EXPECT_TRUE(rig.joystick->IsHintShown());
        rig.engine.RunFrames(20);
        ExpectNear(rig.Offset(), {0, 0});
    }
}

// A tracker with a fixed answer: the subscriptions are empty and never fire, so a quest built on
// it stays open or completed for the whole test.
struct FinishedTracker final : Quest::Trackers::IProgressTracker {
    explicit FinishedTracker(bool finished) : finished(finished) {}
    Kestrel::EventSubscription AddOnUpdated(std::function<void()>) override { return {}; }
    void RemoveOnUpdated(Kestrel::EventSubscription) override {}
    Kestrel::EventSubscription AddOnSaveRequested(std::function<void()>) override { return {}; }
    void RemoveOnSaveRequested(Kestrel::EventSubscription) override {}
    std::string ProgressText() const override { return {}; }
    float NormalizedValue() const override { return finished ? 1.0f : 0.0f; }
    bool IsFinished() const override { return finished; }
    // Returns a reference, so the null pointer has to be a member; a local one would be gone on
    // return.
    const std::shared_ptr<Quest::Progress::QuestProgress>& Progress() const override { return progress; }
    bool TryStartTracking() override { return true; }
    void StopTracking() override {}
    bool finished;
    std::shared_ptr<Quest::Progress::QuestProgress> progress;
};

// The function may share the namespace's name: lookup before :: skips functions, so
// Quest::QuestModel still finds the namespace.
std::shared_ptr<Quest::QuestModel> Quest(bool completed) {
    return std::make_shared<Quest::QuestModel>(std::make_shared<Quest::QuestData>(), nullptr, nullptr,
                                               std::make_shared<FinishedTracker>(completed), nullptr,
                                               std::vector<Items::CountedEntityItem>{},
                                               std::vector<Items::CountedEntityItem>{}, false);
}

TEST(JoystickHintTest, ItStartsWhenTheQuestsAreUpUnlessAnOpenQuestShowsItsOwnHintFirst) {
    struct Case {
        const char* name;
        bool hasQuest, completed, showMeOnStart;
        bool shownAtOnce;
    };
    // Only an unfinished quest combined with show-me on start holds the hint back; changing either
    // of the two starts it at once.
    const Case cases[] = {
        {"no quest", false, false, true, true},
        {"completed quest", true, true, true, true},
        {"open quest, no show-me on start", true, false, false, true},
        {"open quest with show-me on start", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HintRig rig(100, c.showMeOnStart);
        rig.quests->OnInitialized().Raise(c.hasQuest ? Quest(c.completed) : nullptr);
        EXPECT_EQ(rig.hint->IsShown(), c.shownAtOnce);
        // Starts the hint that was waiting, as in the last row; for the others it arrives while
        // the hint is shown and must not end it.
        rig.hints->OnHintShown().Raise();
        EXPECT_TRUE(rig.hint->IsShown());
    }
}

TEST(JoystickHintTest, TheFirstDragOnTheUnlockedStickEndsItForGood) {
    HintRig rig(100, false);
    // A null quest starts the hint at once, so there is something for the drags to end.
    rig.quests->OnInitialized().Raise(nullptr);
    rig.joystick->Lock();
    rig.Drag({100, 100}, {110, 100});
    EXPECT_TRUE(rig.joystick->IsHintShown()) << "a drag on the locked stick is not the player's";
    rig.joystick->Unlock();
    rig.Drag({100, 100}, {110, 100});
    EXPECT_FALSE(rig.joystick->IsHintShown());
    // In 10 frames a running hint would move the knob by about 10 px, so an unchanged position
    // shows that its movement has stopped.
    const Vector2 at = rig.thumb->AnchoredPosition();
    rig.engine.RunFrames(10);
    ExpectNear(rig.thumb->AnchoredPosition(), at);
    rig.hint->Dispose();  // a second dispose does nothing
    // The event that can start a waiting hint must no longer bring back one that has ended.
    rig.hints->OnHintShown().Raise();
    EXPECT_FALSE(rig.joystick->IsHintShown());
}

}  // namespace
}  // namespace Cobbleton::Ui
