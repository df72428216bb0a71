// links: cobbleton_ui_common cobbleton_ui_routing cobbleton_platform_tween
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "camera/CameraInterfaces.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/PlatformEvents.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/rendering/Shader.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenManager.h"
#include "ui/common/CommonUiRegistration.h"
#include "ui/common/FloatingText.h"
#include "ui/common/SafeAreaAndSmallComponents.h"
#include "ui/routing/FocusHighlight.h"

#include "AllocationCounter.h"

using namespace Kestrel;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Times a frame of common UI against a frame of the bare runtime. Both benchmarks build the engine
// pieces below, whose order matters because later members take the loop, the clock or the events
// declared before them. The UI benchmark builds its texts, highlight and panels by hand, then
// moves the anchors and the target before each frame so that the followers have something to
// follow. Both run 120 warm-up frames before timing; only the UI benchmark counts allocations.
struct EngineLoop {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::FrameLoop loop{clock};
    Engine::FrameDriver driver{loop, clock, 1.0f / 60.0f};
    Tween::TweenManager tweens{loop};
    Engine::PlatformEvents events{loop};
    Engine::Runtime runtime{loop, {}, &events};
};

// Stands in for the camera conversions with plain arithmetic: each conversion drops z, so (3, 4,
// 5) becomes (3, 4), and the rectangle test says yes to any point. Conversion cost is therefore
// next to nothing in the measured frame.
class FlatRectUtility final : public ICameraRectTransformUtility {
public:
    Vector2 MainWorldToLocalInRectangle(const RectTransform&, Vector3 p) const override { return {p.x, p.y}; }
    Vector2 WorldToLocalInRectangle(const RectTransform&, Vector3 p) const override { return {p.x, p.y}; }
    Vector2 ScreenToLocalInRectangle(const RectTransform&, Vector3 p) const override { return {p.x, p.y}; }
    bool RectangleContainsScreenPoint(const RectTransform&, Vector2) const override { return true; }
};

}  // namespace

// A frame of the stage's common UI: 20 floating texts over moving anchors, the focus highlight on a
// moving target and 10 safe-area panels; no text is spawned in the timed frames.
static void BM_FrameWithFloatingTextsHighlightAndSafeAreas(benchmark::State& state) {
    EngineLoop engine;
    Cobbleton::Ui::RegisterCommonUiComponents();
    auto utility = std::make_shared<FlatRectUtility>();

    GameObject& canvasObject = GameObject::Create("FloatingTextCanvas");
    auto& canvasRect = canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<Engine::Canvas>();
    GameObject& prototype = GameObject::Create("FloatingText");
    prototype.AddComponent<RectTransform>();
    auto& group = prototype.AddComponent<Engine::CanvasGroup>();
    GameObject& label = GameObject::Create("Label", &prototype.GetTransform());
    label.AddComponent<RectTransform>();
    auto& floating = prototype.AddComponent<Cobbleton::Ui::FloatingText>();
    floating.text = &label.AddComponent<Engine::Text>();
    floating.canvasGroup = &group;
    // Switched off once its label and canvas group are wired up. It serves only as the source the
    // pool's factory copies.
    prototype.SetActive(false);

    // The pool is filled by hand: 20 copies made up front, none made in the timed frames.
    std::vector<std::shared_ptr<Cobbleton::Ui::FloatingText>> made;
    auto pool = std::make_shared<Cobbleton::Ui::FloatingText::Pool>();
    // The factory captures the prototype by reference, so that object must exist whenever a copy
    // is made. It returns the component through shared_from_this, which joins the ownership the
    // component already has; a new shared_ptr around the raw pointer would start a second count
    // and end in a double delete.
    pool->Setup({20, 20}, [&prototype] {
        GameObject& copy = Engine::Instantiate(prototype);
        auto* text = copy.GetComponent<Cobbleton::Ui::FloatingText>();
        return std::static_pointer_cast<Cobbleton::Ui::FloatingText>(text->shared_from_this());
    });
    pool->SetObjects(engine.runtime.GetObjectModel(), nullptr);
    // Comes last of the pool's steps, after Setup has given it the factory and SetObjects the
    // object model.
    pool->Prewarm();
    auto settings = std::make_shared<Cobbleton::Ui::FloatingTextSettings>();
    settings->textSettings.lifetime = 1e6f;  // every text stays in flight
    Cobbleton::Ui::MessageDisplay display(settings, pool, canvasRect, utility);
    std::vector<Engine::Transform*> anchors;
    // Shows 20 texts, as many as the pool was set up with, each over an anchor of its own and with
    // amounts 0 to 19.
    for (int i = 0; i < 20; ++i) {
        anchors.push_back(&GameObject::Create("Anchor").GetTransform());
        display.DisplayAmount(i, *anchors.back());
    }

    GameObject& highlightObject = GameObject::Create("FocusHighlight", &canvasObject.GetTransform());
    // Kept inactive while its children are created and its references filled in.
    highlightObject.SetActive(false);
    auto& container = highlightObject.AddComponent<RectTransform>();
    highlightObject.AddComponent<Engine::CanvasGroup>();
    auto& animator = highlightObject.AddComponent<Cobbleton::Ui::CanvasGroupAnimator>();
    GameObject& root = GameObject::Create("Root", &highlightObject.GetTransform());
    auto& rootRect = root.AddComponent<RectTransform>();
    GameObject& circle = GameObject::Create("Circle", &root.GetTransform());
    auto& circleRect = circle.AddComponent<RectTransform>();
    GameObject& vignetteObject = GameObject::Create("Vignette", &highlightObject.GetTransform());
    vignetteObject.AddComponent<RectTransform>();
    auto& image = vignetteObject.AddComponent<Engine::Image>();
    image.SetMaterial(std::make_shared<Engine::Material>(Engine::Shader::Find("Unlit")));
    auto& vignette = vignetteObject.AddComponent<Cobbleton::Ui::FocusVignette>();
    vignette.vignetteImage = &image;
    auto& highlight = highlightObject.AddComponent<Cobbleton::Ui::FocusHighlight>();
    highlight.canvasGroupAnimator = &animator;
    highlight.root = &rootRect;
    highlight.vignette = &vignette;
    highlight.circleRoot = &circleRect;
    highlight.rectTransformContainer = &container;
    // Activated only now, when the animator, root, vignette, circle and container pointers are
    // set, so the highlight does not come alive half wired.
    highlightObject.SetActive(true);
    Cobbleton::Ui::FocusHighlightPreview preview(highlight, utility);
    Engine::Transform& target = GameObject::Create("Target").GetTransform();
    auto show = preview.ShowHighlight(target, {});

    for (int i = 0; i < 10; ++i) {
        GameObject& panel = GameObject::Create("Panel");
        panel.AddComponent<RectTransform>();
        panel.AddComponent<Cobbleton::Ui::ScreenSafeArea>();
    }

    int frame = 0;
    // The frame number carries on from the warm-up into the timed loop, so the motion has no jump
    // between them. Anchors differ in x by their index and share y: at frame 100, t is 1, which
    // puts anchor 0 at about (0.84, 0.54) and the target at (0.54, 0.84).
    auto move = [&] {
        const float t = static_cast<float>(frame++) * 0.01f;
        for (std::size_t i = 0; i < anchors.size(); ++i) {
            anchors[i]->SetPosition({std::sin(t + static_cast<float>(i)), std::cos(t), 0});
        }
        target.SetPosition({std::cos(t), std::sin(t), 0});
    };
    // 120 frames at 1/60 second are two seconds of engine time, which lets first-time work finish
    // before the count below is read.
    for (int i = 0; i < 120; ++i) {
        move();
        engine.driver.RunFrame();
    }
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        move();
        engine.driver.RunFrame();
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
    // Ends the preview while the highlight, the target and the engine it was working with still
    // exist.
    preview.Dispose();
}
BENCHMARK(BM_FrameWithFloatingTextsHighlightAndSafeAreas);

// The same runtime with nothing of the common UI: the baseline the figure above adds to.
static void BM_EmptyFrame(benchmark::State& state) {
    // Uses the same engine setup and the same warm-up as the UI benchmark, so the difference
    // between the two times comes from the UI and the moves that drive it.
    EngineLoop engine;
    for (int i = 0; i < 120; ++i) {
        engine.driver.RunFrame();
    }
    for (auto _ : state) {
        engine.driver.RunFrame();
    }
}
BENCHMARK(BM_EmptyFrame);

BENCHMARK_MAIN();
