/*
 * Creates the player's entity in the home and completes it in two independent parts. OnAwake sets
 * up the filters and the entity with its saved id and level plus an equipment request; OnUpdate
 * then starts the equipment load and, once the inventory and a locomotive are there, adds the item
 * storage. The parts may finish in either order, as they share only the entity. Each ends by
 * changing the components its filter looks at, which keeps it from running twice.
 */
#include "home/player/HomePlayerInitializeSystem.h"

#include <exception>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "home/locomotive/LocomotiveComponents.h"
#include "items/components/CountedItems.h"
#include "items/components/InventoryModel.h"
#include "items/components/ItemStorage.h"
#include "items/components/WearableComponent.h"
#include "items/equipment/EquipmentFactory.h"
#include "items/equipment/EquipmentStateLoader.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/Transform.h"
#include "stages/components/IsLoadingFlag.h"
#include "units/components/PlayerComponents.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "units/player/IPlayerStateRepository.h"
#include "units/records/PlayerUnitState.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Home {

using Kestrel::Ecs::Entity;

HomePlayerInitializeSystem::HomePlayerInitializeSystem(std::shared_ptr<Items::InventoryModel> inventory,
                                                       std::shared_ptr<Items::EquipmentFactory> equipmentFactory,
                                                       std::shared_ptr<Items::EquipmentStateLoader> equipmentLoader,
                                                       std::shared_ptr<Units::IPlayerStateRepository> playerState,
                                                       Kestrel::CancellationToken sessionToken)
    : inventory(std::move(inventory)),
      equipmentFactory(std::move(equipmentFactory)),
      equipmentLoader(std::move(equipmentLoader)),
      playerState(std::move(playerState)),
      sessionToken(std::move(sessionToken)) {}

void HomePlayerInitializeSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    locomotives = &world.Filter().With<LocomotiveComponent>().Build();
    withoutBackpack = &world.Filter().With<Units::PlayerUnitStateComponent>().Without<Items::ItemStorage>().Build();
    equipmentRequests = &world.Filter().With<UnitEquipmentCreateRequest>().Without<Stages::IsLoadingFlag>().Build();
    // The entity is made here without waiting for a locomotive, so other systems can find the
    // player before the storage or the equipment exists.
    const Entity player = world.CreateEntity();
    Units::PlayerUnitStateComponent state;
    // With no saved state the component keeps its default id and level, and the player is created
    // all the same.
    if (const auto saved = playerState->GetPlayerUnitState()) {
        state.id = saved->id;
        state.level = saved->level;
    }
    world.GetStash<Units::PlayerUnitStateComponent>().Set(player, std::move(state));
    // This request is what makes OnUpdate load the equipment. It stays on the entity until the
    // load has succeeded or failed.
    world.GetStash<UnitEquipmentCreateRequest>().Set(player, {});
    world.GetStash<HomePlayerFlag>().Set(player, {});
    Ecs::Extensions::DestroyWithSystems(player);
}

void HomePlayerInitializeSystem::OnUpdate(float) {
    if (!equipmentRequests->IsEmpty()) {
        for (const Entity entity : *equipmentRequests) {
            RestoreEquipmentAsync(entity).Forget();
        }
    }
    // Checked again on each update until all three hold: the inventory is ready, a player lacks a
    // storage, and a locomotive has been released. Adding the storage empties withoutBackpack, so
    // the work is done once per player.
    if (!inventory->IsInitialized() || withoutBackpack->IsEmpty() || locomotives->IsEmpty()) {
        return;
    }
    for (const Entity player : *withoutBackpack) {
        AddBackpack(player);
    }
}

void HomePlayerInitializeSystem::AddBackpack(Entity player) {
    Kestrel::Ecs::World& world = *World();
    auto& locomotiveStash = world.GetStash<LocomotiveComponent>();
    for (const Entity locomotive : *locomotives) {
        // The storage is tied to the locomotive's transform, which is why a LocomotiveComponent
        // must exist first.
        Items::ItemStorage storage = Items::ItemStorage::Create(locomotiveStash.Get(locomotive).transform.Get());
        // Filled before it is set on the player, so the storage never appears there empty while
        // items are available. The changed frame set after it announces the new contents.
        for (const Items::CountedEntityItem& item : inventory->AvailableItems()) {
            storage.AddItem(item);
        }
        world.GetStash<Items::ItemStorage>().Set(player, std::move(storage));
        world.GetStash<Items::ItemStorageChangedFrame>().Set(player, Items::ItemStorageChangedFrame::Create());
        // The home has one locomotive; a second storage would only replace the first.
        break;
    }
}

Kestrel::Task<> HomePlayerInitializeSystem::RestoreEquipmentAsync(Entity entity) {
    Kestrel::Ecs::World* world = entity.World();
    // Takes the entity out of equipmentRequests while the load runs; without it each update would
    // start another load.
    world->GetStash<Stages::IsLoadingFlag>().Set(entity, {});
    std::shared_ptr<Units::PlayerUnitState> state = playerState->GetPlayerUnitState();
    std::vector<Items::EquipmentCreationData> loaded;
    std::exception_ptr failure;
    try {
        // No saved state is not an error: an empty list is loaded, and the player ends up with an
        // equipment component that holds no items.
        auto load = equipmentLoader->LoadAsync(state ? state->equipment : std::vector<Items::EquipmentState>{},
                                               sessionToken);
        loaded = co_await load;
    } catch (const Kestrel::OperationCanceledException&) {
        // Cancellation is not reported as a failure, and the entity is not touched after it.
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // The player or its world may have gone during the load, so the earlier world pointer is
    // replaced and checked before any component is changed.
    world = entity.World();
    if (world == nullptr || !world->IsAlive(entity)) {
        co_return;
    }
    if (failure) {
        // Not retried on this stage, and no equipment component: the stage still becomes ready and
        // nothing writes an empty equipment back over the saved one.
        try {
            // An exception_ptr gives no access to its message, so it is thrown again here just to
            // read it. Something not derived from std::exception is logged without details.
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            Kestrel::Engine::Debug::LogError(
                fmt::format("The home player's equipment did not load: {}", error.what()));
        } catch (...) {
            Kestrel::Engine::Debug::LogError("The home player's equipment did not load");
        }
        // The request has to go as well as the mark. With only the mark removed the entity would
        // match equipmentRequests again, and the failed load would restart on the next update.
        world->GetStash<UnitEquipmentCreateRequest>().Remove(entity);
        world->GetStash<Stages::IsLoadingFlag>().Remove(entity);
        co_return;
    }
    Units::UnitEquipmentComponent equipment;
    // Kept even without saved items, so that a later write does not lose them.
    if (state) {
        equipment.previouslyAddedEquipmentIds.insert(state->previouslyAddedEquipmentIds.begin(),
                                                     state->previouslyAddedEquipmentIds.end());
    }
    const Items::WearableComponent* wearable = nullptr;
    for (const Items::EquipmentCreationData& data : loaded) {
        const Entity item = equipmentFactory->Create(*world, data);
        // Ties the item entity's life to the player's, so the items don't outlive the one who
        // carries them.
        Ecs::Extensions::DestroyWith(item, entity);
        equipment.AddEquipment(item);
        const std::string& templateId = Items::CountedEntityItem{data.template_, 1}.Id();
        if (!templateId.empty()) {
            equipment.previouslyAddedEquipmentIds.insert(templateId);
        }
        if (data.worn) {
            world->GetStash<Units::EquipRequest>().Set(entity, {item, Units::RequestType::Auto, true});
            wearable = world->GetStash<Items::WearableComponent>().TryGet(item);
            // A worn item without a WearableComponent has no slot to fill; it is still part of the
            // equipment. If two worn items share a slot, the later one in the list holds it.
            if (wearable != nullptr) {
                equipment.equipment[wearable->slot] = item;
            }
        }
    }
    // Set once all items are in, so other systems see the equipment complete. The loading mark
    // goes last, after the request, for the same reason as on the failure path.
    world->GetStash<Units::UnitEquipmentComponent>().Set(entity, std::move(equipment));
    world->GetStash<UnitEquipmentCreateRequest>().Remove(entity);
    world->GetStash<Stages::IsLoadingFlag>().Remove(entity);
}

}  // namespace Cobbleton::Home
