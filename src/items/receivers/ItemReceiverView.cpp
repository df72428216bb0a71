/*
 * Keeps the balloons of item receivers in step with the storages around them. A change in a
 * receiver's own storage switches its balloon on or off, while a created player or a change in a
 * player's storage makes the balloons of unfilled receivers redraw what is missing. OnAwake builds
 * the filters that OnUpdate walks, so it has to run first. Both passes take their figures from
 * ItemReceiverAspect.
 */
#include "items/receivers/ItemReceiverView.h"

#include "items/components/ItemStorage.h"
#include "items/receivers/views/ItemReceiverBalloon.h"
#include "items/storage/ItemStorageComponents.h"
#include "platform/ecs/World.h"
#include "units/Unit.h"
#include "units/components/PlayerComponents.h"

namespace Cobbleton::Items {

using Kestrel::Ecs::Entity;

void ItemReceiverViewSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    changedReceivers = &world.Filter()
                            .With<ItemReceiver>()
                            .With<ItemStorage>()
                            .With<ItemStorageZone>()
                            .With<ItemReceiverView>()
                            .With<ItemStorageChangedFrame>()
                            .Build();
    // Leaves out the change marker on purpose: when the player's storage changes, receivers whose
    // own storage did not change need new figures too.
    receivers = &world.Filter()
                     .With<ItemReceiver>()
                     .With<ItemStorage>()
                     .With<ItemStorageZone>()
                     .With<ItemReceiverView>()
                     .Build();
    createdPlayers = &world.Filter().With<Units::PlayerUnitStateComponent>().With<Units::UnitCreatedFrame>().Build();
    changedPlayers = &world.Filter()
                          .With<Units::PlayerUnitStateComponent>()
                          .With<ItemStorage>()
                          .With<ItemStorageChangedFrame>()
                          .Build();
}

void ItemReceiverViewSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& views = world.GetStash<ItemReceiverView>();
    auto& aspects = world.GetAspectFactory<ItemReceiverAspect>();
    for (const Entity entity : *changedReceivers) {
        // A receiver without a balloon is passed over.
        if (ItemReceiverBalloon* balloon = views.Get(entity).balloon.get()) {
            balloon->SetActive(!aspects.Get(entity).IsFilled());
        }
    }
    for (const Entity player : *createdPlayers) {
        UpdateAgainst(player);
    }
    for (const Entity player : *changedPlayers) {
        UpdateAgainst(player);
    }
}

void ItemReceiverViewSystem::UpdateAgainst(Entity player) {
    Kestrel::Ecs::World& world = *World();
    auto& views = world.GetStash<ItemReceiverView>();
    auto& aspects = world.GetAspectFactory<ItemReceiverAspect>();
    for (const Entity entity : *receivers) {
        const ItemReceiverAspect receiver = aspects.Get(entity);
        // The price views of a filled receiver keep their last figures; whether its balloon is
        // visible is decided in OnUpdate alone.
        if (receiver.IsFilled()) {
            continue;
        }
        ItemReceiverView& view = views.Get(entity);
        // The receiver itself is the storage measured against the price and the player is the
        // giver, so the availability flags speak of what the player holds.
        receiver.GetRemainItems(entity, player, view.remainItems);
        if (ItemReceiverBalloon* balloon = view.balloon.get()) {
            balloon->UpdatePrice(view.remainItems);
        }
    }
}

}  // namespace Cobbleton::Items
