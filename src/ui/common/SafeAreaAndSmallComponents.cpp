/*
 * Holds small scene components: a panel fitted to the safe area, a fill setter, a feeder of
 * material values and a button that moves on to the next scene. The safe area is polled every
 * frame, but anchors are rewritten only when the area or the orientation differs from the last one
 * applied. The scene button replaces the default ECS world before it loads, and a static owner
 * keeps the new world alive beyond the button itself.
 */
#include "ui/common/SafeAreaAndSmallComponents.h"

#include <fmt/format.h>

#include <memory>

#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/scenes/AssetLibrary.h"
#include "platform/engine/scenes/Scene.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/SlicedFilledImage.h"

namespace Cobbleton::Ui {

using namespace Kestrel;
using Engine::ScreenOrientation;

namespace {
std::string_view OrientationName(ScreenOrientation orientation) {
    for (const auto& [value, name] : Engine::EnumNames<ScreenOrientation>::values) {
        if (value == orientation) {
            return name;
        }
    }
    // Reached for a value missing from the name table, so the log line still gets some text.
    return "Unknown";
}
}  // namespace

void ScreenSafeArea::DeclareFields(Engine::FieldList<ScreenSafeArea>& fields) {
    fields.Add("isAsymmetricalIOSSafeArea", &ScreenSafeArea::isAsymmetricalIOSSafeArea);
}

void ScreenSafeArea::Awake() {
    panel_ = GetGameObject().GetComponent<Engine::RectTransform>();
    Refresh();
}

void ScreenSafeArea::Update() { Refresh(); }

// Compares with the values stored by the last successful ApplySafeArea. The stored area starts as
// all zeros, so the first real area differs and gets applied.
void ScreenSafeArea::Refresh() {
    const Engine::Rect area = Engine::Screen::SafeArea();
    if (area.x == safeArea_.x && area.y == safeArea_.y && area.width == safeArea_.width &&
        area.height == safeArea_.height && Engine::Screen::Orientation() == screenOrientation_) {
        return;
    }
    ApplySafeArea(area);
}

void ScreenSafeArea::ApplySafeArea(Engine::Rect area) {
    const int width = screenResolution_.Width();
    const int height = screenResolution_.Height();
    if (width == 0 || height == 0) {
        return;  // no screen yet: the next frame tries again
    }
    // Stored only after the size check: had it been recorded while the screen size was zero,
    // Refresh would see no change and not retry.
    safeArea_ = area;
    const ScreenOrientation orientation = Engine::Screen::Orientation();
    const bool asymmetric =
        isAsymmetricalIOSSafeArea && Engine::Application::Platform() == Engine::RuntimePlatform::IPhonePlayer;
    Engine::Vector2 minimum{area.x, area.y};
    Engine::Vector2 maximum{area.x + area.width, area.y + area.height};
    // Only the left edge is widened here, and only the right edge in the LandscapeLeft case below.
    // With a width of 2000 and an area from x 100 to 1900, LandscapeRight spans 0 to 1900 and
    // LandscapeLeft 100 to 2000. The vertical limits stay those of the safe area.
    if (asymmetric && orientation == ScreenOrientation::LandscapeRight) {
        minimum = {0, area.y};
    }
    if (asymmetric && orientation == ScreenOrientation::LandscapeLeft) {
        maximum = {static_cast<float>(width), area.y + area.height};
    }
    // This only warns; the anchors are still written below.
    if (GetGameObject().GetComponent<Engine::Canvas>()) {
        Engine::Debug::LogWarning(fmt::format("Нужно удалить компонент Canvas с объекта {0}, ", GetGameObject().Name()) +
                                  "т.к. ScreenSafeArea не может изменить RectTransform");
    }
    if (Engine::RectTransform* panel = panel_.Get()) {
        const auto w = static_cast<float>(width);
        const auto h = static_cast<float>(height);
        // Anchors are fractions of the screen. On a 1000 by 2000 screen, an area with y 100 and
        // height 1800 gives vertical anchors 0.05 and 0.95. The zero check above keeps these
        // divisions valid.
        panel->SetAnchorMin({minimum.x / w, minimum.y / h});
        panel->SetAnchorMax({maximum.x / w, maximum.y / h});
    }
    screenOrientation_ = orientation;
    Engine::Debug::Log(fmt::format(
        "New safe area applied to {0}: x={1}, y={2}, w={3}, h={4} on full extents w={5}, h={6}. Screen orientation={7}",
        GetGameObject().Name(), area.x, area.y, area.width, area.height, width, height,
        OrientationName(orientation)));
}

void SlicedSlider::DeclareFields(Engine::FieldList<SlicedSlider>& fields) { fields.Add("image", &SlicedSlider::image); }

void SlicedSlider::SetAmount(float value01) {
    if (Engine::SlicedFilledImage* fill = image.Get()) {
        fill->SetFillAmount(value01);  // the image keeps it within 0..1
    }
}

void MeshTextureAnimationControl::DeclareFields(Engine::FieldList<MeshTextureAnimationControl>& fields) {
    fields.Add("_meshTextureAnimationMaterial", &MeshTextureAnimationControl::_meshTextureAnimationMaterial)
        .Add("_MaskDistortionXValue", &MeshTextureAnimationControl::_MaskDistortionXValue)
        .Add("_MaskDistortionYValue", &MeshTextureAnimationControl::_MaskDistortionYValue);
}

void MeshTextureAnimationControl::Update() {
    if (_meshTextureAnimationMaterial) {
        _meshTextureAnimationMaterial->SetFloat(MASK_DISTORTION_X_KEY, _MaskDistortionXValue);
        _meshTextureAnimationMaterial->SetFloat(MASK_DISTORTION_Y_KEY, _MaskDistortionYValue);
    }
}

namespace {
// The world the button starts; it replaces the default world and lives until the next click.
std::unique_ptr<Ecs::World>& RestartedWorld() {
    static std::unique_ptr<Ecs::World> world;
    return world;
}
}  // namespace

void NextSceneButton::DeclareFields(Engine::FieldList<NextSceneButton>& fields) {
    fields.Method("OnClick", &NextSceneButton::OnClick);
}

void NextSceneButton::Awake() {
    button_ = GetGameObject().GetComponent<Engine::Button>();
    if (Engine::Button* button = button_.Get()) {
        // The listener captures a raw this, so OnDestroy has to remove it before the component
        // goes away. RemoveAllListeners also drops listeners that others added to the same button.
        button->OnClick().AddListener([this] { OnClick(); });
    }
}

void NextSceneButton::OnDestroy() {
    if (Engine::Button* button = button_.Get()) {
        button->OnClick().RemoveAllListeners();
    }
}

void NextSceneButton::OnClick() {
    if (Ecs::World* world = Ecs::World::Default(); world && !world->IsDisposed()) {
        world->Dispose();
    }
    auto& restarted = RestartedWorld();
    // The new world is built first, and the assignment then destroys the one kept from the
    // previous click.
    restarted = std::make_unique<Ecs::World>("Hello World");
    restarted->SetDrivenByEngine(true);
    auto& scenes = Engine::SceneManager::Current();
    const int count = scenes.SceneCountInBuildSettings();
    // Guards the modulo below against zero. The world has already been restarted by this point,
    // even though no scene is loaded.
    if (count == 0) {
        return;
    }
    // Wraps around after the last scene: with 3 scenes, index 1 leads to 2 and index 2 leads back
    // to 0.
    const int next = (scenes.GetActiveScene().BuildIndex() + 1) % count;
    scenes.LoadScene(next, Engine::LoadSceneMode::Single);
}

}  // namespace Cobbleton::Ui
