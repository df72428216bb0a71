/*
 * Exercises the focus highlight that points the player at a target: its fade, its placement over
 * the target, the vignette's tiling and the scrolling of a list to a focused entry. The fixture
 * builds a small canvas tree by hand, wires the highlight's references and drives it through a
 * FocusHighlightPreview. Time moves only when a test runs a frame, so values right after a call
 * show what happens at once and later ones what the fade or the following of the target does. The
 * scroll test stands apart with an engine of its own.
 */
#include <gtest/gtest.h>

#include <memory>

#include "camera/CameraInterfaces.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/rendering/Shader.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/tween/TweenManager.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "ui/routing/FocusHighlight.h"

namespace Cobbleton::Ui {
namespace {

using Kestrel::Engine::CanvasGroup;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::RectTransform;
using Kestrel::Engine::Vector2;
using Kestrel::Engine::Vector3;

// Projects by dropping z, so world and canvas coordinates are the same numbers and a test can
// expect a target at x = 10 to put the root at 10 plus its offset.
class FlatRectUtility final : public Kestrel::ICameraRectTransformUtility {
public:
    Vector2 MainWorldToLocalInRectangle(const RectTransform&, Vector3 p) const override { return {p.x, p.y}; }
    Vector2 WorldToLocalInRectangle(const RectTransform&, Vector3 p) const override { return {p.x, p.y}; }
    Vector2 ScreenToLocalInRectangle(const RectTransform&, Vector3 p) const override { return {p.x, p.y}; }
    bool RectangleContainsScreenPoint(const RectTransform&, Vector2) const override { return true; }
};

// Builds StageCanvas > FocusHighlight > Root > Circle, with Vignette beside Root. The raw pointers
// refer into that tree and the fixture does not delete them.
struct FocusHighlightTest : testing::Test {
    FocusHighlightTest() {
        GameObject& canvasObject = GameObject::Create("StageCanvas");
        canvasObject.AddComponent<RectTransform>();
        canvas = &canvasObject.AddComponent<Kestrel::Engine::Canvas>();
        canvas->SetPlaneDistance(100);
        GameObject& object = GameObject::Create("FocusHighlight", &canvasObject.GetTransform());
        // Kept inactive until the references below are filled in, so no component becomes active
        // with a null field.
        object.SetActive(false);
        auto& container = object.AddComponent<RectTransform>();
        group = &object.AddComponent<CanvasGroup>();
        animator = &object.AddComponent<CanvasGroupAnimator>();
        GameObject& rootObject = GameObject::Create("Root", &object.GetTransform());
        auto& root = rootObject.AddComponent<RectTransform>();
        GameObject& circleObject = GameObject::Create("Circle", &rootObject.GetTransform());
        circle = &circleObject.AddComponent<RectTransform>();
        GameObject& vignetteObject = GameObject::Create("Vignette", &object.GetTransform());
        vignetteObject.AddComponent<RectTransform>();
        auto& image = vignetteObject.AddComponent<Kestrel::Engine::Image>();
        // The vignette gets a material made just for it, and Tiling() reads the result back from
        // there.
        image.SetMaterial(std::make_shared<Kestrel::Engine::Material>(Kestrel::Engine::Shader::Find("Unlit")));
        vignette = &vignetteObject.AddComponent<FocusVignette>();
        vignette->vignetteImage = &image;
        highlight = &object.AddComponent<FocusHighlight>();
        highlight->canvasGroupAnimator = animator;
        highlight->root = &root;
        highlight->vignette = vignette;
        highlight->circleRoot = circle;
        highlight->rectTransformContainer = &container;
        object.SetActive(true);
        preview = std::make_unique<FocusHighlightPreview>(*highlight, std::make_shared<FlatRectUtility>());
    }
    float Tiling() const { return vignette->GetMaterial()->GetFloat("_Tiling"); }

    // A frame lasts 0.25 s, which the fade test counts on. The tween manager takes this engine's
    // loop, so it must be declared after it.
    Kestrel::Testing::EngineHarness engine{{}, 0.25f};
    Kestrel::Tween::TweenManager tweens{engine.frames.loop};
    Kestrel::Engine::Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    CanvasGroupAnimator* animator = nullptr;
    RectTransform* circle = nullptr;
    FocusVignette* vignette = nullptr;
    FocusHighlight* highlight = nullptr;
    std::unique_ptr<FocusHighlightPreview> preview;
};

// The token is cancelled before the call, so the show must finish at once as Canceled. It still
// cleans up: alpha drops from 0.6 straight to 0 and the circle is switched off. The root stays at
// x = 0 instead of going to the target's 40, so a cancelled show leaves no half-placed highlight.
TEST_F(FocusHighlightTest, ACancelledUnforcedShowForceHidesWithoutMoving) {
    GameObject& target = GameObject::Create("Target");
    target.GetTransform().SetPosition({40, 50, 0});
    group->SetAlpha(0.6f);
    Kestrel::CancellationTokenSource cancelled;
    cancelled.Cancel();
    auto show = preview->ShowHighlight(target.GetTransform(), cancelled.Token());
    ASSERT_TRUE(show.IsCompleted());
    EXPECT_EQ(show.Status(), Kestrel::TaskStatus::Canceled);
    EXPECT_EQ(group->Alpha(), 0);
    EXPECT_FALSE(circle->GetGameObject().ActiveSelf());
    EXPECT_EQ(highlight->root->AnchoredPosition().x, 0);
}

// The origin is a valid place and must not be taken for a missing position: (0, 0) plus the offset
// (3, 4) gives (3, 4). No frame runs before these checks, since a forced show skips the fade.
TEST_F(FocusHighlightTest, AForcedShowIsWholeAtOnceAndATargetAtTheOriginIsPlaced) {
    GameObject& target = GameObject::Create("Target");  // at the world origin
    group->SetAlpha(0);
    circle->GetGameObject().SetActive(false);
    FocusVisual visual;
    visual.shouldForceShow = true;
    visual.rootOffset = {3, 4};
    auto show = preview->ShowHighlight(target.GetTransform(), visual, {});
    EXPECT_EQ(group->Alpha(), 1);
    EXPECT_TRUE(circle->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(highlight->root->AnchoredPosition().x, 3);
    EXPECT_FLOAT_EQ(highlight->root->AnchoredPosition().y, 4);
    // The highlight keeps following its target after the show: one frame later x is 10 + 3 = 13.
    target.GetTransform().SetPosition({10, 0, 0});
    engine.RunFrame();
    EXPECT_FLOAT_EQ(highlight->root->AnchoredPosition().x, 13);
    auto hide = preview->Hide(true, {});
    EXPECT_EQ(group->Alpha(), 0);
}

TEST_F(FocusHighlightTest, HalfAFadeTakesHalfTheTime) {
    GameObject& target = GameObject::Create("Target");
    // The fade starts from the current alpha and keeps its speed. From 0.5 one frame of 0.25 s
    // reaches 0.75 and the second reaches 1, so a full fade takes 1 s and this one half of that.
    group->SetAlpha(0.5f);
    auto show = preview->ShowHighlight(target.GetTransform(), {});
    engine.RunFrame();
    EXPECT_NEAR(group->Alpha(), 0.75f, 1e-4f);
    engine.RunFrame();
    EXPECT_NEAR(group->Alpha(), 1, 1e-4f);
    EXPECT_TRUE(show.IsCompleted());
    EXPECT_EQ(show.Status(), Kestrel::TaskStatus::Succeeded);
    EXPECT_TRUE(group->BlocksRaycasts());
}

TEST_F(FocusHighlightTest, VignetteTilingFollowsSizeAndPlaneDistance) {
    vignette->upscaleSize = 0.004f;
    // The fixture gives a canvas to StageCanvas, yet the highlight's object has one as well. That
    // one is nearer to the vignette, so the plane distance has to be changed there for the tiling
    // to follow.
    auto* nearest = highlight->GetGameObject().GetComponent<Kestrel::Engine::Canvas>();  // its own
    ASSERT_NE(nearest, nullptr);
    canvas = nearest;
    const struct {
        float size, planeDistance, tiling;
    } cases[] = {{1, 100, 0.004f}, {0.5f, 100, 0.008f}, {1, 200, 0.002f}};
    for (const auto& c : cases) {
        canvas->SetPlaneDistance(c.planeDistance);
        vignette->ConfigureVignette({1, 2}, c.size);
        EXPECT_FLOAT_EQ(Tiling(), c.tiling) << c.size << " " << c.planeDistance;
    }
    Kestrel::Testing::LogCapture log;
    // A size of 0 and a plane distance of 0 would both divide by zero. Neither may touch the
    // material, so the tiling is still the 0.002 of the last row, and a warning names the
    // vignette's object.
    vignette->ConfigureVignette({1, 2}, 0);
    canvas->SetPlaneDistance(0);
    vignette->ConfigureVignette({1, 2}, 1);
    EXPECT_FLOAT_EQ(Tiling(), 0.002f);
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Warning, "FocusVignette Vignette"));
}

// A position of 1 is the top of the list and 0 the bottom. The entries are given no place of their
// own, so the result comes from their order under the content: entry 5 of 10 gives 1 - 5/10 = 0.5.
// The last one gives 0 and not 1 - 9/10 = 0.1, so focusing it scrolls right to the end.
TEST(ScrollFocusTargetTest, SnapsTheListByTheTargetsPlace) {
    Kestrel::Testing::EngineHarness engine;
    GameObject& listObject = GameObject::Create("List");
    listObject.AddComponent<RectTransform>().SetSizeDelta({100, 100});
    auto& list = listObject.AddComponent<Kestrel::Engine::ScrollRect>();
    GameObject& content = GameObject::Create("Content", &listObject.GetTransform());
    content.AddComponent<RectTransform>().SetSizeDelta({100, 1000});
    list.SetContent(content.GetComponent<RectTransform>());
    std::vector<ScrollFocusTarget*> entries;
    for (int i = 0; i < 10; ++i) {
        GameObject& entry = GameObject::Create("Entry", &content.GetTransform());
        entry.AddComponent<RectTransform>();
        entries.push_back(&entry.AddComponent<ScrollFocusTarget>());
    }
    const struct {
        int index;
        float position;
    } cases[] = {{0, 1}, {5, 0.5f}, {9, 0}};
    for (const auto& c : cases) {
        // The list jumps during this call; no frame is run before the position is read.
        entries[static_cast<std::size_t>(c.index)]->OnFocusStart({});
        EXPECT_NEAR(list.VerticalNormalizedPosition(), c.position, 1e-4f) << c.index;
    }
}

}  // namespace
}  // namespace Cobbleton::Ui
