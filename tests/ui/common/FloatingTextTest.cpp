/*
 * Sends messages through MessageDisplay and follows the pooled FloatingText it puts on the canvas,
 * from launch to its return to the pool. The fixture builds a prototype, binds a pool to it and
 * gives the display that pool, the shared settings and a canvas. Time moves only through the
 * harness, 0.25 s a frame, so expected heights and opacities follow from the number of frames run.
 * Flying finds the text on the canvas, while the pool's counters tell whether it came back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "camera/CameraInterfaces.h"
#include "platform/di/Container.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenManager.h"
#include "support/EngineHarness.h"
#include "ui/common/CommonUiRegistration.h"
#include "ui/common/FloatingText.h"

namespace Cobbleton::Ui {
namespace {

using Kestrel::Engine::CanvasGroup;
using Kestrel::Engine::EngineObjectModel;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::RectTransform;
using Kestrel::Engine::Text;
using Kestrel::Engine::Vector2;
using Kestrel::Engine::Vector3;

// The world's x and y straight onto the canvas.
class FlatRectUtility final : public Kestrel::ICameraRectTransformUtility {
public:
    // Dropping z lets a test compare an anchor's world position directly with the anchored
    // position of the text above it.
    Vector2 MainWorldToLocalInRectangle(const RectTransform&, Vector3 p) const override { return {p.x, p.y}; }
    Vector2 WorldToLocalInRectangle(const RectTransform&, Vector3 p) const override { return {p.x, p.y}; }
    Vector2 ScreenToLocalInRectangle(const RectTransform&, Vector3 p) const override { return {p.x, p.y}; }
    bool RectangleContainsScreenPoint(const RectTransform&, Vector2) const override { return true; }
};

struct FloatingTextTest : testing::Test {
    FloatingTextTest() {
        RegisterCommonUiComponents();
        container->SetObjectModel(engine.runtime.GetObjectModel());
        GameObject& prototype = GameObject::Create("FloatingText");
        prototype.AddComponent<RectTransform>();
        auto& group = prototype.AddComponent<CanvasGroup>();
        GameObject& label = GameObject::Create("Label", &prototype.GetTransform());
        label.AddComponent<RectTransform>();
        auto& floating = prototype.AddComponent<FloatingText>();
        floating.text = &label.AddComponent<Text>();
        floating.canvasGroup = &group;
        // Deactivated only after its fields are wired: the prototype is the source of the pool's
        // instances, not a text to be shown.
        prototype.SetActive(false);
        // Three instances exist from the start. Five bounds how many stay idle, not how many may
        // be in use at once.
        container->BindMemoryPool<FloatingText::Pool>()
            .WithInitialSize(3)
            .WithMaxSize(5)
            .FromComponentInNewPrefab(EngineObjectModel::ObjectPtrOf(prototype))
            .UnderTransformGroup("Pools/FloatingTextPool");
        pool = container->Resolve<FloatingText::Pool>();
        canvas.AddComponent<RectTransform>();
        settings->fontSettings.fontSize = 50;
        display = std::make_unique<MessageDisplay>(settings, pool, *canvas.GetComponent<RectTransform>(),
                                                   std::make_shared<FlatRectUtility>());
    }
    // The display goes first because it was given the pool that the container resolved; the
    // container is torn down after its user.
    ~FloatingTextTest() override {
        display.reset();
        container->Teardown();
    }

    // Gives the first active text among the canvas's direct children, or null if there is none,
    // which the tests read as "no flight is running". With several in the air it returns just the
    // first in child order.
    FloatingText* Flying() {
        auto* parent = canvas.GetComponent<RectTransform>();
        for (int i = 0; i < parent->GetTransform().ChildCount(); ++i) {
            if (auto* text = parent->GetTransform().GetChild(i).GetGameObject().GetComponent<FloatingText>();
                text && text->GetGameObject().ActiveSelf()) {
                return text;
            }
        }
        return nullptr;
    }

    // Must stay the first member: the tween manager takes this engine's loop, and the canvas
    // object is created while the engine is alive. Members are destroyed in reverse, so the engine
    // also goes last.
    Kestrel::Testing::EngineHarness engine{{}, 0.25f};
    Kestrel::Tween::TweenManager tweens{engine.frames.loop};
    std::shared_ptr<Kestrel::Di::Container> container = Kestrel::Di::Container::Create();
    std::shared_ptr<FloatingText::Pool> pool;
    std::shared_ptr<FloatingTextSettings> settings = std::make_shared<FloatingTextSettings>();
    GameObject& canvas = GameObject::Create("FloatingTextCanvas");
    std::unique_ptr<MessageDisplay> display;
};

// A flight of 2 s takes 8 frames. After 4 of them half the way is done: 4 units * 0.5 gives y 2,
// and opacity has gone from 1 to 0.5.
TEST_F(FloatingTextTest, RisesFourUnitsOverTwoSecondsFadingLinearlyOverItsMovingAnchor) {
    GameObject& anchor = GameObject::Create("Player");
    anchor.GetTransform().SetPosition({10, 20, 0});
    display->DisplayAmount(25, anchor.GetTransform());
    FloatingText* text = Flying();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text->GetText(), "25");
    EXPECT_EQ(text->text->FontSize(), 50);

    engine.RunFrames(4);  // 1 s of 2
    // The rise is read from the label's rectangle and the anchor's position from the root's, so
    // the two movements can be checked apart.
    auto* element = text->text->GetRectTransform();
    EXPECT_NEAR(element->AnchoredPosition().y, 2, 1e-3f);
    EXPECT_NEAR(text->canvasGroup->Alpha(), 0.5f, 1e-3f);
    anchor.GetTransform().SetPosition({30, 40, 0});
    engine.RunFrame();
    const Vector2 own = text->GetGameObject().GetComponent<RectTransform>()->AnchoredPosition();
    EXPECT_FLOAT_EQ(own.x, 30);
    EXPECT_FLOAT_EQ(own.y, 40);

    // Nine frames in all, 2.25 s, which is one frame past the end of the flight.
    engine.RunFrames(4);
    EXPECT_EQ(Flying(), nullptr);  // back in the pool
    EXPECT_EQ(pool->NumActive(), 0);
}

// A text keeps one flight and plays it again for each message it is given.
TEST_F(FloatingTextTest, ATextBackFromThePoolFliesItsWholeWayAgain) {
    GameObject& anchor = GameObject::Create("Anchor");
    display->DisplayMessage("-1", anchor.GetTransform());
    FloatingText* first = Flying();
    ASSERT_NE(first, nullptr);
    engine.RunFrames(9);
    ASSERT_EQ(Flying(), nullptr);
    // Two more rounds, so that the text is checked after its second return to the pool as well as
    // after its first.
    for (int flight = 0; flight < 2; ++flight) {
        SCOPED_TRACE(flight);
        display->DisplayMessage("-2", anchor.GetTransform());
        FloatingText* text = Flying();
        // The same instance must come back, or the round would only show that a fresh text flies
        // properly.
        ASSERT_EQ(text, first);
        auto* element = text->text->GetRectTransform();
        // Checked before a frame runs: the replay has to start at y 0 and opacity 1, not at the 4
        // and 0 where the last flight ended.
        EXPECT_NEAR(element->AnchoredPosition().y, 0, 1e-3f);
        EXPECT_NEAR(text->canvasGroup->Alpha(), 1, 1e-3f);
        engine.RunFrames(4);
        EXPECT_NEAR(element->AnchoredPosition().y, 2, 1e-3f);
        EXPECT_NEAR(text->canvasGroup->Alpha(), 0.5f, 1e-3f);
        engine.RunFrames(5);
        EXPECT_EQ(Flying(), nullptr);
        EXPECT_EQ(pool->NumActive(), 0);
    }
}

// The sixth message finds the three initial instances and two added ones busy, so the pool grows
// again. When all six return after 2.5 s, one exceeds the idle limit and five are left.
TEST_F(FloatingTextTest, SixAtOnceGrowThePoolThenAtMostFiveStayIdle) {
    GameObject& anchor = GameObject::Create("Anchor");
    for (int i = 0; i < 6; ++i) {
        display->DisplayMessage("+3", anchor.GetTransform());
    }
    EXPECT_EQ(pool->NumActive(), 6);
    engine.RunFrames(10);
    EXPECT_EQ(pool->NumActive(), 0);
    EXPECT_EQ(pool->NumInactive(), 5);
}

TEST_F(FloatingTextTest, AnAnchorDestroyedMidFlightLeavesTheTextWhereItWas) {
    GameObject& anchor = GameObject::Create("Anchor");
    anchor.GetTransform().SetPosition({5, 6, 0});
    display->DisplayMessage("-10", anchor.GetTransform());
    FloatingText* text = Flying();
    engine.RunFrames(2);
    // Destroyed after 0.5 s of 2: from here the text has no anchor to follow and must keep its
    // last position while its animation runs on.
    Kestrel::Engine::Object::Destroy(&anchor);
    engine.RunFrames(2);
    const Vector2 own = text->GetGameObject().GetComponent<RectTransform>()->AnchoredPosition();
    EXPECT_FLOAT_EQ(own.x, 5);
    EXPECT_FLOAT_EQ(own.y, 6);
    engine.RunFrames(6);
    EXPECT_EQ(pool->NumActive(), 0);  // its animation still ended and returned it
}

TEST_F(FloatingTextTest, UnloadingMidFlightLeavesNothingBehind) {
    GameObject& anchor = GameObject::Create("Anchor");
    display->DisplayMessage("+1", anchor.GetTransform());
    engine.RunFrames(2);
    display.reset();
    // The text in flight is a child of the canvas and goes with it. The ten frames that follow,
    // 2.5 s, would carry a surviving animation past its end.
    Kestrel::Engine::Object::Destroy(&canvas);
    engine.RunFrames(10);  // the sanitizers catch any flight that touches what went
    SUCCEED();
}

}  // namespace
}  // namespace Cobbleton::Ui
