/*
 * Runs the life of a carried object through systems that talk to each other by components.
 * CarryItemSystem links an object to a unit in ItemCarrier and marks the unit with IsCarryingItem;
 * a drop or place request then starts a clip timer, and when that timer finishes the object is put
 * back and the same timer is reused as a cooldown. The one-frame events raised on the way drive
 * the markers, drop button, animation, sound and saving, so those systems have to run before the
 * cleanup takes the events away.
 */
#include "items/carry/CarryItemSystems.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "audio/feedback/PlayFeedbackFrame.h"
#include "audio/feedback/UnitFeedback.h"
#include "combat/death/DeathComponents.h"
#include "combat/health/IsDeadFlag.h"
#include "core/storage/DataFormatter.h"
#include "core/storage/IDataStorage.h"
#include "items/components/ItemTemplate.h"
#include "items/inventory/InventoryStateChunk.h"
#include "items/pickups/PickupComponents.h"
#include "items/storage/ItemStorageAspect.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/nav/engine/PathFinderComponent.h"
#include "quests/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/components/AddObjectRequest.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/dynamic/DynamicObjects.h"
#include "stages/records/ExplorationStageState.h"
#include "stages/spawn/CountedItemLoader.h"
#include "stages/teleports/TeleportComponents.h"
#include "stages/tiles/Tile.h"
#include "stages/worldobjects/IWorldObjectRegistry.h"
#include "ui/hud/MarkerComponents.h"
#include "units/Unit.h"
#include "units/animation/UnitAnimator.h"
#include "units/collision/CollisionComponents.h"
#include "units/components/PlayerComponents.h"
#include "units/components/TeleportUnitRequest.h"
#include "units/interaction/InteractionComponents.h"
#include "units/movement/MovementComponents.h"
#include "units/player/IPlayerStateRepository.h"
#include "units/records/PlayerUnitState.h"
#include "units/wearables/WearableRequests.h"
#include "world/ControlledByPlayer.h"
#include "world/common/GameObjectActivationRequest.h"
#include "world/common/GameObjectDestroyFlag.h"
#include "world/common/TransformComponent.h"
#include "world/common/oneframe/DestroyEntityFlag.h"
#include "world/common/activation/ActivationTags.h"
#include "world/common/animations/AnimatorClipTimings.h"
#include "world/database/IsDirtyFlag.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"
#include "world/timers/Timer.h"
#include "world/timers/TimerAspect.h"
#include "world/timers/TimerFlags.h"

namespace Cobbleton::Items {

namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Quaternion;
using Kestrel::Engine::Vector3;
using Ecs::Common::OneFrame::CleanupOrder;

// Returns null both when no stage is current and when the repository throws, so callers need a
// single check. The exception is logged here and does not escape into a system's update.
std::shared_ptr<Stages::ExplorationStageState> CurrentState(Stages::IStageStateRepository& stages,
                                                            const Stages::CurrentStageProvider& current) {
    if (!current.Id()) {
        return nullptr;
    }
    try {
        return stages.GetExplorationStageState(*current.Id());
    } catch (const std::exception& error) {
        Kestrel::Engine::Debug::LogError(
            fmt::format("Carried items: no exploration state of the stage {}: {}", *current.Id(), error.what()));
        return nullptr;
    }
}

// Returns an empty string for a dead entity or one without a WorldObjectComponent. Callers pass
// the result on as it is, as a transaction origin or as a saved id.
std::string UniqueIdOf(Kestrel::Ecs::World& world, Entity entity) {
    if (!world.IsAlive(entity)) {
        return {};
    }
    if (const auto* object = world.GetStash<Stages::WorldObjectComponent>().TryGet(entity)) {
        return object->uniqueId;
    }
    return {};
}

// A carrier without the timing gets a warning and a duration of 0, so the callers still start a
// timer and the drop or placement goes on.
float ClipDuration(Kestrel::Ecs::World& world, Entity unit, std::string_view key) {
    if (const auto* timings = world.GetStash<Ecs::Common::Animations::AnimatorClipTimings>().TryGet(unit)) {
        bool exists = false;
        if (const auto* timing = timings->GetTiming(key, exists); exists && timing != nullptr) {
            return timing->duration;
        }
    }
    Kestrel::Engine::Debug::LogWarning(fmt::format("Carried items: the carrier has no clip timing \"{}\"", key));
    return 0;
}

// The event handler is optional: with none set, the event is skipped.
template <class TEvent>
void Fire(const std::shared_ptr<Quest::QuestEventHandler>& events, const std::string& id) {
    if (events) {
        events->FireEvent(TEvent(id));
    }
}

// Adds the entity to each queue at most once. The restore of saved objects and a drop event can
// both bring the same object here, and CarryItemMarkerQueueSystem erases just the first match on
// pick-up, so a duplicate would leave a marker behind.
void AddToQueues(Kestrel::Ecs::World& world, Kestrel::Ecs::Filter& queues, Entity entity) {
    auto& stash = world.GetStash<Ui::MarkerTargetQueue>();
    for (const Entity holder : queues) {
        auto& queue = stash.Get(holder).queue;
        if (std::find(queue.begin(), queue.end(), entity) == queue.end()) {
            queue.push_back(entity);
        }
    }
}

}  // namespace

// --- spawn

CarryItemSpawnSystem::CarryItemSpawnSystem(std::shared_ptr<Stages::CountedItemLoader> itemLoader)
    : itemLoader(std::move(itemLoader)) {}

// Takes data by value so that it outlives the suspension during the load. An object whose model or
// item is unset fails before a load begins. The count is fixed at 1.
Kestrel::Task<CarryItemTemplate> CarryItemSpawnSystem::CreateTemplate(CarryItem data, Kestrel::CancellationToken token) {
    if (!data.model || !data.model->itemModel.Get()) {
        throw Kestrel::InvalidOperationException("Carried item: the object's model names no item");
    }
    auto load = itemLoader->LoadAsync(CountedItem{data.model->itemModel.Get(), 1}, token);
    CountedEntityItem item = co_await load;
    co_return CarryItemTemplate{item, data.model->isInHands};
}

// Common part of both CreateRuntimeComponent overloads. The id stored in CarryItemComponent is the
// model's, shared by all objects of that kind; the id of the single object is read from its
// WorldObjectComponent by UniqueIdOf. The marker gets a null icon when the item has no template.
void CarryItemSpawnSystem::AddRuntimeComponents(const CarryItem& data, const CarryItemTemplate& objectTemplate,
                                                Entity entity) {
    Kestrel::Ecs::World& world = *World();
    world.GetStash<CarryItemComponent>().Set(
        entity, CarryItemComponent{data.model ? data.model->Id() : std::string(), objectTemplate.item,
                                   objectTemplate.isInHands, data.gameObject, data.visual, data.audioFeedback});
    world.GetStash<Units::CollisionTarget>().Set(entity, {});
    world.GetStash<Ecs::Common::TransformComponent>().Set(entity, {data.Transform()});
    const ItemTemplate* itemTemplate = objectTemplate.item.Template();
    world.GetStash<Ui::OffScreenMarkerTarget>().Set(
        entity, Ui::OffScreenMarkerTarget{itemTemplate != nullptr ? itemTemplate->icon : nullptr, data.gameObject});
}

void CarryItemSpawnSystem::CreateRuntimeComponent(const CarryItem& data, const CarryItemTemplate& objectTemplate,
                                                  Entity entity) {
    AddRuntimeComponents(data, objectTemplate, entity);
}

void CarryItemSpawnSystem::CreateRuntimeComponent(const CarryItem& data, const CarryItemTemplate& objectTemplate,
                                                  const CarryItemState& objectState, Entity entity) {
    Kestrel::Ecs::World& world = *World();
    // An object saved as delivered is marked for destruction and keeps its authored position. The
    // others move to the position and rotation they were saved with.
    if (objectState.isPlaced) {
        world.GetStash<Ecs::Common::GameObjectDestroyFlag>().Set(entity, {data.gameObject});
        Ecs::Extensions::MarkToRemove(entity);
    } else if (Kestrel::Engine::Transform* transform = data.Transform().Get()) {
        const Kestrel::DataFormatter formatter;
        transform->SetPosition(formatter.DeserializeVector3<Vector3>(objectState.position));
        // The saved rotation is in thousandths of a degree around the vertical axis, as
        // CarryItemSerializationSystem writes it: 90500 becomes 90.5 degrees.
        transform->SetRotation(Quaternion::Euler(0, static_cast<float>(objectState.rotation) / 1000.0f, 0));
    }
    world.GetStash<Stages::UpdateTileParentRequest>().Set(entity, {});
    world.GetStash<Ecs::Common::Activation::IsActive>().Remove(entity);
    AddRuntimeComponents(data, objectTemplate, entity);
}

// --- loot

CarryItemPickupSystem::CarryItemPickupSystem(std::shared_ptr<CarryItemSettings> settings)
    : settings(std::move(settings)) {}

void CarryItemPickupSystem::OnAwake() { requests = &World()->Filter().With<SpawnPickup>().Build(); }

// Takes the carried objects out of each loot request and asks for a world object in their place;
// other items stay in the request. With a coin and a crate in the list, where just the crate's
// item has a CarryItemPickupTemplate, the crate turns into an AddObjectRequest and the coin is
// left.
void CarryItemPickupSystem::OnUpdate(float) {
    if (requests->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& spawns = world.GetStash<SpawnPickup>();
    auto& templates = world.GetStash<CarryItemPickupTemplate>();
    for (const Entity entity : *requests) {
        SpawnPickup& request = spawns.Get(entity);
        auto& items = request.items;
        for (auto it = items.begin(); it != items.end();) {
            // A dead item entity is treated like one without a template: it stays in the list and
            // the loop moves on.
            const auto* pickupTemplate = world.IsAlive(it->item) ? templates.TryGet(it->item) : nullptr;
            if (pickupTemplate == nullptr) {
                ++it;
                continue;
            }
            const Entity add = world.CreateEntity();
            world.GetStash<Stages::AddObjectRequest>().Set(
                add, Stages::AddObjectRequest{request.source, pickupTemplate->prefab, pickupTemplate->assetRef, 0});
            Stages::AnimateDropDynamicObject drop;
            // Without settings the drop keeps the defaults of AnimateDropDynamicObject.
            if (settings) {
                drop.dropBehaviour = settings->animationDropBehaviour;
                drop.dropRadius = settings->dropRadius;
            }
            world.GetStash<Stages::AnimateDropDynamicObject>().Set(add, std::move(drop));
            // The erase hands back the element after the removed one, so the iterator must not be
            // advanced in this branch.
            it = items.erase(it);
        }
    }
}

// --- markers of the saved dropped objects

CarryItemMarkerTargetRestoreSystem::CarryItemMarkerTargetRestoreSystem(
    std::shared_ptr<Stages::IStageStateRepository> stages, std::shared_ptr<Stages::CurrentStageProvider> currentStage)
    : stages(std::move(stages)), currentStage(std::move(currentStage)) {}

void CarryItemMarkerTargetRestoreSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    requests = &world.Filter().With<RestoreDroppedCarryItemQueueRequest>().Build();
    objects = &world.Filter().With<CarryItemComponent>().With<Stages::WorldObjectComponent>().Build();
    queues = &world.Filter().With<Ui::MarkerTargetQueue>().Build();
    // The saved ids are copied into a request because their objects may not have spawned yet. The
    // copy also keeps the pending work apart from the saved list, which
    // PlayerCarryItemSerializationSystem changes when objects are picked up or dropped.
    if (const auto state = CurrentState(*stages, *currentStage); state && !state->droppedCarryItems.empty()) {
        const Entity request = world.CreateEntity();
        world.GetStash<RestoreDroppedCarryItemQueueRequest>().Set(request, {state->droppedCarryItems});
        Ecs::Extensions::DestroyWithSystems(request);
    }
}

// Works through the saved ids strictly from the front, so the markers are queued in the order of
// the drops. With ids a, b, c and only a and c spawned, a is queued, the search stops at b, and c
// waits although it is there.
void CarryItemMarkerTargetRestoreSystem::OnUpdate(float) {
    if (requests->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& stash = world.GetStash<RestoreDroppedCarryItemQueueRequest>();
    auto& worldObjects = world.GetStash<Stages::WorldObjectComponent>();
    for (const Entity entity : *requests) {
        auto& ids = stash.Get(entity).droppedCarryItemIds;
        std::size_t found = 0;
        for (; found < ids.size(); ++found) {
            Entity object;
            for (const Entity candidate : *objects) {
                if (worldObjects.Get(candidate).uniqueId == ids[found]) {
                    object = candidate;
                    break;
                }
            }
            if (object.IsNull()) {
                break;  // not spawned yet: the rest waits for the next update
            }
            AddToQueues(world, *queues, object);
        }
        // Here found is the number of ids served from the front. In the case of a, b, c with b not
        // spawned it is 1, which leaves b and c for the next update.
        ids.erase(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(found));
        // Without the component the entity leaves the requests filter, and later updates return at
        // once.
        if (ids.empty()) {
            stash.Remove(entity);
        }
    }
}

// --- forced drops

void CarryItemDropSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // A unit teleported in the frame it was created is left out, so its first placement in the
    // world does not cost it the carried item.
    teleporting = &world.Filter()
                       .With<IsCarryingItem>()
                       .With<Units::TeleportUnitRequest>()
                       .Without<Units::UnitCreatedFrame>()
                       .Build();
    dead = &world.Filter().With<IsCarryingItem>().With<Combat::IsDeadFlag>().Build();
}

// Only asks for the drop; CarryItemRequestSystem carries it out. Set replaces a request that is
// already there, so a drop asked for with the button, which would have played its clip, becomes
// immediate.
void CarryItemDropSystem::OnUpdate(float) {
    auto& requests = World()->GetStash<DropCarryItemRequest>();
    for (const Entity unit : *teleporting) {
        requests.Set(unit, {true});
    }
    for (const Entity unit : *dead) {
        requests.Set(unit, {true});
    }
}

// --- drop and place requests

CarryItemRequestSystem::CarryItemRequestSystem(std::shared_ptr<Quest::QuestEventHandler> questEvents)
    : questEvents(std::move(questEvents)) {}

void CarryItemRequestSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<OnCarryItemDroppedFrame>(world, CleanupOrder::Cleanup);
    Ecs::Extensions::RegisterOneFrameFilter<OnCarryItemPlacedFrame>(world, CleanupOrder::Cleanup);
    // A unit with a timer is left out here and in the filter for placing. Its request stays on it
    // and is served once the timer is gone, which keeps a second let-go from restarting a clip in
    // progress.
    drops = &world.Filter()
                 .With<IsCarryingItem>()
                 .With<ItemCarrier>()
                 .With<DropCarryItemRequest>()
                 .Without<Ecs::Timers::Timer>()
                 .Build();
    places = &world.Filter()
                  .With<IsCarryingItem>()
                  .With<ItemCarrier>()
                  .With<PlaceCarryItemRequest>()
                  .Without<Ecs::Timers::Timer>()
                  .Build();
}

void CarryItemRequestSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& carriers = world.GetStash<ItemCarrier>();
    auto& components = world.GetStash<CarryItemComponent>();
    for (const Entity unit : *drops) {
        const Entity object = carriers.Get(unit).carriedItem;
        // The object may have died while it was carried. The storage step is skipped then, but the
        // rest still runs, so the unit does not go on carrying nothing.
        const auto* carried = world.IsAlive(object) ? components.TryGet(object) : nullptr;
        if (carried != nullptr) {
            // The spend type matters: CarryItemPlacementSystem sees this same output and takes any
            // type other than DropCarryItem for a delivery.
            world.GetAspectFactory<ItemStorageAspect>().Get(unit).RemoveItem(
                carried->item, SpendResourceType::DropCarryItem, UniqueIdOf(world, object));
        }
        const bool immediate = world.GetStash<DropCarryItemRequest>().Get(unit).isImmediate;
        // An immediate drop adds the finished frame by hand, with no clip timer, because that
        // frame is what the let-go step of CarryItemSystem waits for.
        if (immediate) {
            world.GetStash<Ecs::Timers::TimerFinishedFrame>().TryAdd(unit);
        } else {
            // An object that is gone counts as carried in the hands, so a clip can still be
            // chosen.
            const bool inHands = carried == nullptr || carried->isInHands;
            world.GetAspectFactory<Ecs::Timers::TimerAspect>().Get(unit).StartTimer(ClipDuration(
                world, unit, inHands ? Units::UnitAnimator::DropItemInHandsTimingKey : Units::UnitAnimator::DropItemOnBackTimingKey));
        }
        // This flag stays until the clip ends and tells CarryItemSystem then that the object is to
        // be put down and not destroyed. The dropped event, in contrast, marks the start of the
        // let-go; OnCarryStoppedFrame marks its end.
        world.GetStash<IsDroppingCarryItem>().TryAdd(unit);
        world.GetStash<OnCarryItemDroppedFrame>().Set(unit, {object});
        // The request has to go, or the unit would be dropped again as soon as its timer was
        // removed.
        world.GetStash<DropCarryItemRequest>().Remove(unit);
        Ecs::Extensions::SetDirty(unit);
    }
    // Placing takes nothing out of the storage: the request comes from CarryItemPlacementSystem,
    // which raises it because the item has already been spent. IsDroppingCarryItem is not set
    // either, so the let-go destroys the object.
    for (const Entity unit : *places) {
        const Entity object = carriers.Get(unit).carriedItem;
        const auto* carried = world.IsAlive(object) ? components.TryGet(object) : nullptr;
        const bool inHands = carried == nullptr || carried->isInHands;
        world.GetAspectFactory<Ecs::Timers::TimerAspect>().Get(unit).StartTimer(ClipDuration(
            world, unit, inHands ? Units::UnitAnimator::PlaceItemInHandsTimingKey : Units::UnitAnimator::PlaceItemOnBackTimingKey));
        world.GetStash<OnCarryItemPlacedFrame>().Set(unit, {});
        world.GetStash<PlaceCarryItemRequest>().Remove(unit);
        Ecs::Extensions::SetDirty(unit);
        // The quest event goes out when the clip starts, not when it ends. It carries the model
        // id, or an empty string when the object is gone.
        Fire<Quest::CarryItemPutEvent>(questEvents, carried != nullptr ? carried->id : std::string());
    }
}

// --- carrying

CarryItemSystem::CarryItemSystem(std::shared_ptr<Stages::IWorldObjectRegistry> registry,
                                 std::shared_ptr<Quest::QuestEventHandler> questEvents,
                                 std::shared_ptr<Kestrel::Nav::PathFinderComponent> navigation)
    : registry(std::move(registry)), questEvents(std::move(questEvents)), navigation(std::move(navigation)) {}

void CarryItemSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<OnCarryItemPickedUpFrame>(world, CleanupOrder::Cleanup);
    Ecs::Extensions::RegisterOneFrameFilter<OnCarryStoppedFrame>(world, CleanupOrder::Cleanup);
    restores = &world.Filter().With<Items::RestoreCarryItemRequest>().With<ItemCarrier>().Build();
    // The timer condition covers the cooldown after a let-go; without it a unit could take up the
    // object it has just put down in front of itself. A unit with a pending restore is left out as
    // well, so it does not fill its hands before the saved object arrives.
    pickers = &world.Filter()
                   .With<ItemCarrier>()
                   .With<Units::ControlledByPlayer>()
                   .With<Units::CollisionUpdateFrame>()
                   .With<Units::CollisionDataReady>()
                   .Without<Units::InteractBlockFlag>()
                   .Without<Ecs::Timers::Timer>()
                   .Without<Items::RestoreCarryItemRequest>()
                   .Without<IsCarryingItem>()
                   .Without<Stages::TeleportEnterFrame>()
                   .Without<Units::TeleportUnitRequest>()
                   .Without<Combat::ShouldDieFlag>()
                   .Without<Combat::IsDeadFlag>()
                   .Build();
    // The finished frame comes either from a clip timer that ran out or straight from
    // CarryItemRequestSystem for an immediate drop.
    finished = &world.Filter().With<ItemCarrier>().With<IsCarryingItem>().With<Ecs::Timers::TimerFinishedFrame>().Build();
    // Every carrier: a let-go earlier in this update starts the cooldown of a unit no filter has
    // seen without IsCarryingItem yet.
    cooling = &world.Filter().With<ItemCarrier>().Build();
    loading = &world.Filter().With<Stages::IsLoadingFlag>().Build();
}

void CarryItemSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    // Restore. The saved object may still be spawning while the stage loads: its request waits.
    if (!restores->IsEmpty()) {
        auto& requests = world.GetStash<Items::RestoreCarryItemRequest>();
        // The requests are removed after the loop, because removing one takes its unit out of the
        // filter being walked.
        std::vector<Entity> served;
        for (const Entity unit : *restores) {
            const std::string id = requests.Get(unit).itemUniqueId;
            Entity object;
            // An object that is registered but has no CarryItemComponent yet counts as unknown,
            // since StartCarrying reads that component without a check.
            const bool known = registry->TryGetByUniqueId(id, object) && world.IsAlive(object) &&
                               world.GetStash<CarryItemComponent>().Has(object);
            // The stash count also catches a loading flag that the filter has not taken in yet, so
            // a request is not given up too early.
            if (!known && (!loading->IsEmpty() || world.GetStash<Stages::IsLoadingFlag>().Count() > 0)) {
                continue;
            }
            if (known) {
                StartCarrying(unit, object, true);
            } else {
                // Once nothing is loading, an object that cannot be found is given up. The request
                // still counts as served, so the error is logged once and the unit can pick up
                // something else.
                Kestrel::Engine::Debug::LogError("Не найден " + id + " на локации. Невозможно восстановить из стейта.");
            }
            served.push_back(unit);
        }
        for (const Entity unit : served) {
            requests.Remove(unit);
        }
    }
    // Pick-up: the first lying object in contact, one per unit and frame.
    if (!pickers->IsEmpty()) {
        auto& collisions = world.GetStash<Units::CollisionUpdateFrame>();
        auto& components = world.GetStash<CarryItemComponent>();
        auto& animated = world.GetStash<Stages::IsAnimated>();
        // The pairs are collected first because StartCarrying adds IsCarryingItem, which removes
        // the unit from the filter being walked.
        std::vector<std::pair<Entity, Entity>> picks;
        for (const Entity unit : *pickers) {
            const auto& frame = collisions.Get(unit);
            if (!frame.activeCollision) {
                continue;
            }
            for (const Entity target : *frame.activeCollision) {
                // Objects that are still animated, such as loot in its drop, or already marked for
                // destruction are passed over, and the search goes on with the next contact.
                if (world.IsAlive(target) && components.Has(target) && !animated.Has(target) &&
                    !world.GetStash<Ecs::Common::OneFrame::DestroyEntityFlag>().Has(target)) {
                    picks.emplace_back(unit, target);
                    break;
                }
            }
        }
        for (const auto& [unit, object] : picks) {
            StartCarrying(unit, object, false);
        }
    }
    // Let-go when the drop or place clip ends.
    if (!finished->IsEmpty()) {
        // The units are copied because the steps below remove IsCarryingItem, on which this filter
        // depends.
        std::vector<Entity> units;
        for (const Entity unit : *finished) {
            units.push_back(unit);
        }
        for (const Entity unit : units) {
            // The flag has to be read before it is removed below: it decides whether the object
            // stays in the world or is destroyed.
            PutBack(unit, world.GetStash<IsDroppingCarryItem>().Has(unit));
            // The timer that ran the clip now runs the cooldown. While it is on the unit, neither
            // a pick-up nor a let-go request is served.
            world.GetAspectFactory<Ecs::Timers::TimerAspect>().Get(unit).StartTimer(
                world.GetStash<ItemCarrier>().Get(unit).cooldownDuration);
            world.GetStash<OnCarryStoppedFrame>().Set(unit, {});
            // IsCarryingItem goes in the same update, so the cooldown step below already meets
            // this unit as one that has let go.
            world.GetStash<IsCarryingItem>().Remove(unit);
            world.GetStash<IsDroppingCarryItem>().Remove(unit);
        }
    }
    // Cooldown. The let-go's own finished clip does not end the cooldown it has just started.
    if (!cooling->IsEmpty()) {
        std::vector<Entity> ended;
        auto& started = world.GetStash<Ecs::Timers::TimerStartedFrame>();
        auto& finishedFrames = world.GetStash<Ecs::Timers::TimerFinishedFrame>();
        auto& timers = world.GetStash<Ecs::Timers::Timer>();
        for (const Entity unit : *cooling) {
            // What a timer means depends on IsCarryingItem: on a carrying unit it is the clip, on
            // any other carrier it is the cooldown.
            if (world.GetStash<IsCarryingItem>().Has(unit) || !timers.Has(unit)) {
                continue;
            }
            // Takes back the sound override that StartCarrying added, in the update in which the
            // cooldown starts. PutBack sets lastDroppedItem for deliveries too, so both kinds of
            // let-go pass through here, provided the object is still alive.
            if (started.Has(unit)) {
                const ItemCarrier& carrier = world.GetStash<ItemCarrier>().Get(unit);
                const auto* dropped = world.IsAlive(carrier.lastDroppedItem)
                                          ? world.GetStash<CarryItemComponent>().TryGet(carrier.lastDroppedItem)
                                          : nullptr;
                auto* feedback = world.GetStash<Audio::UnitFeedback>().TryGet(unit);
                if (dropped != nullptr && feedback != nullptr) {
                    feedback->RemoveOverride(dropped->audioFeedback);
                }
            } else if (finishedFrames.Has(unit)) {
                ended.push_back(unit);
            }
        }
        // With the timer gone the unit can match the pick-up filter again.
        for (const Entity unit : ended) {
            world.GetAspectFactory<Ecs::Timers::TimerAspect>().Get(unit).Remove();
        }
    }
}

// Both callers make sure that the unit has an ItemCarrier and the object a CarryItemComponent; the
// two Get calls depend on it. Links the pair, moves the visual to the unit, updates the storage
// and raises the pick-up event that the other systems react to.
void CarryItemSystem::StartCarrying(Entity unit, Entity object, bool isRestore) {
    Kestrel::Ecs::World& world = *World();
    ItemCarrier& carrier = world.GetStash<ItemCarrier>().Get(unit);
    // The component is copied, so its values hold while other components are added and changed
    // below.
    const CarryItemComponent carried = world.GetStash<CarryItemComponent>().Get(object);
    const std::string uniqueId = UniqueIdOf(world, object);
    carrier.carriedItem = object;
    // The object's root is hidden while its visual is shown on the unit. That is why the visual
    // has to move to another parent: left under the root, it would disappear with it.
    const Entity hide = world.CreateEntity();
    world.GetStash<Ecs::Common::GameObjectActivationRequest>().Set(hide, {carried.gameObject, false});
    if (GameObject* visual = carried.visual.Get()) {
        Kestrel::Engine::Transform* holder = carried.isInHands ? carrier.hands.Get() : carrier.backpack.Get();
        visual->GetTransform().SetParent(holder, false);
        visual->GetTransform().SetLocalPosition(Vector3::Zero());
        visual->GetTransform().SetLocalRotation(Quaternion::Identity());
    }
    ItemStorageAspect storage = world.GetAspectFactory<ItemStorageAspect>().Get(unit);
    // A restore's item is in the saved inventory already; one the storage lacks is added.
    if (!isRestore || !storage.HasItem(carried.item.Id(), 1)) {
        storage.AddItem(carried.item, ItemSourceType::CarryItem, uniqueId);
        const Entity stored = Ecs::Extensions::CreateOneFrameEntity(world);
        world.GetStash<StoreItem>().Set(stored, StoreItem{carried.item, unit, ItemSourceType::CarryItem, uniqueId});
    }
    world.GetStash<IsCarryingItem>().TryAdd(unit);
    world.GetStash<OnCarryItemPickedUpFrame>().Set(unit, {object, isRestore});
    world.GetStash<Units::CloseWearableSlotRequest>().Set(unit, {Units::WearableSlot::Weapon});
    // The dirty flag has to accompany the pick-up event: PlayerCarryItemSerializationSystem saves
    // a carry only for a unit that has both.
    Ecs::Extensions::SetDirty(unit);
    if (auto* feedback = world.GetStash<Audio::UnitFeedback>().TryGet(unit)) {
        feedback->AddOverride(carried.audioFeedback);
    }
    Fire<Quest::CarryItemPickEvent>(questEvents, carried.id);
}

// Reverses what StartCarrying did to the object and its visual. A drop then leaves the object in
// front of the unit, while a delivery marks it for destruction.
void CarryItemSystem::PutBack(Entity unit, bool isDrop) {
    Kestrel::Ecs::World& world = *World();
    ItemCarrier& carrier = world.GetStash<ItemCarrier>().Get(unit);
    const Entity object = carrier.carriedItem;
    auto* carried = world.IsAlive(object) ? world.GetStash<CarryItemComponent>().TryGet(object) : nullptr;
    // With the object gone there is nothing to put down. The link is cleared, and the caller still
    // ends the carry and starts the cooldown.
    if (carried == nullptr) {
        carrier.carriedItem = {};
        return;
    }
    GameObject* objectRoot = carried->gameObject.Get();
    if (GameObject* visual = carried->visual.Get(); visual != nullptr && objectRoot != nullptr) {
        visual->GetTransform().SetParent(&objectRoot->GetTransform(), false);
        visual->GetTransform().SetLocalPosition(Vector3::Zero());
        visual->GetTransform().SetLocalRotation(Quaternion::Identity());
        // A CarryItemHideFrame may have switched the visual off during the carry, so it is
        // switched on again here.
        visual->SetActive(true);
    }
    const auto* unitTransform = world.GetStash<Ecs::Common::TransformComponent>().TryGet(unit);
    if (objectRoot != nullptr) {
        // The object joins the tile the unit stands on now, which may differ from the one it was
        // picked up on. The position is set after this, so the change of parent cannot shift the
        // object away from the chosen point.
        if (const auto* tile = world.GetStash<Units::CurrentTileComponent>().TryGet(unit)) {
            if (const Stages::TileView* view = tile->tile.Get(); view != nullptr && view->objectsRoot.Get() != nullptr) {
                objectRoot->GetTransform().SetParent(&view->objectsRoot.Get()->GetTransform(), false);
            }
        }
        if (isDrop && unitTransform != nullptr && unitTransform->Transform() != nullptr) {
            const Vector3 carrierPosition = unitTransform->Position();
            const Vector3 forward = unitTransform->Forward();
            // The point lies one forward vector ahead of the unit, is moved to the nearest
            // navigable spot and gets the unit's height back. A unit at (4, 1, 6) facing (0, 0, 1)
            // aims at (4, 1, 7); if navigation answers (4, 0.2, 6.8), the object lands at (4, 1,
            // 6.8). When navigation finds nothing, the first point stands.
            Vector3 point = carrierPosition + forward;
            if (navigation) {
                if (const auto nearest = navigation->GetNearest(point)) {
                    point = *nearest;
                }
            }
            point.y = carrierPosition.y;
            objectRoot->GetTransform().SetPosition(point);
            // The object is turned to face the unit. Leaving out the vertical part keeps it
            // upright even if the unit's forward vector is tilted.
            objectRoot->GetTransform().SetRotation(Quaternion::LookRotation(Vector3{-forward.x, 0, -forward.z}));
        }
        // Undoes the hiding requested by StartCarrying.
        objectRoot->SetActive(true);
    }
    // CarryItemSerializationSystem saves this destroy flag as isPlaced, and the spawn system
    // removes an object saved that way. It therefore has to see the entity before the removal
    // takes effect, or the delivered object would come back on the next load.
    if (!isDrop) {
        world.GetStash<Ecs::Common::GameObjectDestroyFlag>().Set(object, {carried->gameObject});
        Ecs::Extensions::MarkToRemove(object);
    }
    // Marks the object itself, not the unit, so that its new position or its delivery is written
    // to the stage state.
    Ecs::Extensions::SetDirty(object);
    carrier.lastDroppedItem = object;
    carrier.carriedItem = {};
}

// --- delivery

void CarryItemPlacementSystem::OnAwake() {
    carriers = &World()
                    ->Filter()
                    .With<IsCarryingItem>()
                    .With<ItemCarrier>()
                    .With<ItemStorageChangedFrame>()
                    .Without<Ecs::Timers::Timer>()
                    .Build();
}

// Recognises a delivery by its effect on the storage: the carried item was spent for a reason
// other than a drop. Whatever took the item does not need to know about carrying.
void CarryItemPlacementSystem::OnUpdate(float) {
    if (carriers->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& changes = world.GetStash<ItemStorageChangedFrame>();
    for (const Entity unit : *carriers) {
        const Entity object = world.GetStash<ItemCarrier>().Get(unit).carriedItem;
        const auto* carried = world.IsAlive(object) ? world.GetStash<CarryItemComponent>().TryGet(object) : nullptr;
        const ItemStorageChangedFrame& change = changes.Get(unit);
        // A released output list must not be read, so the unit is passed over.
        if (carried == nullptr || change.output.IsReleased()) {
            continue;
        }
        for (const OutputTransaction& output : *change.output) {
            // For a carried crate, an output of the crate's item with another spend type asks for
            // the placing clip, while the DropCarryItem output of CarryItemRequestSystem is
            // ignored. One match is enough, as the request is a mere mark.
            if (output.type != SpendResourceType::DropCarryItem && output.item.Id() == carried->item.Id()) {
                world.GetStash<PlaceCarryItemRequest>().TryAdd(unit);
                break;
            }
        }
    }
}

// --- marker queues

void CarryItemMarkerQueueSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    dropped = &world.Filter().With<OnCarryItemDroppedFrame>().Build();
    picked = &world.Filter().With<OnCarryItemPickedUpFrame>().Build();
    queues = &world.Filter().With<Ui::MarkerTargetQueue>().Build();
}

// Drops are added before pick-ups are removed, so an object with both events in one frame ends up
// outside the queues, as it is being carried.
void CarryItemMarkerQueueSystem::OnUpdate(float) {
    if (queues->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    for (const Entity unit : *dropped) {
        AddToQueues(world, *queues, world.GetStash<OnCarryItemDroppedFrame>().Get(unit).item);
    }
    auto& stash = world.GetStash<Ui::MarkerTargetQueue>();
    for (const Entity unit : *picked) {
        const Entity object = world.GetStash<OnCarryItemPickedUpFrame>().Get(unit).itemId;
        for (const Entity holder : *queues) {
            auto& queue = stash.Get(holder).queue;
            // Erasing one match is enough because AddToQueues does not let an entity into a queue
            // twice.
            if (const auto found = std::find(queue.begin(), queue.end(), object); found != queue.end()) {
                queue.erase(found);
            }
        }
    }
}

// --- view

void CarryItemViewSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    shows = &world.Filter().With<IsCarryingItem>().With<ItemCarrier>().With<CarryItemShowFrame>().Build();
    hides = &world.Filter().With<IsCarryingItem>().With<ItemCarrier>().With<CarryItemHideFrame>().Build();
    // A panel without a CarryItemView has not been set up yet. The setup adds the view, so it runs
    // once per panel.
    panels = &world.Filter().With<CarryItemPanel>().Without<CarryItemView>().Build();
    views = &world.Filter().With<CarryItemView>().Build();
    carrying = &world.Filter().With<IsCarryingItem>().Build();
    picked = &world.Filter().With<OnCarryItemPickedUpFrame>().Build();
    dropped = &world.Filter().With<OnCarryItemDroppedFrame>().Build();
    placed = &world.Filter().With<OnCarryItemPlacedFrame>().Build();
}

void CarryItemViewSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    // Switches the visual alone and leaves the carry untouched. An object that has died or has no
    // visual is passed over.
    auto showVisual = [&](Kestrel::Ecs::Filter& filter, bool on) {
        for (const Entity unit : filter) {
            const Entity object = world.GetStash<ItemCarrier>().Get(unit).carriedItem;
            const auto* carried = world.IsAlive(object) ? world.GetStash<CarryItemComponent>().TryGet(object) : nullptr;
            if (carried != nullptr && carried->visual.Get() != nullptr) {
                carried->visual.Get()->SetActive(on);
            }
        }
    };
    showVisual(*shows, true);
    showVisual(*hides, false);
    if (!panels->IsEmpty()) {
        // The panels are copied because adding CarryItemView takes them out of the filter being
        // walked.
        std::vector<Entity> fresh;
        for (const Entity entity : *panels) {
            fresh.push_back(entity);
        }
        // A panel may appear long after the pick-up event has gone, so its first state comes from
        // whether any unit is carrying at that moment.
        const bool anyCarrying = world.GetStash<IsCarryingItem>().Count() > 0;
        for (const Entity entity : fresh) {
            const CarryItemPanel& panel = world.GetStash<CarryItemPanel>().Get(entity);
            if (Kestrel::Engine::Button* button = panel.dropButton.Get()) {
                button->GetGameObject().SetActive(anyCarrying);
            }
            world.GetStash<CarryItemView>().Set(entity, {panel.dropButton});
        }
    }
    for (const Entity unit : *picked) {
        (void)unit;
        // The carry may have ended again before this system runs, in which case the pick-up event
        // alone must not bring the button up.
        if (world.GetStash<IsCarryingItem>().Count() > 0) {
            SwitchDropButton(true);
        }
    }
    // Drops and placements are handled after pick-ups, so the button ends up hidden when both fall
    // in one frame. It disappears as the clip starts, which keeps the player from asking for a
    // second drop during it.
    for (const Entity unit : *dropped) {
        (void)unit;
        SwitchDropButton(false);
    }
    for (const Entity unit : *placed) {
        (void)unit;
        SwitchDropButton(false);
    }
}

// Sets the button of each panel that has been set up. The state is shared by the panels and not
// tied to one unit.
void CarryItemViewSystem::SwitchDropButton(bool on) {
    Kestrel::Ecs::World* world = World();
    for (const Entity entity : *views) {
        Kestrel::Engine::Button* button = world->GetStash<CarryItemView>().Get(entity).dropButton.Get();
        if (button == nullptr) {
            continue;
        }
        button->GetGameObject().SetActive(on);
        // Clearing the listeners first leaves a single one, however often the button is switched
        // on; otherwise one click would run the handler several times. It also removes listeners
        // that other code put on this button.
        button->OnClick().RemoveAllListeners();
        if (on) {
            // The carriers are looked up at the time of the click, so the listener holds no entity
            // that could have died or stopped carrying since. They are copied before requests are
            // added to them.
            button->OnClick().AddListener([world] {
                std::vector<Entity> carriers;
                for (const Entity carrier : world->Filter().With<IsCarryingItem>().Build()) {
                    carriers.push_back(carrier);
                }
                for (const Entity carrier : carriers) {
                    // The request is not immediate, so the drop clip plays before the object is
                    // put down.
                    world->GetStash<DropCarryItemRequest>().Set(carrier, {false});
                }
            });
        }
    }
}

// --- animation

void CarryItemAnimationSystem::OnAwake() {
    carriers = &World()->Filter().With<ItemCarrier>().With<Units::UnitAnimator>().Build();
}

void CarryItemAnimationSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& pickedFrames = world.GetStash<OnCarryItemPickedUpFrame>();
    auto& droppedFrames = world.GetStash<OnCarryItemDroppedFrame>();
    auto& placedFrames = world.GetStash<OnCarryItemPlacedFrame>();
    auto& stoppedFrames = world.GetStash<OnCarryStoppedFrame>();
    // All the work below hangs on one of the four events, so frames without them skip the walk
    // over the carriers.
    if (pickedFrames.IsEmpty() && droppedFrames.IsEmpty() && placedFrames.IsEmpty() && stoppedFrames.IsEmpty()) {
        return;
    }
    for (const Entity unit : *carriers) {
        Units::UnitAnimator& animator = world.GetStash<Units::UnitAnimator>().Get(unit);
        if (const auto* picked = pickedFrames.TryGet(unit)) {
            animator.ToggleItemCarrying(true);
            // A restored carry takes on the carrying pose without the pick-up motion, since the
            // unit already held the object when the game was saved.
            if (!picked->isStateRestore) {
                animator.AnimateCarryItem();
            }
            const auto* carried = world.IsAlive(picked->itemId)
                                      ? world.GetStash<CarryItemComponent>().TryGet(picked->itemId)
                                      : nullptr;
            // Falls back to the hands when the object is gone, as CarryItemRequestSystem does when
            // it picks the clip.
            animator.SetCarryType(carried == nullptr || carried->isInHands);
        }
        if (droppedFrames.Has(unit)) {
            animator.DropItem();
        }
        if (placedFrames.Has(unit)) {
            animator.PlaceItem();
        }
        // The carrying state lasts through the drop or place clip and ends with the stop event. It
        // is checked last, so it wins over a pick-up in the same frame.
        if (stoppedFrames.Has(unit)) {
            animator.ToggleItemCarrying(false);
        }
    }
}

// --- feedback

void CarryItemFeedbackSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    picked = &world.Filter().With<OnCarryItemPickedUpFrame>().Build();
    dropped = &world.Filter().With<OnCarryItemDroppedFrame>().Build();
    placed = &world.Filter().With<OnCarryItemPlacedFrame>().Build();
}

// Plays one cue per event by creating a one-frame entity for each. The isStateRestore mark is not
// looked at, so a restored carry plays the pick-up cue too.
void CarryItemFeedbackSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto play = [&](Kestrel::Ecs::Filter& filter, Audio::FeedbackActionType type) {
        for (const Entity unit : filter) {
            (void)unit;
            const Entity feedback = Ecs::Extensions::CreateOneFrameEntity(world);
            world.GetStash<Audio::PlayFeedbackFrame>().Set(feedback, {type});
        }
    };
    play(*picked, Audio::FeedbackActionType::CarryItemPickup);
    play(*dropped, Audio::FeedbackActionType::CarryItemDrop);
    play(*placed, Audio::FeedbackActionType::CarryItemPlace);
}

// --- saving the player's carry

PlayerCarryItemSerializationSystem::PlayerCarryItemSerializationSystem(
    std::shared_ptr<Units::IPlayerStateRepository> players, std::shared_ptr<Stages::IStageStateRepository> stages,
    std::shared_ptr<Stages::CurrentStageProvider> currentStage, std::shared_ptr<Kestrel::IDataStorage> dataStorage)
    : players(std::move(players)),
      stages(std::move(stages)),
      currentStage(std::move(currentStage)),
      dataStorage(std::move(dataStorage)) {}

void PlayerCarryItemSerializationSystem::OnAwake() {
    // The dirty flag and the event must be on the unit in the same update. StartCarrying and
    // CarryItemRequestSystem set them together, so this system has to run after those and before
    // either is cleared.
    dirty = &World()->Filter().With<Units::PlayerUnitStateComponent>().With<Ecs::Database::IsDirtyFlag>().Build();
}

void PlayerCarryItemSerializationSystem::OnUpdate(float) {
    if (dirty->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    for (const Entity unit : *dirty) {
        const auto* picked = world.GetStash<OnCarryItemPickedUpFrame>().TryGet(unit);
        const auto* dropped = world.GetStash<OnCarryItemDroppedFrame>().TryGet(unit);
        const bool placed = world.GetStash<OnCarryItemPlacedFrame>().Has(unit);
        // The player may be dirty for reasons that have nothing to do with carrying. Those are
        // left alone, and the flag is not removed here.
        if (picked == nullptr && dropped == nullptr && !placed) {
            continue;
        }
        const auto state = CurrentState(*stages, *currentStage);
        // Without a stage state the player's carried id is not changed either, so the two records
        // do not drift apart.
        if (!state) {
            continue;
        }
        const std::shared_ptr<Units::PlayerUnitState> player = players->GetPlayerUnitState();
        auto& list = state->droppedCarryItems;
        if (picked != nullptr) {
            const std::string id = UniqueIdOf(world, picked->itemId);
            player->carryItemUniqueId = id;
            // An object picked up for the first time was never in the list, and nothing is erased
            // then.
            if (const auto found = std::find(list.begin(), list.end(), id); found != list.end()) {
                list.erase(found);
            }
        } else if (dropped != nullptr) {
            // New drops go to the end, which is the order in which markers are restored. With a in
            // the list, dropping b gives a, b; picking up a then leaves b in the list and a as the
            // carried id.
            list.push_back(UniqueIdOf(world, dropped->item));
            player->carryItemUniqueId.reset();
        } else {
            // A delivered object does not join the dropped list: it is about to be destroyed and
            // needs no marker.
            player->carryItemUniqueId.reset();
        }
        // The carried id, the item it stands for and the object's lists go to disk together.
        if (dataStorage && dataStorage->HasChunk(InventoryStateChunk::Key)) {
            dataStorage->SaveChunk(dataStorage->LoadChunk<InventoryStateChunk>(InventoryStateChunk::Key));
        }
        if (currentStage->Id()) {
            stages->Save(*currentStage->Id());
        }
        players->Save();
    }
}

// --- saving the objects

CarryItemSerializationSystem::CarryItemSerializationSystem(std::shared_ptr<Stages::IStageStateRepository> stages,
                                                           std::shared_ptr<Stages::CurrentStageProvider> currentStage)
    : stages(std::move(stages)), currentStage(std::move(currentStage)) {}

void CarryItemSerializationSystem::OnAwake() {
    dirty = &World()
                 ->Filter()
                 .With<CarryItemComponent>()
                 .With<Ecs::Common::TransformComponent>()
                 .With<Stages::WorldObjectComponent>()
                 .With<Ecs::Database::IsDirtyFlag>()
                 .Build();
}

// Writes the position, rotation and delivery of the changed objects into the stage state in
// memory. There is no save to disk in this method.
void CarryItemSerializationSystem::OnUpdate(float) {
    if (dirty->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    const auto state = CurrentState(*stages, *currentStage);
    std::vector<Entity> written;
    const Kestrel::DataFormatter formatter;
    for (const Entity entity : *dirty) {
        // The entity is noted before the state is checked, so its dirty flag is cleared even when
        // there is no state to write to.
        written.push_back(entity);
        const auto& object = world.GetStash<Stages::WorldObjectComponent>().Get(entity);
        const auto& transform = world.GetStash<Ecs::Common::TransformComponent>().Get(entity);
        if (!state) {
            continue;
        }
        std::shared_ptr<World::WorldObjectState> found;
        std::shared_ptr<CarryItemState> record;
        if (state->TryGetObjectState(object.uniqueId, found)) {
            // The cast gives null when the id belongs to a record of another type, and a new
            // CarryItemState is then added just as for an unknown id.
            record = std::dynamic_pointer_cast<CarryItemState>(found);
        }
        if (!record) {
            record = std::make_shared<CarryItemState>(object.modelId, object.uniqueId);
            state->AddObjectState(record);
        }
        // Without a transform the record keeps its former position and rotation, but the delivery
        // below is still written.
        if (transform.Transform() != nullptr) {
            record->position = formatter.Serialize(transform.Position());
            float angle = transform.Rotation().EulerAngles().y;
            // Brings a negative angle into the positive range before it is scaled: -90 becomes 270
            // and is stored as 270000, which the spawn system divides by 1000 again.
            while (angle < 0) {
                angle += 360.0f;
            }
            record->rotation = Kestrel::DataFormatter::Truncate(angle * 1000.0f);
        }
        // PutBack sets the destroy flag for a delivery and not for a drop, so a dropped object is
        // saved as not placed and returns at its new position.
        record->isPlaced = world.GetStash<Ecs::Common::GameObjectDestroyFlag>().Has(entity);
    }
    // The flags are removed in a loop of their own, because removing one takes the entity out of
    // the dirty filter.
    for (const Entity entity : written) {
        Ecs::Extensions::RemoveDirty(entity);
    }
}

}  // namespace Cobbleton::Items
