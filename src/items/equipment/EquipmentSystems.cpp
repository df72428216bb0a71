/*
 * Runs equipment through its life by way of components. A StoreItem whose item has an
 * EquipmentTemplate becomes an equipment entity, an upgrade frame moves such an entity one level
 * up, and removal requests clear its new-marks. AddEquipSystem starts one step earlier: it loads a
 * template for a model and ends by creating a StoreItem, the component EquipmentPickupSystem works
 * on.
 */
#include "items/equipment/EquipmentSystems.h"

#include "items/components/EquipmentComponents.h"
#include "items/equipment/EquipmentAspect.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "units/components/PlayerComponents.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Items {

using Kestrel::Ecs::Entity;

EquipmentPickupSystem::EquipmentPickupSystem(std::shared_ptr<EquipmentFactory> factory) : factory(std::move(factory)) {}

void EquipmentPickupSystem::Process(Entity entity, StoreItem& store, float) {
    Kestrel::Ecs::World& world = *World();
    const Entity item = store.item.item;
    // StoreItem also carries items of other kinds; without an EquipmentTemplate they are passed
    // over here.
    if (!world.IsAlive(item) || !world.GetStash<EquipmentTemplate>().Has(item)) {
        return;
    }
    // The level is the index 0, worn is false and both new-marks are true. The item entity itself
    // serves as the template.
    const Entity equipment = factory->Create(world, EquipmentCreationData{item, store.item.Id(), 0, false, true, true});
    world.GetStash<StoreEquipmentItem>().Set(entity, StoreEquipmentItem{equipment});
}

EquipmentUpgradeSystem::EquipmentUpgradeSystem(std::shared_ptr<Quest::QuestEventHandler> questEvents)
    : questEvents(std::move(questEvents)) {}

void EquipmentUpgradeSystem::OnAwake() {
    SimpleUpdateSystem::OnAwake();
    // Process does not remove the frame, so its clean-up rests on this registration.
    Ecs::Extensions::RegisterOneFrameFilter<EquipmentUpgradeFrame>(*World(),
                                                                   Ecs::Common::OneFrame::CleanupOrder::Cleanup);
}

void EquipmentUpgradeSystem::Process(Entity player, EquipmentUpgradeFrame& frame, float) {
    Kestrel::Ecs::World& world = *World();
    const EquipmentAspect aspect(world, frame.equipmentEntity);
    // An entity that is no valid equipment, or one at its last level, changes nothing and fires no
    // quest event.
    if (!aspect.IsValid() || aspect.IsMaxLevel()) {
        return;
    }
    // Levels are indexed from 0, quests count from 1: going from index 0, next is 1 and the event
    // below reports 2.
    const int next = aspect.LevelIndex() + 1;
    const EquipmentTemplate::Level& current = aspect.GetLevel(aspect.LevelIndex());
    const EquipmentTemplate::Level& upgraded = aspect.GetLevel(next);
    const auto* unitEquipment = world.GetStash<Units::UnitEquipmentComponent>().TryGet(player);
    if (unitEquipment != nullptr && unitEquipment->IsEquipped(frame.equipmentEntity)) {
        // The old bonus has to travel in the request, since the item's own bonus is overwritten
        // just below.
        world.GetStash<Units::UpgradeEquipRequest>().Set(
            player, Units::UpgradeEquipRequest{frame.equipmentEntity, current.bonus, upgraded.bonus,
                                               upgraded.modifications});
    }
    aspect.State().level = next;
    aspect.Equipment().bonus = upgraded.bonus;
    aspect.Equipment().modifications = upgraded.modifications;
    Ecs::Extensions::SetDirty(player);
    // The quest handler is an optional dependency; without it the upgrade still takes full effect.
    if (questEvents) {
        questEvents->FireEvent(Quest::UpgradeItemEvent(aspect.Id(), next + 1));
    }
}

template <class TRequest, class TFlag>
void RemoveNewMarkSystem<TRequest, TFlag>::OnAwake() {
    Ecs::Systems::SimpleUpdateSystem<TRequest>::OnAwake();
    players = &this->World()->Filter().template With<Units::PlayerUnitStateComponent>().Build();
}

template <class TRequest, class TFlag>
void RemoveNewMarkSystem<TRequest, TFlag>::Process(Entity entity, TRequest&, float) {
    Kestrel::Ecs::World& world = *this->World();
    auto& flags = world.GetStash<TFlag>();
    if (flags.Has(entity)) {
        flags.Remove(entity);
        // Nothing here ties the item to one player, so every player entity is marked.
        for (const Entity player : *players) {
            Ecs::Extensions::SetDirty(player);
        }
    }
    // The request sits on the equipment entity itself, so only the component is removed and the
    // item lives on.
    world.GetStash<TRequest>().Remove(entity);
}

// The member templates are defined in this source file, so other files can link only the pairs
// instantiated here. A new request and flag pair needs its own line.
template class RemoveNewMarkSystem<RemoveIsNewEquipmentRequest, IsNewEquipmentFlag>;
template class RemoveNewMarkSystem<RemoveIsNewEquipmentInWorkshopRequest, IsNewEquipmentInWorkshopFlag>;

AddEquipSystem::AddEquipSystem(std::shared_ptr<ItemTemplateLoader> itemTemplateLoader,
                               Kestrel::CancellationToken sessionToken)
    : itemTemplateLoader(std::move(itemTemplateLoader)), sessionToken(std::move(sessionToken)) {}

void AddEquipSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    added = &world.Filter().With<AddEquipRequest>().Build();
    stored = &world.Filter().With<StoreEquipRequest>().Build();
    players = &world.Filter().With<Units::PlayerUnitStateComponent>().Build();
    // Cancelled by the session's token or by Dispose, whichever comes first. It must exist before
    // OnUpdate starts a load, because LoadAsync takes its token from here.
    loads = Kestrel::CancellationTokenSource::CreateLinkedTokenSource(sessionToken);
}

void AddEquipSystem::Dispose() { loads.Cancel(); }

Kestrel::Task<> AddEquipSystem::LoadAsync(std::shared_ptr<const WearableDataModel> model) {
    std::shared_ptr<const ItemDataModel> item = std::move(model);
    const Kestrel::CancellationToken token = loads.Token();
    auto load = itemTemplateLoader->LoadAsync(std::move(item), token);
    const Entity templateEntity = co_await load;
    // The session may have ended during the wait. The local token is tested first, so the world is
    // not asked for after a cancellation.
    if (token.IsCancellationRequested() || World() == nullptr) {
        co_return;
    }
    // The result goes on a new entity, which the second loop of OnUpdate picks up through its
    // filter.
    World()->GetStash<StoreEquipRequest>().Set(World()->CreateEntity(),
                                               StoreEquipRequest{CountedEntityItem(templateEntity, 1)});
}

void AddEquipSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    for (const Entity entity : *added) {
        // The update does not wait for the load. The request is marked for removal right away, or
        // a later update would load the same model again.
        LoadAsync(world.GetStash<AddEquipRequest>().Get(entity).model).Forget();
        Ecs::Extensions::MarkToRemove(entity);
    }
    for (const Entity entity : *stored) {
        // The first player found becomes the collector; with no player it stays a default entity.
        Entity collector;
        for (const Entity player : *players) {
            collector = player;
            break;
        }
        const Entity store = Ecs::Extensions::CreateOneFrameEntity(world);
        world.GetStash<StoreItem>().Set(
            store, StoreItem{world.GetStash<StoreEquipRequest>().Get(entity).item, collector, ItemSourceType::Command, {}});
        Ecs::Extensions::MarkToRemove(entity);
    }
}

}  // namespace Cobbleton::Items
