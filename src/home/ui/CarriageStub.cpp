/*
 * Puts stub models into free carriage slots and moves the home screen's build balloon along the
 * train. One entity made in OnAwake remembers the slot the balloon points at. An update first
 * shows the balloon from that entity, then takes the slots named by the fill and spawn frame
 * components and works out which slot follows each. That slot gets a model if its holder is empty,
 * and the pointer moves to it unless it already stands further on.
 */
#include "home/ui/CarriageStub.h"

#include <fmt/format.h>

#include "home/components/BaseCarriageComponent.h"
#include "home/locomotive/LocomotiveComponents.h"
#include "home/ui/CarriageView.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Template.h"
#include "ui/hud/HUDView.h"

namespace Cobbleton::Home {

Kestrel::Event<bool, int, int>& CarriageStubsPlaced() {
    static Kestrel::Event<bool, int, int> event;
    return event;
}

using Kestrel::Ecs::Entity;

CarriageStubSystem::CarriageStubSystem(std::shared_ptr<CarriageLineProvider::Pool> linePool,
                                       std::shared_ptr<Ui::MainHomeScreen> mainHomeScreen)
    : linePool(std::move(linePool)), mainHomeScreen(std::move(mainHomeScreen)) {}

void CarriageStubSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    stubFilter = &world.Filter().With<CarriageStub>().Build();
    fillFilter = &world.Filter().With<CarriageFillSlotFrame>().Build();
    spawnFilter = &world.Filter().With<StubCarriageSpawnFrame>().Build();
    locomotiveFilter = &world.Filter().With<LocomotiveComponent>().With<BaseCarriageComponent>().Build();
    stubStash = &world.GetStash<CarriageStub>();
    fillStash = &world.GetStash<CarriageFillSlotFrame>();
    spawnStash = &world.GetStash<StubCarriageSpawnFrame>();
    slotStash = &world.GetStash<CarriageSlotComponent>();
    baseStash = &world.GetStash<BaseCarriageComponent>();
    comingSoonStash = &world.GetStash<ComingSoonCarriage>();
    viewStash = &world.GetStash<CarriageView>();
    locomotives = &world.GetAspectFactory<LocomotiveAspect>();
    // Gone with the system group's world.
    stubStash->Set(world.CreateEntity(), {});
}

// The null test comes first, so the world is asked only about real entities. The pointer entity
// starts out with a null slot, and a remembered slot may die between updates.
bool CarriageStubSystem::IsLive(Entity entity) const {
    return !entity.IsNull() && World()->IsAlive(entity);
}

void CarriageStubSystem::OnUpdate(float) {
    // Runs before the spawning, so a pointer moved below reaches the balloon on the next update.
    UpdateBalloon();
    for (const Entity& frame : *fillFilter) {
        SpawnAfter(fillStash->Get(frame).slotEntity);
    }
    for (const Entity& slot : *spawnFilter) {
        SpawnAfter(slot);
    }
}

void CarriageStubSystem::UpdateBalloon() {
    if (!mainHomeScreen) {
        return;
    }
    for (const Entity& entity : *stubFilter) {
        const Entity slot = stubStash->Get(entity).entity;
        const bool live = IsLive(slot);
        mainHomeScreen->ToggleBuildBalloon(live);
        // Without a view or a status target the balloon keeps its last position, though it is
        // still switched on.
        if (live && viewStash->Has(slot)) {
            if (const Kestrel::Engine::Transform* target = viewStash->Get(slot).statusTarget.Get()) {
                mainHomeScreen->SetBuildBalloonPosition(*target);
            }
        }
    }
}

void CarriageStubSystem::SpawnAfter(Entity slotEntity) {
    if (!IsLive(slotEntity) || !slotStash->Has(slotEntity)) {
        return;
    }
    const CarriageSlotComponent& slot = slotStash->Get(slotEntity);
    // A line holds two slots.
    const bool nextInLine = slot.index % 2 == 0;
    const int lineIndex = nextInLine ? slot.lineIndex : slot.lineIndex + 1;
    const int slotIndex = nextInLine ? 1 : 0;
    for (const Entity& locomotiveEntity : *locomotiveFilter) {
        const LocomotiveAspect& locomotive = locomotives->Get(locomotiveEntity);
        const CarriageLine& line = locomotive.GetCarriageLine(*linePool, lineIndex);
        if (static_cast<std::size_t>(slotIndex) >= line.carriageSlots.size()) {
            continue;
        }
        const Entity next = line.carriageSlots[static_cast<std::size_t>(slotIndex)];
        // A base component with a null template entity still counts as a free slot; only a
        // template makes it taken.
        if (!IsLive(next) || comingSoonStash->Has(next) ||
            (baseStash->Has(next) && !baseStash->Get(next).templateEntity.IsNull())) {
            continue;
        }
        Kestrel::Engine::Transform* holder = slotStash->Has(next) ? slotStash->Get(next).visualHolder.Get() : nullptr;
        const auto& prefab = locomotive.Locomotive().carriageStub;
        if (holder == nullptr || prefab == nullptr) {
            continue;
        }
        // A holder that already has a child holds a stub (no carriage, no placeholder there).
        if (holder->ChildCount() == 0) {
            Kestrel::Engine::Instantiate(*prefab, holder);
            Kestrel::Engine::Debug::Log(fmt::format("Заглушка вагона: линия {}, место {}", lineIndex, slotIndex));
            CarriageStubsPlaced().Raise(false, lineIndex, slotIndex);
        }
        for (const Entity& stubEntity : *stubFilter) {
            CarriageStub& stub = stubStash->Get(stubEntity);
            if (IsLive(stub.entity) && slotStash->Has(stub.entity)) {
                const CarriageSlotComponent& pointed = slotStash->Get(stub.entity);
                if (pointed.lineIndex > lineIndex || (pointed.lineIndex == lineIndex && pointed.index > slotIndex)) {
                    return;
                }
            }
            // The mark makes the slot match spawnFilter, so SpawnAfter can go on from this stub to
            // the place behind it.
            spawnStash->Set(next, {});
            stub.entity = next;
            Kestrel::Engine::Debug::Log(fmt::format("Шар стройки: линия {}, место {}", lineIndex, slotIndex));
            CarriageStubsPlaced().Raise(true, lineIndex, slotIndex);
        }
    }
}

}  // namespace Cobbleton::Home
