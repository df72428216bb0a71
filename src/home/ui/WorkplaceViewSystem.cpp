/*
 * Keeps the worker figures in step with the world by reacting to marker components once per
 * update. A reassignment anywhere refreshes the open carriage windows and then every slot, an
 * update flag only replays animations, and a finished repair refreshes the slot it sits on.
 * Figures come from ShownWorkerSkins, which fills one shared buffer, so each result is handed on
 * before the next call overwrites it.
 */
#include "home/ui/WorkplaceViewSystem.h"

#include "buildings/repair/RepairCompleteFrame.h"
#include "home/carriages/CarriageComponents.h"
#include "home/carriages/CarriageSkin.h"
#include "home/ui/CarriageCloseupContainer.h"
#include "home/ui/CarriageWindow.h"
#include "platform/ecs/World.h"
#include "ui/WindowFlags.h"
#include "world/common/CommonTags.h"
#include "world/timers/Timer.h"

namespace Cobbleton::Home {

using Kestrel::Ecs::Entity;

WorkplaceViewSystem::WorkplaceViewSystem(std::shared_ptr<CarriageCloseupContainer> carriageCloseupContainer)
    : carriageCloseupContainer(std::move(carriageCloseupContainer)) {}

void WorkplaceViewSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    assignmentChanged = &world.Filter().With<AssignmentChangedFrame>().Build();
    openWindows = &world.Filter().With<CarriageWindowComponent>().With<Kestrel::Ui::WindowOpenedFlag>().Build();
    slots = &world.Filter().With<CarriageSlotComponent>().Build();
    slotsToUpdate = &world.Filter().With<CarriageSlotComponent>().With<Ecs::Common::ShouldUpdateFlag>().Build();
    repairedSlots = &world.Filter().With<CarriageSlotComponent>().With<Buildings::RepairCompleteFrame>().Build();
}

void WorkplaceViewSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    // The marker is not traced to its entity: one change refreshes all slots, so the carriage a
    // worker left is redrawn as well as the one he joined.
    if (!assignmentChanged->IsEmpty()) {
        if (carriageCloseupContainer) {
            auto& windows = world.GetStash<CarriageWindowComponent>();
            for (const Entity entity : *openWindows) {
                const CarriageWindow* window = windows.Get(entity).Window.Get();
                // A window can be gone or can show a carriage that has died, so both are checked
                // before its workers are looked up.
                if (window != nullptr && world.IsAlive(window->CarriageEntity())) {
                    carriageCloseupContainer->SetInhabitants(ShownWorkerSkins(window->CarriageEntity()));
                }
            }
        }
        for (const Entity slot : *slots) {
            UpdateSlot(slot);
        }
    }
    if (!slotsToUpdate->IsEmpty()) {
        auto& places = world.GetStash<CarriageSlotComponent>();
        auto& flags = world.GetStash<Ecs::Common::ShouldUpdateFlag>();
        for (const Entity slot : *slotsToUpdate) {
            if (const CarriageSkin* skin = places.Get(slot).skin.Get()) {
                if (CarriageWorkerPlacement* placement = skin->WorkerPlacement()) {
                    placement->UpdateAnimations();
                }
            }
            // Removed even when the slot has no skin or placement, so the request is dropped and
            // not retried next frame.
            flags.Remove(slot);
        }
    }
    if (!repairedSlots->IsEmpty()) {
        for (const Entity slot : *repairedSlots) {
            UpdateSlot(slot);
        }
    }
}

void WorkplaceViewSystem::UpdateSlot(Entity slot) {
    const CarriageSkin* skin = World()->GetStash<CarriageSlotComponent>().Get(slot).skin.Get();
    // A slot without a skin has nowhere to put figures and is passed over.
    if (skin == nullptr) {
        return;
    }
    if (CarriageWorkerPlacement* placement = skin->WorkerPlacement()) {
        placement->SetInhabitants(ShownWorkerSkins(slot));
    }
}

const CarriageWorkerPlacement::WorkerSkins& WorkplaceViewSystem::ShownWorkerSkins(Entity carriage) {
    Kestrel::Ecs::World& world = *World();
    // A timer on the carriage is what counts as construction here. The list is emptied, not left
    // alone, because it still holds the previous carriage's figures.
    if (world.GetStash<Ecs::Timers::Timer>().Has(carriage)) {
        workerSkins.clear();
    } else {
        CollectWorkerSkins(world, carriage, workerSkins);
    }
    return workerSkins;
}

}  // namespace Cobbleton::Home
