/*
 * Keeps the HUD's widgets in step with the world through ECS systems that talk through components,
 * not by calling one another. Each builds its filters in OnAwake and walks them in OnUpdate, so
 * OnAwake has to run first. The two marker systems share MarkerTargetQueue: MarkerTargetingSystem
 * creates the entity that holds it and points the arrows at its last entry, while
 * MarkerHintTargetSystem highlights that entry when a button is tapped. The zoom, home and
 * equipment systems read flags on other entities and switch objects on the buttons to match.
 */
#include "ui/hud/controllers/HudSystems.h"

#include <algorithm>
#include <cmath>

#include "camera/CameraInterfaces.h"
#include "combat/turrets/TurretFlags.h"
#include "combat/turrets/TurretFlags.h"
#include "home/components/HomeLocationTransitionLocker.h"
#include "items/carry/CarryItemComponents.h"
#include "items/equipment/EquipmentComponent.h"
#include "platform/engine/camera/Screen.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "quests/hints/service/WorldTargetHighlighter.h"
#include "ui/hud/MarkerComponents.h"
#include "units/components/PlayerComponents.h"
#include "world/common/CommonTags.h"
#include "world/common/activation/ActivationTags.h"

namespace Cobbleton::Ui {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::Vector2;
using Kestrel::Engine::Vector3;

namespace {

void SetActive(const Kestrel::Engine::Ref<Kestrel::Engine::GameObject>& object, bool active) {
    if (Kestrel::Engine::GameObject* gameObject = object.Get()) {
        gameObject->SetActive(active);
    }
}

// The queue's current target, when it is a live entity.
bool CurrentTarget(const Kestrel::Ecs::World& world, const MarkerTargetQueue& queue, Entity& target) {
    // Only the last entry counts: with A then B queued and B dead, the result is false even though
    // A lives. `target` is written on success only, so callers must check the result first.
    if (queue.queue.empty() || !world.IsAlive(queue.queue.back())) {
        return false;
    }
    target = queue.queue.back();
    return true;
}

// Where the marker stands on the screen: its icon through its canvas, mapped from -1..1 to pixels.
Vector2 ReferencePoint(const Kestrel::Engine::Image& icon) {
    Vector3 point = icon.GetTransform().Position();
    if (const Kestrel::Engine::Canvas* canvas = icon.GetCanvas()) {
        point = canvas->GetTransform().TransformPoint(point);
    }
    // Sends -1 to 0, 0 to 0.5 and 1 to 1, so on a screen 1920 wide an x of 0 becomes pixel 960.
    // The clamp holds points beyond that range at the screen's edge.
    const auto map = [](float v) { return std::clamp((v + 1.0f) * 0.5f, 0.0f, 1.0f); };
    return {map(point.x) * static_cast<float>(Kestrel::Engine::Screen::Width()),
            map(point.y) * static_cast<float>(Kestrel::Engine::Screen::Height())};
}

}  // namespace

// --- marker show-me

MarkerHintTargetSystem::MarkerHintTargetSystem(std::shared_ptr<Quest::WorldTargetHighlighter> highlighter,
                                               Kestrel::CancellationToken stageToken)
    : highlighter(std::move(highlighter)), stageToken(std::move(stageToken)) {}

void MarkerHintTargetSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // IsInitialized drops a marker from this filter once it is handled. That keeps a button from
    // getting a second listener, and still catches markers that appear later in the stage.
    views = &world.Filter().With<MarkerView>().Without<Ecs::Common::IsInitialized>().Build();
    queues = &world.Filter().With<MarkerTargetQueue>().Build();
}

void MarkerHintTargetSystem::OnUpdate(float) {
    if (views->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& stash = world.GetStash<MarkerView>();
    auto& initialized = world.GetStash<Ecs::Common::IsInitialized>();
    for (const Entity entity : *views) {
        const Kestrel::Engine::Ref<Kestrel::Engine::Button>& ref = stash.Get(entity).showMeButton;
        if (Kestrel::Engine::Button* button = ref.Get()) {
            // The listener captures `this`, so it must not outlive the system. The button's ref is
            // kept beside its subscription because Dispose needs both to take it off.
            wired.emplace_back(ref, button->OnClick().AddListener([this] { ShowTarget(); }));
        }
        // Set even when the marker has no button, so such a marker is not examined again on each
        // update.
        initialized.Set(entity, {});
    }
}

void MarkerHintTargetSystem::Dispose() {
    // Each ref is resolved anew, since a button may have been destroyed since it was wired. With
    // the list cleared afterwards, a second call finds nothing to remove.
    for (auto& [ref, subscription] : wired) {
        if (Kestrel::Engine::Button* button = ref.Get()) {
            button->OnClick().RemoveListener(subscription);
        }
    }
    wired.clear();
}

void MarkerHintTargetSystem::ShowTarget() {
    Kestrel::Ecs::World& world = *World();
    auto& stash = world.GetStash<MarkerTargetQueue>();
    for (const Entity holder : *queues) {
        Entity target;
        if (!CurrentTarget(world, stash.Get(holder), target)) {
            continue;
        }
        if (highlighter) {
            // The highlighter is an optional dependency, and without it a tap does nothing. The
            // task is not awaited; the stage token goes with it so that it can be cancelled.
            highlighter->Highlight(Quest::WorldTarget{target}, stageToken).Forget();
        }
        // One tap serves one queue at most: later queues are not tried once a live target is
        // found.
        return;
    }
}

// --- marker targeting

MarkerTargetingSystem::MarkerTargetingSystem(std::shared_ptr<Kestrel::ICameraUtility> camera)
    : camera(std::move(camera)) {}

void MarkerTargetingSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    queueEntity = world.CreateEntity();
    world.GetStash<MarkerTargetQueue>().Set(queueEntity, {});
    queues = &world.Filter().With<MarkerTargetQueue>().Build();
    views = &world.Filter().With<MarkerView>().Build();
    // Empty when there is no player or when every player carries an item; OnUpdate hides the
    // markers in both cases.
    freePlayers = &world.Filter().With<Units::PlayerUnitStateComponent>().Without<Items::IsCarryingItem>().Build();
}

void MarkerTargetingSystem::Dispose() {
    // At teardown the world may already be gone or disposed, and the queue entity with it, so the
    // entity is removed only from a world that still stands.
    if (Kestrel::Ecs::World* world = World(); world != nullptr && !world->IsDisposed()) {
        world->DisposeEntity(queueEntity);
    }
}

void MarkerTargetingSystem::HideAll() {
    auto& stash = World()->GetStash<MarkerView>();
    for (const Entity entity : *views) {
        SetActive(stash.Get(entity).visual, false);
    }
}

// Views are not tied to a queue: whatever a queue decides, hiding or showing, applies to all
// markers. The target must be active and carry OffScreenMarkerTarget before its position is used.
void MarkerTargetingSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& queueStash = world.GetStash<MarkerTargetQueue>();
    auto& viewStash = world.GetStash<MarkerView>();
    auto& targets = world.GetStash<OffScreenMarkerTarget>();
    auto& active = world.GetStash<Ecs::Common::Activation::IsActive>();
    for (const Entity holder : *queues) {
        const MarkerTargetQueue& queue = queueStash.Get(holder);
        if (queue.queue.empty() || freePlayers->IsEmpty()) {
            HideAll();
            continue;
        }
        Entity target;
        if (!CurrentTarget(world, queue, target) || !active.Has(target) || !targets.Has(target)) {
            continue;
        }
        const OffScreenMarkerTarget& marker = targets.Get(target);
        const Kestrel::Engine::GameObject* object = marker.target.Get();
        if (object == nullptr || camera == nullptr) {
            continue;
        }
        const Vector3 position = object->GetTransform().Position();
        // A target already in view needs no pointer. This test comes before the markers are
        // switched on, so they don't flash up for a visible target.
        if (camera->IsWorldPointOnScreenBounds(position, 0)) {
            HideAll();
            continue;
        }
        const Vector3 screen = camera->WorldToScreenPoint(position);
        for (const Entity entity : *views) {
            MarkerView& view = viewStash.Get(entity);
            // Done before the icon check, so a marker without an icon still appears; it only
            // misses its sprite and the turn of its arrow.
            SetActive(view.visual, true);
            Kestrel::Engine::Image* icon = view.icon.Get();
            if (icon == nullptr) {
                continue;
            }
            icon->SetSprite(marker.icon);
            const Vector2 reference = ReferencePoint(*icon);
            // Both points are in screen pixels, so their difference is the direction from the
            // marker to the target as the player sees it.
            Vector2 direction{screen.x - reference.x, screen.y - reference.y};
            const float length = direction.Magnitude();
            // Avoids a division by zero when the target lies right on the marker; the direction is
            // then zero.
            direction = length > 0.00001f ? Vector2{direction.x / length, direction.y / length} : Vector2{0, 0};
            if (Kestrel::Engine::Transform* arrow = view.arrow.Get()) {
                // Turns radians into degrees, less a quarter turn because the arrow's zero
                // rotation stands for straight up. A target right above gives (0, 1), so 90 - 90 =
                // 0; one to the right gives (1, 0), so 0 - 90 = -90.
                const float angle = std::atan2(direction.y, direction.x) * 57.29578f - 90.0f;
                arrow->SetLocalRotation(Kestrel::Engine::Quaternion::Euler(0, 0, angle));
            }
        }
    }
}

// --- zoom button

void ZoomButtonSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    buttons = &world.Filter().With<ZoomButton>().Build();
    seated = &world.Filter().With<Combat::OperatorInTurretFlag>().With<Combat::PlayerTurretUsageFinishedFrame>().Build();
    leaving = &world.Filter().With<Combat::StartGetOutFromTurretFrame>().Build();
}

void ZoomButtonSystem::OnUpdate(float) {
    if (buttons->IsEmpty()) {
        return;
    }
    auto& stash = World()->GetStash<ZoomButton>();
    const auto show = [&](bool active) {
        for (const Entity entity : *buttons) {
            SetActive(stash.Get(entity).button, active);
        }
    };
    // When neither filter matches, nothing is written and the buttons keep the state they were
    // last given.
    if (!seated->IsEmpty()) {
        show(false);
    }
    // Leaving wins over taking a seat in the same frame.
    if (!leaving->IsEmpty()) {
        show(true);
    }
}

// --- home button

void HomeButtonViewSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    buttons = &world.Filter().With<HomeButtonView>().Build();
    lockers = &world.Filter().With<Home::HomeLocationTransitionLocker>().Build();
    aggregators = &world.Filter().With<Home::CarriageMirrorConditionsAggregator>().Build();
}

void HomeButtonViewSystem::OnUpdate(float) {
    if (buttons->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& views = world.GetStash<HomeButtonView>();
    auto& lockerStash = world.GetStash<Home::HomeLocationTransitionLocker>();
    // Only the first aggregator is asked; with none in the world the mark stays off.
    const bool notify = !aggregators->IsEmpty() &&
                        world.GetStash<Home::CarriageMirrorConditionsAggregator>().Get(aggregators->First()).ShouldNotify();
    for (const Entity button : *buttons) {
        HomeButtonView& view = views.Get(button);
        for (const Entity locker : *lockers) {
            // Only a lock of type Condition swaps the icons; locks of other types leave the active
            // one showing. While blocked, the mark is off too, even if `notify` is true.
            const bool blocked = lockerStash.Get(locker).Has(Home::HomeLocationTransitionLockType::Condition);
            SetActive(view.activeIcon, !blocked);
            SetActive(view.inactiveIcon, blocked);
            if (Kestrel::Engine::Image* image = view.notification.Get()) {
                image->SetEnabled(!blocked && notify);
            }
        }
    }
}

// --- equipment badge

void HudNotificationSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    newEquipment = &world.Filter().With<Items::IsNewEquipmentFlag>().Build();
    buttons = &world.Filter().With<EquipmentWindowButton>().Build();
}

void HudNotificationSystem::OnUpdate(float) {
    if (buttons->IsEmpty()) {
        return;
    }
    // One new item is enough. The value is written on each update, so the mark also goes off once
    // the last flag is gone.
    const bool hasNew = !newEquipment->IsEmpty();
    auto& stash = World()->GetStash<EquipmentWindowButton>();
    for (const Entity entity : *buttons) {
        stash.Get(entity).SetNotificationActive(hasNew);
    }
}

}  // namespace Cobbleton::Ui
