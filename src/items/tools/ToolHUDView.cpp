/*
 * Drives the tool widget from two sources, display requests and players starting to work, both
 * ending in Show. Show compares the tool with each widget's cachedEntity to choose a pop, then
 * refreshes icon, text and colour in any case. Play runs a pop as one tween that samples the alpha
 * and scale curves. OnAwake has to run before OnUpdate, as it builds the three filters that the
 * other methods walk.
 */
#include "items/tools/ToolHUDView.h"

#include <string>

#include <fmt/format.h>

#include "items/tools/ToolAspect.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/Tweens.h"
#include "units/interaction/PerformComponent.h"
#include "world/ControlledByPlayer.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Items {

using Kestrel::Ecs::Entity;

namespace {

void SetAlpha(ToolHUDViewComponent& view, float alpha) {
    if (Kestrel::Engine::CanvasGroup* group = view.canvasGroup.Get()) {
        group->SetAlpha(alpha);
    }
}

void Play(ToolHUDViewComponent& view, const ToolHUDAnimationData& data) {
    // The handle holds one pop at a time; without the kill, an earlier tween would go on writing
    // the same scale and alpha against the new one.
    view.tween.Kill();
    // The callback runs on later frames, so it captures the refs and a copy of the curves instead
    // of `view`, and does not depend on the component staying at its address. Both refs are
    // resolved again at each step, and one that gives null is skipped.
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> root = view.root;
    Kestrel::Engine::Ref<Kestrel::Engine::CanvasGroup> group = view.canvasGroup;
    const ToolHUDAnimationData curves = data;
    view.tween = Kestrel::Tween::Float(0, 1, data.duration,
                                       [root, group, curves](float progress) {
                                           if (Kestrel::Engine::RectTransform* rect = root.Get()) {
                                               const auto s = static_cast<float>(curves.iconSize.Evaluate(progress));
                                               rect->GetTransform().SetLocalScale({s, s, 1});
                                           }
                                           if (Kestrel::Engine::CanvasGroup* canvas = group.Get()) {
                                               canvas->SetAlpha(static_cast<float>(curves.rootAlpha.Evaluate(progress)));
                                           }
                                       })
                     .SetEase(data.ease);
}

}  // namespace

void ToolHUDAnimationData::DeclareFields(Kestrel::Engine::FieldList<ToolHUDAnimationData>& fields) {
    fields.Add("rootAlpha", &ToolHUDAnimationData::rootAlpha)
        .Add("iconSize", &ToolHUDAnimationData::iconSize)
        .Add("ease", &ToolHUDAnimationData::ease)
        .Add("duration", &ToolHUDAnimationData::duration);
}

void ToolHUDLevelColor::DeclareFields(Kestrel::Engine::FieldList<ToolHUDLevelColor>& fields) {
    fields.Add("level", &ToolHUDLevelColor::level).Add("color", &ToolHUDLevelColor::color);
}

Kestrel::Engine::Color ToolHUDViewComponent::ColorOf(const std::vector<ToolHUDLevelColor>& colors, int levelIndex) {
    const ToolHUDLevelColor* best = nullptr;
    for (const ToolHUDLevelColor& entry : colors) {
        // List order does not matter except between equal levels, where the strict comparison
        // keeps the earlier entry. With levels 0, 5 and 2 and index 3, the 0 is taken first, 5 is
        // passed over as too high, and 2 replaces 0.
        if (entry.level <= levelIndex && (best == nullptr || entry.level > best->level)) {
            best = &entry;
        }
    }
    // Reached for an empty list or when every entry starts above the index; an entry with level 0
    // covers every index from 0 up.
    if (best == nullptr) {
        throw Kestrel::ArgumentOutOfRangeException(fmt::format("Не найден уровень для {}", levelIndex));
    }
    return best->color;
}

void ToolHUDViewComponent::DeclareFields(Kestrel::Engine::FieldList<ToolHUDViewComponent>& fields) {
    fields.Add("root", &ToolHUDViewComponent::root)
        .Add("canvasGroup", &ToolHUDViewComponent::canvasGroup)
        .Add("icon", &ToolHUDViewComponent::icon)
        .Add("text", &ToolHUDViewComponent::text)
        .Add("showAnimationData", &ToolHUDViewComponent::showAnimationData)
        .Add("switchAnimationData", &ToolHUDViewComponent::switchAnimationData)
        .Add("localizedString", &ToolHUDViewComponent::localizedString)
        .Add("colors", &ToolHUDViewComponent::colors);
}

void ToolHUDViewProvider::DeclareFields(Kestrel::Engine::FieldList<ToolHUDViewProvider>& fields) {
    ComponentProvider::DeclareFields(fields);
    fields.Method("SetVisualActive", &ToolHUDViewProvider::SetVisualActive);
}

void ToolHUDViewProvider::SetVisualActive(bool isActive) { SetAlpha(GetComponent(), isActive ? 1.0f : 0.0f); }

void ToolHUDViewSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    requests = &world.Filter().With<DisplayToolRequest>().Build();
    performers = &world.Filter()
                      .With<Units::ControlledByPlayer>()
                      .With<Units::StartPerformFrame>()
                      .With<Units::PerformComponent>()
                      .Build();
    views = &world.Filter().With<ToolHUDViewComponent>().Build();
}

void ToolHUDViewSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    // Requests come before performers, so when both name a tool in one update, the tool being
    // worked with is shown last and stays on the widget.
    if (!requests->IsEmpty()) {
        auto& displays = world.GetStash<DisplayToolRequest>();
        for (const Entity entity : *requests) {
            Show(displays.Get(entity).tool);
            Ecs::Extensions::MarkToRemove(entity);
        }
    }
    if (!performers->IsEmpty()) {
        auto& performs = world.GetStash<Units::PerformComponent>();
        for (const Entity entity : *performers) {
            Show(performs.Get(entity).tool);
        }
    }
}

void ToolHUDViewSystem::Show(Entity tool) {
    Kestrel::Ecs::World& world = *World();
    const ToolAspect aspect(world, tool);
    // ToolAspect checks that the tool is alive before it looks up components, so a stale entity
    // ends here with the widgets unchanged.
    if (!aspect.IsValid() || views->IsEmpty()) {
        return;
    }
    auto& stash = world.GetStash<ToolHUDViewComponent>();
    for (const Entity entity : *views) {
        ToolHUDViewComponent& view = stash.Get(entity);
        // True for a widget that has shown nothing yet and for one whose tool has been destroyed.
        // The cache is set here, so the switch test below fails and only one pop plays.
        if (!view.cachedEntity.IsAlive()) {
            view.cachedEntity = tool;
            Play(view, view.showAnimationData);
        }
        if (view.cachedEntity != tool) {
            view.cachedEntity = tool;
            // Alpha drops at once, so the new icon set below does not appear at the old tool's
            // alpha before the tween's first step.
            SetAlpha(view, 0);
            Play(view, view.switchAnimationData);
        }
        // Also runs when the tool is unchanged, which is how a new level of the same tool reaches
        // the widget. Level() throws if the stored index is outside the template's levels.
        const ToolLevelTemplate& level = aspect.Level();
        if (Kestrel::Engine::Image* image = view.icon.Get()) {
            image->SetSprite(level.icon);
        }
        if (view.localizedString.localizeEvent) {
            // Players see levels counted from 1, so index 2 is written as 3; the colour lookup
            // below keeps the 0-based index.
            view.localizedString.SetArguments({Kestrel::Engine::LocalizedArgument(aspect.LevelIndex() + 1)});
        }
        if (Kestrel::Engine::Text* text = view.text.Get()) {
            text->SetColor(ToolHUDViewComponent::ColorOf(view.colors, aspect.LevelIndex()));
        }
    }
}

void ToolHUDViewSystem::Dispose() {
    // `views` is still null if OnAwake never ran, and without a live world there is no stash to
    // read the widgets from.
    if (World() == nullptr || World()->IsDisposed() || views == nullptr) {
        return;
    }
    auto& stash = World()->GetStash<ToolHUDViewComponent>();
    for (const Entity entity : *views) {
        SetAlpha(stash.Get(entity), 0);
    }
}

}  // namespace Cobbleton::Items
