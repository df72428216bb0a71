/*
 * Covers three separate pieces of UI: a popup that covers the screen through a shader radius, a
 * text whose links open web addresses, and a label with the application's version. The popup tests
 * step time by 0.25 s a frame and read the radius back from the material. The link tests tap at
 * computed positions and look at the addresses the application was asked to open. The version test
 * reads the argument handed to the localized label.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/helpers/IVersionCodeProvider.h"
#include "core/localization/LocalizedTextArgumentDisplay.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/rendering/Shader.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/tween/TweenManager.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "ui/common/TransitionAndWidgets.h"

namespace Cobbleton::Ui {
namespace {

using Kestrel::Engine::GameObject;
using Kestrel::Engine::RectTransform;

struct TransitionPopupTest : testing::Test {
    // The object stays inactive until its size, material and settings are in place, because
    // activation is when the popup may first use them.
    TransitionAnimationPopup& MakePopup(float width, float height) {
        GameObject& object = GameObject::Create("TransitionAnimationPopup");
        object.SetActive(false);
        object.AddComponent<RectTransform>().SetSizeDelta({width, height});
        // One material serves all popups of a test, so Radius() tells what the latest of them
        // wrote.
        object.AddComponent<Kestrel::Engine::Image>().SetMaterial(material);
        auto& popup = object.AddComponent<TransitionAnimationPopup>();
        popup.Construct(settings);
        object.SetActive(true);
        return popup;
    }
    float Radius() const { return material->GetFloat("_Radius"); }

    Kestrel::Testing::EngineHarness engine{{}, 0.25f};
    Kestrel::Tween::TweenManager tweens{engine.frames.loop};
    std::shared_ptr<TransitionAnimationPopupSettings> settings = std::make_shared<TransitionAnimationPopupSettings>();
    std::shared_ptr<Kestrel::Engine::Material> material = 
        std::make_shared<Kestrel::Engine::Material>(Kestrel::Engine::Shader::Find("Unlit"));
};

// The wider the popup, the smaller the radius. The three cases lie on 2 minus width / height: 2 -
// 2 = 0, 2 - 1 = 1 and 2 - 0.5 = 1.5.
TEST_F(TransitionPopupTest, DefaultRadiusFollowsTheAspect) {
    const struct {
        float width, height, radius;
    } cases[] = {{200, 100, 0}, {100, 100, 1}, {100, 200, 1.5f}};
    for (const auto& c : cases) {
        auto& popup = MakePopup(c.width, c.height);
        EXPECT_FLOAT_EQ(popup.DefaultRadius(), c.radius) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(Radius(), c.radius);
        EXPECT_FLOAT_EQ(material->GetFloat("_AspectRatio"), c.width / c.height);
    }
}

// The durations keep their defaults here. The action has run by the time Animate returns, and the
// two frames show that nothing activates the popup later.
TEST_F(TransitionPopupTest, ZeroDurationsRunTheActionAtOnceWithoutShowing) {
    auto& popup = MakePopup(100, 100);
    popup.GetGameObject().SetActive(false);
    int runs = 0;
    popup.Animate([&] { ++runs; }, 0);
    EXPECT_EQ(runs, 1);
    engine.RunFrames(2);
    EXPECT_FALSE(popup.GetGameObject().ActiveSelf());
}

// Each half takes 0.5 s, or 2 frames. After 1 frame the popup is still closing over the screen and
// the action waits; after 3 it has run; after 7 the hide is over as well.
TEST_F(TransitionPopupTest, AnimateShowsRunsTheActionThenHides) {
    settings->show.duration = 0.5f;
    settings->hide.duration = 0.5f;
    auto& popup = MakePopup(100, 100);
    popup.GetGameObject().SetActive(false);
    int runs = 0;
    popup.Animate([&] { ++runs; }, 0);
    engine.RunFrame();
    EXPECT_TRUE(popup.GetGameObject().ActiveSelf());
    EXPECT_EQ(runs, 0);
    engine.RunFrames(2);
    EXPECT_EQ(runs, 1);
    engine.RunFrames(4);
    EXPECT_FALSE(popup.GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(Radius(), 1);  // the linear curve ends on the default radius
}

// Both animations last 4 frames and are killed after the first. Ending a hide early must still
// leave the popup inactive, while a show cut short leaves it on screen.
TEST_F(TransitionPopupTest, AKilledHideDeactivatesAKilledShowDoesNot) {
    settings->show.duration = 1;
    settings->hide.duration = 1;
    auto& popup = MakePopup(100, 100);
    popup.Show();
    engine.RunFrame();
    popup.CurrentTween().Kill();
    EXPECT_TRUE(popup.GetGameObject().ActiveSelf());
    popup.Hide();
    engine.RunFrame();
    popup.CurrentTween().Kill();
    EXPECT_FALSE(popup.GetGameObject().ActiveSelf());
}

TEST(TextLinkOpenerTest, OnlyAbsoluteWebAddressesOpen) {
    const struct {
        const char* address;
        bool opens;
    } cases[] = {{"https://example.com/eula", true}, {"HTTP://example.com", true},
                 {"intent://scan/#Intent;scheme=zxing;end", false}, {"file:///etc/passwd", false},
                 {"terms", false}, {"https://", false}, {"https:///path", false}, {"javascript:alert(1)", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(TextLinkOpener::IsOpenableAddress(c.address), c.opens) << c.address;
    }
}

TEST(TextLinkOpenerTest, ATapOnAWebLinkOpensItOthersAreRefused) {
    Kestrel::Testing::EngineHarness engine;
    GameObject& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<RectTransform>();
    auto& canvas = canvasObject.AddComponent<Kestrel::Engine::Canvas>();
    GameObject& textObject = GameObject::Create("Terms", &canvasObject.GetTransform());
    textObject.AddComponent<RectTransform>().SetSizeDelta({600, 100});
    auto& text = textObject.AddComponent<Kestrel::Engine::Text>();
    text.SetFontSize(20);  // characters 10 wide: the rectangle starts at x 660, the line at y 590
    auto& opener = textObject.AddComponent<TextLinkOpener>();
    opener.canvas = &canvas;
    engine.RunFrame();
    Kestrel::Engine::PointerEventData onLink;
    // "Read the " has 9 characters, so the link starts at x 660 + 90 = 750, and 5 more lands in
    // the middle of its first letter.
    onLink.position = {660 + 9 * 10 + 5, 580};
    Kestrel::Engine::PointerEventData offLink;
    // The middle of the third character, in the plain text before the link.
    offLink.position = {660 + 2 * 10 + 5, 580};
    const struct {
        const char* address;
        bool opened;
    } cases[] = {{"https://example.com/eula", true}, {"intent://x#Intent;end", false}, {"file:///data/x", false}};
    Kestrel::Testing::LogCapture log;
    for (const auto& c : cases) {
        // The tag takes no room on screen, so the same two points fit every address, whatever its
        // length.
        text.SetText(std::string("Read the <link=\"") + c.address + "\">terms</link> now");
        // The list of opened addresses grows over the cases, so each case compares with the size
        // before its own taps.
        const auto before = engine.runtime.GetApplication().OpenedUrls().size();
        // The tap beside the link must add nothing; if it did, the count below would be one too
        // high.
        opener.OnPointerDown(offLink);
        opener.OnPointerDown(onLink);
        const auto& opened = engine.runtime.GetApplication().OpenedUrls();
        EXPECT_EQ(opened.size(), before + (c.opened ? 1 : 0)) << c.address;
        if (c.opened) {
            EXPECT_EQ(opened.back(), c.address);
        }
    }
    // A refused address leaves a warning that names it.
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Warning, "file:///data/x"));
}

class FixedVersionCode final : public Helpers::IVersionCodeProvider {
public:
    const std::string& VersionCode() const override { return code; }
    // A member rather than a local, because VersionCode returns a reference that must outlive the
    // call.
    std::string code = "120";
};

TEST(ApplicationVersionWidgetTest, ShowsTheVersionWithItsCode) {
    Kestrel::Engine::RuntimeOptions options;
    options.version = "1.4.0";
    Kestrel::Testing::EngineHarness engine{options};
    GameObject& labelObject = GameObject::Create("Version");
    auto& event = labelObject.AddComponent<Kestrel::Engine::LocalizeStringEvent>();
    // Hidden at the start, so the last check proves that the widget itself turned the label on.
    labelObject.SetActive(false);
    GameObject& widgetObject = GameObject::Create("Widget");
    auto& widget = widgetObject.AddComponent<ApplicationVersionWidget>();
    widget.versionLabel.localizeEvent = &event;
    widget.Construct(std::make_shared<FixedVersionCode>());
    // The label gets its argument while frames run, not during Construct alone, so the checks come
    // after them.
    engine.RunFrames(2);
    ASSERT_EQ(event.StringReference().Arguments().size(), 1u);
    EXPECT_EQ(event.StringReference().Arguments()[0].ToString(), "1.4.0(120)");
    EXPECT_TRUE(labelObject.ActiveSelf());
}

}  // namespace
}  // namespace Cobbleton::Ui
