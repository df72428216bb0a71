/*
 * Collects slots from three filters in late update and passes the transform of each one's line to
 * the scroll focus. The way from slot to view goes through the locomotive: the slot gives a line
 * index, the locomotive's list gives the line entity, and that entity's TransformComponent gives
 * the target. OnAwake must have built the filters before the first update.
 */
#include "home/carriages/CarriageFocusSystem.h"

#include <utility>

#include "buildings/repair/RepairComponents.h"
#include "home/carriages/CarriageComponents.h"
#include "home/components/CarriageFocusRequest.h"
#include "home/locomotive/LocomotiveComponents.h"
#include "ui/home/CarriageScrollFocus.h"
#include "world/common/TransformComponent.h"

namespace Cobbleton::Home {

using Kestrel::Ecs::Entity;

CarriageFocusSystem::CarriageFocusSystem(std::shared_ptr<Ui::CarriageScrollFocus> focus) : focus(std::move(focus)) {}

void CarriageFocusSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    started = &world.Filter().With<CarriageSlotComponent>().With<Buildings::RepairStartFrame>().Build();
    completed = &world.Filter().With<CarriageSlotComponent>().With<Buildings::RepairCompleteFrame>().Build();
    requested = &world.Filter().With<CarriageSlotComponent>().With<CarriageFocusRequest>().Build();
    // Used by Focus for its lines, not as a reason to move the view.
    locomotives = &world.Filter().With<LocomotiveComponent>().Build();
}

void CarriageFocusSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    if (!started->IsEmpty()) {
        for (const Entity slot : *started) {
            Focus(slot);
        }
    }
    if (!completed->IsEmpty()) {
        for (const Entity slot : *completed) {
            Focus(slot);
        }
    }
    // Explicit requests are served last, so in a frame that also has a start or completion theirs
    // is the final CenterOn call.
    if (!requested->IsEmpty()) {
        for (const Entity slot : *requested) {
            Focus(slot);
            // Removed even if Focus found no line to show: a request is tried once and not kept
            // for a later frame.
            world.GetStash<CarriageFocusRequest>().Remove(slot);
        }
    }
}

void CarriageFocusSystem::Focus(Entity slot) {
    Kestrel::Ecs::World& world = *World();
    const int lineIndex = world.GetStash<CarriageSlotComponent>().Get(slot).lineIndex;
    for (const Entity locomotive : *locomotives) {
        const auto& lines = world.GetStash<LocomotiveComponent>().Get(locomotive).carriageLines;
        // The slot's index is checked against the lines this locomotive has now; a line not in the
        // list leaves the view where it is.
        if (lineIndex < 0 || lineIndex >= static_cast<int>(lines.size())) {
            return;
        }
        const auto* transform =
            world.GetStash<Ecs::Common::TransformComponent>().TryGet(lines[static_cast<std::size_t>(lineIndex)]);
        if (transform == nullptr || transform->Transform() == nullptr) {
            return;
        }
        focus->CenterOn(*transform->Transform());
    }
}

}  // namespace Cobbleton::Home
