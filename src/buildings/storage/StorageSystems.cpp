/*
 * Moves resources one unit at a time between the player's inventory and building zones, paced by
 * each zone's ProcessorComponent. The collision system turns collision results into a contact
 * component on the touched zone and leaves an exit marker when contact ends. The input and output
 * systems tick touched zones, then use that marker to rewind the pacing. An input unit leaves the
 * inventory at once but counts as reserved; a StorageInputComplete, read in the late update, turns
 * the reservation into stored stock. Output units skip that step and go straight into the
 * inventory.
 */
#include "buildings/storage/StorageSystems.h"

#include "buildings/components/BuildingComponents.h"
#include "items/components/InventoryModel.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/World.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "units/collision/CollisionComponents.h"
#include "world/ControlledByPlayer.h"
#include "world/common/ProcessorComponent.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Buildings {

using Ecs::Common::ProcessorComponent;
using Kestrel::Ecs::Entity;

namespace {

// Rewinds pacing for zones whose contact ended, so a half-run interval or an advanced tick does
// not carry into the next visit. Both callers' filters require ProcessorComponent, which is why
// Get is used without a null check. Removing the marker keeps the reset from repeating on later
// updates.
template <class TZone>
void ResetExited(Kestrel::Ecs::World& world, Kestrel::Ecs::Filter& exited,
                 Kestrel::Ecs::Stash<ProcessorComponent>& processors) {
    auto& exits = world.GetStash<ResourceStorageExitFrame>();
    for (const Entity zone : exited) {
        ProcessorComponent& processor = processors.Get(zone);
        processor.currentTime = 0;
        processor.tick = 0;
        // Only the zone kind's own reset takes the marker: every visit starts from the curve's start.
        exits.Remove(zone);
    }
}

}  // namespace

ResourceStorageInputSystem::ResourceStorageInputSystem(std::shared_ptr<Items::InventoryModel> inventory)
    : inventory(std::move(inventory)) {}

void ResourceStorageInputSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    touched = &world.Filter().With<ResourceStorageInputZone>().With<ResourceStorageCollision>().Build();
    exited = &world.Filter()
                  .With<ResourceStorageInputZone>()
                  .With<ProcessorComponent>()
                  .With<ResourceStorageExitFrame>()
                  .Build();
    zones = &world.GetStash<ResourceStorageInputZone>();
    collisions = &world.GetStash<ResourceStorageCollision>();
    processors = &world.GetStash<ProcessorComponent>();
}

// Looks at the inventory and not at free room, so a held resource whose own slot is already full
// still counts. The transfer loop in OnUpdate checks room for each resource separately.
bool ResourceStorageInputSystem::HoldsAny(const ResourceStorageInputZone& zone) const {
    for (const auto& [id, resource] : zone.limitedResources) {
        if (inventory->GetItemCount(id) > 0) {
            return true;
        }
    }
    return false;
}

void ResourceStorageInputSystem::OnUpdate(float deltaTime) {
    Kestrel::Ecs::World& world = *World();
    auto& frames = world.GetStash<ResourceStorageInputFrame>();
    for (const Entity entity : *touched) {
        ResourceStorageInputZone& zone = zones->Get(entity);
        ProcessorComponent* processor = processors->TryGet(entity);
        if (zone.IsFull() || !HoldsAny(zone)) {
            break;
        }
        if (processor == nullptr) {
            continue;
        }
        // Time accumulates only on updates that get this far, so it pauses while the zone is full
        // or the player has nothing to give.
        processor->currentTime += deltaTime;
        if (!processor->IsComplete()) {
            continue;
        }
        // Restarting from zero drops any overshoot, so a long frame completes one interval at most
        // and moves at most one unit of each resource.
        processor->currentTime = 0;
        processor->tick += 1;
        const Entity player = collisions->Get(entity).collided;
        for (auto& [id, resource] : zone.limitedResources) {
            if (inventory->GetItemCount(id) <= 0 || resource.IsFull()) {
                continue;
            }
            inventory->RemoveItem(id, 1, zone.type, zone.id, false);
            // The unit is no longer in the inventory but has not landed either; the reservation
            // accounts for it until StorageInputCompleteSystem sees it arrive.
            resource.reservedCount += 1;
            // Each unit gets its own one-frame entity, so two resources taken in the same pass do
            // not overwrite each other's frame.
            const Entity frame = Ecs::Extensions::CreateOneFrameEntity(world);
            frames.Set(frame, ResourceStorageInputFrame{player, entity, resource.TotalCount(), resource.limit,
                                                        Items::CountedEntityItem(resource.item.item, 1)});
        }
    }
    ResetExited<ResourceStorageInputZone>(world, *exited, *processors);
}

ResourceStorageOutputSystem::ResourceStorageOutputSystem(std::shared_ptr<Items::InventoryModel> inventory,
                                                         std::shared_ptr<Quest::QuestEventHandler> questEvents)
    : inventory(std::move(inventory)), questEvents(std::move(questEvents)) {}

void ResourceStorageOutputSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<ResourceStorageOutputFrame>(world,
                                                                        Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    touched = &world.Filter().With<ResourceStorageOutputZone>().With<ResourceStorageCollision>().Build();
    exited = &world.Filter()
                  .With<ResourceStorageOutputZone>()
                  .With<ProcessorComponent>()
                  .With<ResourceStorageExitFrame>()
                  .Build();
    zones = &world.GetStash<ResourceStorageOutputZone>();
    collisions = &world.GetStash<ResourceStorageCollision>();
    processors = &world.GetStash<ProcessorComponent>();
}

void ResourceStorageOutputSystem::OnUpdate(float deltaTime) {
    Kestrel::Ecs::World& world = *World();
    auto& outputs = world.GetStash<ResourceStorageOutputFrame>();
    for (const Entity entity : *touched) {
        ResourceStorageOutputZone& zone = zones->Get(entity);
        ProcessorComponent* processor = processors->TryGet(entity);
        if (zone.IsEmpty() || processor == nullptr) {
            break;
        }
        processor->currentTime += deltaTime;
        if (!processor->IsComplete()) {
            break;
        }
        processor->currentTime = 0;
        processor->tick += 1;
        const Entity player = collisions->Get(entity).collided;
        for (auto& [id, resource] : zone.limitedResources) {
            if (resource.IsEmpty()) {
                continue;
            }
            // The inventory may refuse the unit, so stock is reduced only after a successful add;
            // a refused unit stays in the zone and can be tried again after a later interval.
            if (!inventory->TryAddItem(Items::CountedEntityItem(resource.item.item, 1), zone.sourceType,
                                       zone.originId)) {
                continue;
            }
            resource.item.count -= 1;
            outputs.Set(entity, ResourceStorageOutputFrame{resource.item.item, player});
            if (questEvents) {
                questEvents->FireEvent(Quest::ResourceStorageOutputEvent(entity));
            }
        }
    }
    ResetExited<ResourceStorageOutputZone>(world, *exited, *processors);
}

void ResourceStorageCollisionSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    detectors = &world.Filter().With<Units::CollisionUpdateFrame>().With<Units::ControlledByPlayer>().Build();
    contacts = &world.Filter().With<ResourceStorageCollision>().Build();
}

void ResourceStorageCollisionSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& flags = world.GetStash<ResourceStorageFlag>();
    auto& collisions = world.GetStash<ResourceStorageCollision>();
    auto& exits = world.GetStash<ResourceStorageExitFrame>();
    // Collision lists can name entities that are gone or are not storage zones; liveness is tested
    // before the flag lookup.
    const auto isZone = [&](Entity entity) { return world.IsAlive(entity) && flags.Has(entity); };
    // With no detector there is no exit list to read, so contacts are closed here. Each zone gets
    // the same exit marker as on a normal exit, which lets the input and output systems rewind its
    // processor.
    if (detectors->IsEmpty()) {
        for (const Entity zone : *contacts) {
            collisions.Remove(zone);
            exits.Set(zone, {});
        }
        return;
    }
    auto& frames = world.GetStash<Units::CollisionUpdateFrame>();
    for (const Entity player : *detectors) {
        const Units::CollisionUpdateFrame& frame = frames.Get(player);
        if (frame.collisionEnter) {
            for (const Entity zone : *frame.collisionEnter) {
                if (isZone(zone)) {
                    collisions.Set(zone, ResourceStorageCollision{player});
                }
            }
        }
        // Exits are applied after enters, so a zone listed in both for the same player ends up
        // without contact and with an exit marker.
        if (frame.collisionExit) {
            for (const Entity zone : *frame.collisionExit) {
                if (isZone(zone)) {
                    collisions.Remove(zone);
                    exits.Set(zone, {});
                }
            }
        }
    }
}

void StorageInputCompleteSystem::OnAwake() {
    completes = &World()->Filter().With<StorageInputComplete>().Build();
}

void StorageInputCompleteSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& landed = world.GetStash<StorageInputComplete>();
    auto& zones = world.GetStash<ResourceStorageInputZone>();
    for (const Entity entity : *completes) {
        const StorageInputComplete& complete = landed.Get(entity);
        ResourceStorageInputZone* zone =
            world.IsAlive(complete.entity) ? zones.TryGet(complete.entity) : nullptr;
        if (zone == nullptr) {
            continue;
        }
        const auto found = zone->limitedResources.find(complete.item.Id());
        if (found == zone->limitedResources.end()) {
            continue;
        }
        // Moves the amount from reserved to stored and leaves their sum unchanged: 3 stored and 2
        // reserved become 4 and 1 when one unit lands.
        found->second.item.count += complete.item.count;
        found->second.reservedCount -= complete.item.count;
    }
}

}  // namespace Cobbleton::Buildings
