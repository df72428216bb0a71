/*
 * Checks how ScreenSafeArea turns the screen's safe rectangle into panel anchors, and that
 * SlicedSlider limits its fill. Platform, resolution, safe area and orientation are all simulated
 * through the harness. Anchors are fractions of the screen, so each expected value is a pixel edge
 * divided by the resolution.
 */
#include <gtest/gtest.h>

#include "platform/engine/app/Runtime.h"
#include "platform/engine/camera/Screen.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/SlicedFilledImage.h"
#include "support/EngineHarness.h"
#include "ui/common/SafeAreaAndSmallComponents.h"

namespace Cobbleton::Ui {
namespace {

using Kestrel::Engine::GameObject;
using Kestrel::Engine::Rect;
using Kestrel::Engine::RectTransform;
using Kestrel::Engine::RuntimePlatform;
using Kestrel::Engine::ScreenOrientation;
using Kestrel::Engine::Vector2;

void ExpectAnchors(const RectTransform& panel, Vector2 min, Vector2 max) {
    EXPECT_NEAR(panel.AnchorMin().x, min.x, 1e-5f);
    EXPECT_NEAR(panel.AnchorMin().y, min.y, 1e-5f);
    EXPECT_NEAR(panel.AnchorMax().x, max.x, 1e-5f);
    EXPECT_NEAR(panel.AnchorMax().y, max.y, 1e-5f);
}

// The left edge is 100 / 2000 = 0.05, the right (100 + 1800) / 2000 = 0.95, the bottom 50 / 1000 =
// 0.05 and the top (50 + 950) / 1000 = 1. With the asymmetric flag on iOS only the notch side
// keeps its inset: the left in LandscapeLeft, the right in LandscapeRight. Android keeps both
// despite the flag.
TEST(ScreenSafeAreaTest, AnchorsFollowTheSafeAreaAndTheNotchSide) {
    const struct {
        RuntimePlatform platform;
        bool asymmetric;
        ScreenOrientation orientation;
        Vector2 min, max;
    } cases[] = {
        // 100 px cut on both sides of a 2000 x 1000 screen, 50 px at the bottom.
        {RuntimePlatform::Android, true, ScreenOrientation::LandscapeLeft, {0.05f, 0.05f}, {0.95f, 1}},
        {RuntimePlatform::IPhonePlayer, true, ScreenOrientation::LandscapeLeft, {0.05f, 0.05f}, {1, 1}},
        {RuntimePlatform::IPhonePlayer, true, ScreenOrientation::LandscapeRight, {0, 0.05f}, {0.95f, 1}},
        {RuntimePlatform::IPhonePlayer, false, ScreenOrientation::LandscapeRight, {0.05f, 0.05f}, {0.95f, 1}},
    };
    for (const auto& c : cases) {
        Kestrel::Engine::RuntimeOptions options;
        options.platform = c.platform;
        // The platform is fixed when the engine is built, so each case needs an engine of its own.
        Kestrel::Testing::EngineHarness engine{options};
        auto& screen = engine.runtime.GetScreen();
        screen.SetResolution(2000, 1000);
        screen.SetSafeArea({100, 50, 1800, 950});
        screen.SetOrientation(c.orientation);
        GameObject& object = GameObject::Create("HUD");
        auto& panel = object.AddComponent<RectTransform>();
        // Kept inactive while the component is added, so that its flag is set before activation
        // makes it apply the anchors.
        object.SetActive(false);
        auto& safe = object.AddComponent<ScreenSafeArea>();
        safe.isAsymmetricalIOSSafeArea = c.asymmetric;
        object.SetActive(true);
        ExpectAnchors(panel, c.min, c.max);
    }
}

TEST(ScreenSafeAreaTest, FullScreenFillsThePanelAndARotationAppliesNextFrame) {
    Kestrel::Engine::RuntimeOptions options;
    options.platform = RuntimePlatform::IPhonePlayer;
    Kestrel::Testing::EngineHarness engine{options};
    auto& screen = engine.runtime.GetScreen();
    screen.SetResolution(2000, 1000);
    screen.SetSafeArea({0, 0, 2000, 1000});
    GameObject& object = GameObject::Create("HUD");
    auto& panel = object.AddComponent<RectTransform>();
    object.AddComponent<ScreenSafeArea>();
    // No frame has run yet: the anchors are already applied when the component is added to an
    // active object.
    ExpectAnchors(panel, {0, 0}, {1, 1});

    // This area spans x 100 to 2000, so only the left has an inset, 100 / 2000 = 0.05. It is
    // ignored in LandscapeRight and applied in LandscapeLeft.
    screen.SetSafeArea({100, 0, 1900, 1000});
    screen.SetOrientation(ScreenOrientation::LandscapeRight);
    engine.RunFrame();
    ExpectAnchors(panel, {0, 0}, {1, 1});  // the notch side reaches the edge
    screen.SetOrientation(ScreenOrientation::LandscapeLeft);
    engine.RunFrame();
    ExpectAnchors(panel, {0.05f, 0}, {1, 1});
}

// Values outside the range end on the nearer bound: 1.5 fills to 1 and -1 to 0.
TEST(SlicedSliderTest, AmountIsKeptWithinZeroAndOne) {
    Kestrel::Testing::EngineHarness engine;
    GameObject& object = GameObject::Create("Slider");
    auto& image = object.AddComponent<Kestrel::Engine::SlicedFilledImage>();
    auto& slider = object.AddComponent<SlicedSlider>();
    slider.image = &image;
    const struct {
        float value, fill;
    } cases[] = {{0.3f, 0.3f}, {1.5f, 1}, {-1, 0}};
    for (const auto& c : cases) {
        slider.SetAmount(c.value);
        EXPECT_FLOAT_EQ(image.FillAmount(), c.fill) << c.value;
    }
}

}  // namespace
}  // namespace Cobbleton::Ui
