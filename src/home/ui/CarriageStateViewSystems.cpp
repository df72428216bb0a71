/*
 * Keeps carriage state views in step with the ECS world. The link runs from a carriage through its
 * CarriageStateViewHolder to the view's entity, which is checked for being alive before its
 * components are used. One system passes on the repair time, one keeps pooled balloons for items
 * the warehouse has no room for, and one ties the factory's balloon to the focus target. The
 * warehouse balloons are recorded on the view's entity, and that record is also what returns them
 * to the pool.
 */
#include "home/ui/CarriageStateViewSystems.h"

#include <utility>

#include "home/components/BaseCarriageComponent.h"
#include "home/factory/FactoryComponents.h"
#include "home/ui/CarriageView.h"
#include "home/warehouse/WarehouseComponents.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "ui/routing/FocusHighlight.h"
#include "ui/routing/Routers.h"
#include "units/components/PlayerComponents.h"
#include "world/common/CommonTags.h"
#include "world/timers/Timer.h"

namespace Cobbleton::Home {

using Kestrel::Ecs::Entity;

namespace {

// The state view's component of a carriage whose holder names a live view; null otherwise.
CarriageStateViewComponent* ViewOf(Kestrel::Ecs::World& world, Entity carriage) {
    const auto* holder = world.GetStash<CarriageStateViewHolder>().TryGet(carriage);
    // The holder can outlast the view it names, so having one is no proof of a view.
    if (holder == nullptr || !holder->entity.IsAlive()) {
        return nullptr;
    }
    return world.GetStash<CarriageStateViewComponent>().TryGet(holder->entity);
}

}  // namespace

void RepairTimerCarriageViewSystem::Process(Entity entity, BaseCarriageComponent&, Ecs::Timers::Timer& timer, float) {
    // Zero is still shown but anything below is not: the label then keeps its last text.
    if (timer.remainTime < 0) {
        return;
    }
    if (CarriageStateViewComponent* view = ViewOf(*World(), entity)) {
        view->SetTimer(timer.remainTime);
    }
}

WarehouseStateViewSystem::WarehouseStateViewSystem(std::shared_ptr<WarehouseFullBalloon::Pool> poolValue)
    : pool(std::move(poolValue)) {}

void WarehouseStateViewSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    initFilter = &world.Filter()
                      .With<WarehouseComponent>()
                      .With<CarriageView>()
                      .With<Ecs::Common::IsInitializedFrame>()
                      .Build();
    // This filter only signals that a storage changed; the storages themselves are read through
    // playerStorageFilter.
    playerStorageChangedFilter =
        &world.Filter().With<Units::PlayerUnitStateComponent>().With<Items::ItemStorageChangedFrame>().Build();
    playerStorageFilter = &world.Filter().With<Units::PlayerUnitStateComponent>().With<Items::ItemStorage>().Build();
    balloonHolderFilter = &world.Filter().With<WarehouseComponent>().With<CarriageStateViewHolder>().Build();
}

void WarehouseStateViewSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& holders = world.GetStash<CarriageStateViewHolder>();
    auto& states = world.GetStash<WarehouseStateViewComponent>();
    // New warehouses are handled without waiting for a storage change; otherwise one that is
    // already full would show no balloon until the next change.
    for (const Entity warehouse : *initFilter) {
        const auto* holder = holders.TryGet(warehouse);
        if (holder == nullptr || !holder->entity.IsAlive()) {
            continue;
        }
        // A view wired again gives its old balloons back first.
        if (WarehouseStateViewComponent* old = states.TryGet(holder->entity); old != nullptr && pool) {
            for (const auto& [id, balloon] : old->fullStateBalloons) {
                pool->Despawn(balloon);
            }
        }
        // Starting from an empty record makes UpdateFullState spawn balloons for what is full now.
        // If a storage also changed in this update, the pass below meets matching entries and
        // changes nothing.
        WarehouseStateViewComponent component;
        UpdateFullState(warehouse, holder->entity, component);
        states.Set(holder->entity, std::move(component));
    }
    if (playerStorageChangedFilter->IsEmpty()) {
        return;
    }
    for (const Entity player : *playerStorageChangedFilter) {
        (void)player;
        for (const Entity warehouse : *balloonHolderFilter) {
            const Entity view = holders.Get(warehouse).entity;
            WarehouseStateViewComponent* component = view.IsAlive() ? states.TryGet(view) : nullptr;
            if (component != nullptr) {
                UpdateFullState(warehouse, view, *component);
            }
        }
    }
}

// Compares the room left with the balloons shown and uses the pool only where they disagree. At a
// count of 0 a balloon is spawned; once 5 of the item are spent the count is 5 and the balloon
// goes back; a count still at 0 leaves it alone. Without a pool or an ItemReceiver nothing
// changes.
void WarehouseStateViewSystem::UpdateFullState(Entity warehouse, Entity view, WarehouseStateViewComponent& component) {
    Kestrel::Ecs::World& world = *World();
    if (!pool || !world.GetStash<Items::ItemReceiver>().Has(warehouse)) {
        return;
    }
    const CarriageStateViewComponent* stateView = world.GetStash<CarriageStateViewComponent>().TryGet(view);
    Kestrel::Engine::Transform* root = stateView != nullptr ? stateView->PoolableBalloonsRoot() : nullptr;
    const Items::ItemReceiverAspect receiver = world.GetAspectFactory<Items::ItemReceiverAspect>().Get(warehouse);
    for (const Entity player : *playerStorageFilter) {
        receiver.GetRemainItems(player, player, remain);
        for (const Items::ReceivedItemData& entry : remain) {
            const std::string& id = entry.item.Id();
            const auto found = component.fullStateBalloons.find(id);
            if (found != component.fullStateBalloons.end()) {
                if (entry.item.count > 0) {
                    // Despawn comes first because erase invalidates the iterator and drops the
                    // map's pointer.
                    pool->Despawn(found->second);
                    component.fullStateBalloons.erase(found);
                }
            } else if (entry.item.count <= 0) {
                const Items::ItemTemplate* itemTemplate = entry.item.Template();
                component.fullStateBalloons.emplace(
                    id, pool->Spawn(root, itemTemplate != nullptr ? itemTemplate->icon : nullptr));
            }
        }
    }
}

void FactoryHintViewSystem::OnAwake() {
    // A factory stays in this filter until it is tagged with FactoryView, so one skipped below for
    // lack of a live view is tried again on the next update.
    initFactoryViewFilter = &World()
                                 ->Filter()
                                 .With<CarriageView>()
                                 .With<CarriageStateViewHolder>()
                                 .With<FactoryComponent>()
                                 .With<Items::ItemReceiver>()
                                 .Without<FactoryView>()
                                 .Build();
}

void FactoryHintViewSystem::OnUpdate(float) {
    if (initFactoryViewFilter->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    for (const Entity factory : *initFactoryViewFilter) {
        const Entity viewEntity = world.GetStash<CarriageStateViewHolder>().Get(factory).entity;
        if (!viewEntity.IsAlive()) {
            continue;
        }
        // The factory's own view (a model may be built twice, each with a view of its own).
        const auto* balloon = world.GetStash<FactoryStateViewBalloon>().TryGet(viewEntity);
        FactoryStateView* view = balloon != nullptr ? balloon->view.Get() : nullptr;
        if (view == nullptr) {
            continue;
        }
        Ui::CarriageWindowRouter* router = world.GetStash<CarriageView>().Get(factory).router.Get();
        Ui::OverrideFocusTarget* target =
            router != nullptr ? router->GetGameObject().GetComponent<Ui::OverrideFocusTarget>() : nullptr;
        if (target != nullptr) {
            const Items::ItemReceiverAspect receiver = world.GetAspectFactory<Items::ItemReceiverAspect>().Get(factory);
            // The callbacks outlive this call, so they hold references and look the objects up
            // again when run instead of keeping raw pointers.
            Kestrel::Engine::Ref<FactoryStateView> viewRef(view);
            // The target is decided when it is asked for: the complete icon while the receiver is
            // filled, otherwise null.
            target->SetOverrideTarget(
                [receiver, viewRef]() -> Kestrel::Engine::Transform* {
                    FactoryStateView* current = viewRef.Get();
                    if (current == nullptr || !receiver.Entity().IsAlive() || !receiver.IsFilled()) {
                        return nullptr;
                    }
                    Kestrel::Engine::Image* icon = current->CompleteIcon();
                    return icon != nullptr ? &icon->GetTransform() : nullptr;
                },
                true);
            // A tap on the balloon also counts as a click for the focus target. FactoryStateView
            // drops this listener in OnDestroy.
            view->OnTapped().Add([target = Kestrel::Engine::Ref<Ui::OverrideFocusTarget>(target)] {
                if (Ui::OverrideFocusTarget* current = target.Get()) {
                    current->ProcessViewClick();
                }
            });
        }
        // The tag is set even when the router or its focus target is absent. Without it the
        // OnTapped listener would be added again on the next update.
        world.GetStash<FactoryView>().Set(factory, {});
    }
}

}  // namespace Cobbleton::Home
