/*
 * Checks where PopupMessage places its text box and how the box drifts, fades and hides its
 * canvas. Clamp is tested on its own with plain numbers; the other tests show texts on a
 * hand-built hierarchy with 0.25 s frames. The canvas being enabled is the sign that a text is
 * showing: ShowText turns it on, and the end of the fade or Hide turns it off.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenManager.h"
#include "support/EngineHarness.h"
#include "ui/hints/PopupMessage.h"

namespace Cobbleton::Quest {
namespace {

using Kestrel::Engine::Canvas;
using Kestrel::Engine::CanvasGroup;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::RectTransform;
using Kestrel::Engine::Text;
using Kestrel::Engine::Vector2;

// The point is the centre of the box, so it must stay half a box from each edge: x from 100 to 900
// and y from 50 to 550. Thus (990, 10) becomes (900, 50).
TEST(PopupMessageClampTest, TheBoxStaysInsideItsParent) {
    struct Case {
        const char* name;
        Vector2 at;
        Vector2 expected;
    };
    const Vector2 box{200, 100};
    const Vector2 parent{1000, 600};
    for (const Case& row : {Case{"inside", {500, 300}, {500, 300}},
                            Case{"left of the edge", {-50, 300}, {100, 300}},
                            Case{"beyond the top", {500, 700}, {500, 550}},
                            Case{"past the right and bottom", {990, 10}, {900, 50}}}) {
        const Vector2 got = PopupMessage::Clamp(row.at, box, parent);
        EXPECT_FLOAT_EQ(got.x, row.expected.x) << row.name;
        EXPECT_FLOAT_EQ(got.y, row.expected.y) << row.name;
    }
    // Half of 2000 gives a lower bound of 1000 and an upper one of 1000 - 1000 = 0. The bounds
    // cross, and the result is 1000.
    const Vector2 wide = PopupMessage::Clamp({10, 300}, {2000, 100}, parent);
    EXPECT_FLOAT_EQ(wide.x, 1000) << "a box wider than its parent: the lower bound wins";
}

struct PopupMessageTest : testing::Test {
    PopupMessageTest() {
        GameObject& root = GameObject::Create("UIRoot");
        root.AddComponent<RectTransform>().SetSizeDelta({1000, 600});
        GameObject& object = GameObject::Create("Popup", &root.GetTransform());
        object.AddComponent<RectTransform>().SetSizeDelta({1000, 600});
        canvas = &object.AddComponent<Canvas>();
        GameObject& box = GameObject::Create("Box", &object.GetTransform());
        textBox = &box.AddComponent<RectTransform>();
        textBox->SetSizeDelta({200, 100});
        group = &box.AddComponent<CanvasGroup>();
        GameObject& label = GameObject::Create("Label", &box.GetTransform());
        label.AddComponent<RectTransform>();
        popup = &object.AddComponent<PopupMessage>();
        GameObject& area = GameObject::Create("Area", &object.GetTransform());
        // Smaller than the popup itself, so a text placed by the container's centre can be told
        // from one placed by the popup's.
        area.AddComponent<RectTransform>().SetSizeDelta({800, 400});
        popup->container = area.GetComponent<RectTransform>();
        popup->centerOffsetY = 20;
        popup->infoLabel = &label.AddComponent<Text>();
        popup->textContainer = textBox;
        popup->canvasGroup = group;
        popup->popupSettings = settings;
        // Off at the start, so an enabled canvas can only come from ShowText.
        canvas->SetEnabled(false);
    }

    Kestrel::Testing::EngineHarness engine{{}, 0.25f};
    Kestrel::Tween::TweenManager tweens{engine.frames.loop};
    std::shared_ptr<PopupSettings> settings = std::make_shared<PopupSettings>();
    PopupMessage* popup = nullptr;
    Canvas* canvas = nullptr;
    RectTransform* textBox = nullptr;
    CanvasGroup* group = nullptr;
};

// The x of -50 is clamped to 100, half the box's width. The box drifts up by 100, from 300 to 400,
// and after 7 frames, 1.75 s, its life is over.
TEST_F(PopupMessageTest, ATextDriftsUpFadesOutAndHidesItsCanvas) {
    popup->ShowText(Kestrel::Engine::LocalizedString{}, Vector2{-50, 300});
    EXPECT_TRUE(canvas->Enabled());
    EXPECT_FLOAT_EQ(textBox->AnchoredPosition().x, 100);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    engine.RunFrames(3);
    EXPECT_LT(group->Alpha(), 1);
    EXPECT_GT(textBox->AnchoredPosition().y, 300);
    engine.RunFrames(4);
    EXPECT_FALSE(canvas->Enabled()) << "hidden once its life time is over";
    EXPECT_FLOAT_EQ(textBox->AnchoredPosition().y, 400);
}

// The second text arrives while the first is fading. The first animation has to end before the new
// one sets its values, or its end would hide the canvas and its drift would pull the box towards
// 400.
TEST_F(PopupMessageTest, ASecondTextRestartsAtFullOpacityAtItsPoint) {
    popup->ShowText(Kestrel::Engine::LocalizedString{}, Vector2{500, 300});
    engine.RunFrames(3);
    ASSERT_LT(group->Alpha(), 1);
    popup->ShowText(Kestrel::Engine::LocalizedString{}, Vector2{200, 200});
    EXPECT_TRUE(canvas->Enabled()) << "the first fade's kill does not leave it hidden";
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    EXPECT_FLOAT_EQ(textBox->AnchoredPosition().x, 200);
    engine.RunFrames(3);
    EXPECT_TRUE(canvas->Enabled()) << "the second text runs its own full life";
    EXPECT_GT(textBox->AnchoredPosition().y, 200);
    // The second drift ends at 200 + 100 = 300, so a y still below that shows it is on its way.
    EXPECT_LT(textBox->AnchoredPosition().y, 300);
}

// The first Hide comes before a text was shown and must change nothing.
TEST_F(PopupMessageTest, HideEndsTheTextAndDoesNothingWhenNoneShows) {
    popup->Hide();
    EXPECT_FALSE(canvas->Enabled());
    // Without a point the text goes to the container's centre, raised by centerOffsetY: 800 / 2 =
    // 400 and 400 / 2 + 20 = 220.
    popup->ShowText(Kestrel::Engine::LocalizedString{});
    EXPECT_FLOAT_EQ(textBox->AnchoredPosition().x, 400) << "the container's centre";
    EXPECT_FLOAT_EQ(textBox->AnchoredPosition().y, 220);
    popup->Hide();
    // No frame has run since Hide, so it takes effect at once instead of fading out.
    EXPECT_FALSE(canvas->Enabled());
}

}  // namespace
}  // namespace Cobbleton::Quest
