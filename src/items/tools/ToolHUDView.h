#pragma once

#include <vector>

#include "core/localization/LocalizedTextArgumentDisplay.h"
#include "items/tools/ToolComponents.h"
#include "platform/di/Inject.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/tween/Handle.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Kestrel::Engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace Kestrel::Engine

namespace Cobbleton::Items {

// One pop of the widget: alpha and icon scale by progress, the progress eased, its length.
struct ToolHUDAnimationData {
    Kestrel::Engine::AnimationCurve rootAlpha = Kestrel::Engine::AnimationCurve::Constant(0, 1, 1);
    Kestrel::Engine::AnimationCurve iconSize = Kestrel::Engine::AnimationCurve::Constant(0, 1, 1);
    Kestrel::Engine::AnimationCurve ease = Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, 1);
    float duration = 0.3f;

    // "rootAlpha", "iconSize", "ease", "duration".
    static void DeclareFields(Kestrel::Engine::FieldList<ToolHUDAnimationData>& fields);
};

// The text colour from a 0-based level index on.
struct ToolHUDLevelColor {
    int level = 0;
    Kestrel::Engine::Color color = Kestrel::Engine::Color::White();

    static void DeclareFields(Kestrel::Engine::FieldList<ToolHUDLevelColor>& fields);
};

// The HUD widget of the tool in use.
struct ToolHUDViewComponent {
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> root;
    Kestrel::Engine::Ref<Kestrel::Engine::CanvasGroup> canvasGroup;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> icon;
    Kestrel::Engine::Ref<Kestrel::Engine::Text> text;
    ToolHUDAnimationData showAnimationData;
    ToolHUDAnimationData switchAnimationData;
    Kestrel::LocalizedTextArgumentDisplay localizedString;
    std::vector<ToolHUDLevelColor> colors;
    Kestrel::Ecs::Entity cachedEntity;
    Kestrel::Tween::Handle tween;

    // Of the entries at or below `levelIndex`, the highest (the first of equal ones); none throws
    // ArgumentOutOfRangeException "Не найден уровень для <index>".
    static Kestrel::Engine::Color ColorOf(const std::vector<ToolHUDLevelColor>& colors, int levelIndex);

    // "root", "canvasGroup", "icon", "text", "showAnimationData", "switchAnimationData",
    // "localizedString", "colors".
    static void DeclareFields(Kestrel::Engine::FieldList<ToolHUDViewComponent>& fields);
};

// Scene side of the widget; its "SetVisualActive" method shows (alpha 1) or hides (0) it.
class ToolHUDViewProvider final : public Kestrel::Ecs::ComponentProvider<ToolHUDViewComponent> {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<ToolHUDViewProvider>& fields);
    void SetVisualActive(bool isActive);
};

// Shows the requested tool, and the tool the player starts working with, on every widget: the show
// pop the first time, the switch pop (from alpha 0) for another tool, a refresh for the same one.
// Disposing hides every widget.
class ToolHUDViewSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

    // Shows `tool` on every widget; nothing for a tool that is gone.
    void Show(Kestrel::Ecs::Entity tool);

private:
    Kestrel::Ecs::Filter* requests = nullptr;
    Kestrel::Ecs::Filter* performers = nullptr;
    Kestrel::Ecs::Filter* views = nullptr;
};

}  // namespace Cobbleton::Items
