/*
 * Takes placed location items from spawning to removal. The spawn system loads the counted item as
 * a template, then either dresses the entity as a Pickup or, if a disposed state exists, flags its
 * scene object for destruction. Once collection starts, the collect system marks the entity dirty;
 * when DespawnPickup appears, the finalize system destroys the object and removes the entity.
 */
#include "items/locationitems/LocationItemSystems.h"

#include "stages/spawn/CountedItemLoader.h"
#include "units/collision/CollisionComponents.h"
#include "world/common/GameObjectDestroyFlag.h"
#include "world/common/activation/ActivationTags.h"
#include "world/extensions/EntityExtensions.h"
#include "world/uniqueid/UniqueIdComponent.h"

namespace Cobbleton::Items {

using Kestrel::Ecs::Entity;

LocationItemSpawnSystem::LocationItemSpawnSystem(std::shared_ptr<Stages::CountedItemLoader> itemLoader)
    : itemLoader(std::move(itemLoader)) {}

// Takes the item by value, so the data stays valid in the coroutine frame during the load.
Kestrel::Task<LocationItemTemplate> LocationItemSpawnSystem::CreateTemplate(LocationItem data,
                                                                            Kestrel::CancellationToken token) {
    auto load = itemLoader->LoadAsync(data.model->Item(), token);
    CountedEntityItem item = co_await load;
    co_return LocationItemTemplate{item};
}

// The overload for an item without a disposed state. The pickup's skinInstance and provider stay
// empty, as its parts belong to the scene object and not to a pool.
void LocationItemSpawnSystem::CreateRuntimeComponent(const LocationItem& data,
                                                     const LocationItemTemplate& objectTemplate, Entity entity) {
    Kestrel::Ecs::World& world = *World();
    const auto* uniqueId = world.GetStash<Ecs::UniqueId::UniqueIdComponent>().TryGet(entity);
    Pickup pickup;
    pickup.idleAnimation = data.idleAnimation;
    pickup.collider = data.bounds;
    if (Kestrel::Engine::GameObject* skin = data.skin.Get()) {
        pickup.skin = Kestrel::Engine::Ref<Kestrel::Engine::Transform>(&skin->GetTransform());
    }
    pickup.transform = data.Transform();
    // An entity without a unique id component gets an empty pickup id. The model's id goes in as
    // the origin, next to the LocationItem source type.
    pickup.info = PickupInfo{uniqueId != nullptr ? uniqueId->id : std::string(), objectTemplate.item,
                             ItemSourceType::LocationItem, data.model->Id()};
    world.GetStash<Pickup>().Set(entity, std::move(pickup));
    world.GetStash<LocationItemComponent>().Set(entity, LocationItemComponent{data.gameObject});
    world.GetStash<Units::CollisionTarget>().Set(entity, {});
    // Whatever tag the entity came with, it leaves here without IsActive.
    world.GetStash<Ecs::Common::Activation::IsActive>().Remove(entity);
}

// The overload for an item with a disposed state. Neither the state's content nor the template is
// read: that the state exists is enough. No Pickup or CollisionTarget is set, so the item cannot
// be collected again.
void LocationItemSpawnSystem::CreateRuntimeComponent(const LocationItem& data, const LocationItemTemplate&,
                                                     const Stages::DisposedWorldObjectState&, Entity entity) {
    World()->GetStash<Ecs::Common::GameObjectDestroyFlag>().Set(entity,
                                                                Ecs::Common::GameObjectDestroyFlag{data.gameObject});
    Ecs::Extensions::MarkToRemove(entity);
}

void LocationItemCollectSystem::Process(Entity entity, LocationItemComponent&, PickupCollectionStartFrame&, float) {
    // Runs for entities with both components, so pickups from other sources do not get marked
    // here.
    Ecs::Extensions::SetDirty(entity);
}

void LocationItemCollectFinalizeSystem::Process(Entity entity, LocationItemComponent& item, DespawnPickup&, float) {
    Kestrel::Ecs::World& world = *World();
    world.GetStash<Ecs::Common::GameObjectDestroyFlag>().Set(entity,
                                                             Ecs::Common::GameObjectDestroyFlag{item.gameObject});
    // Taken off in late update, ahead of the cleanup phase in which pickups return to their pools;
    // this one has no pool to return to.
    world.GetStash<DespawnPickup>().Remove(entity);
    Ecs::Extensions::MarkToRemove(entity);
}

}  // namespace Cobbleton::Items
