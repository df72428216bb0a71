/*
 * Loads warehouse templates, equips spawned warehouses and moves factory goods into the player's
 * storage. The loader puts per-level capacities on a template entity, the spawn system adds an
 * empty receiver with a one-frame mark, and the upgrade system answers that mark, or a finished
 * repair, by copying in the capacity of the current level. The receiver system then reads that
 * capacity for each store request and starts transfers, so a warehouse that is not built accepts
 * nothing.
 */
#include "home/warehouse/WarehouseSystems.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "buildings/repair/RepairCompleteFrame.h"
#include "home/factory/FactoryComponents.h"
#include "items/components/ItemStorage.h"
#include "items/storage/ItemStorageAspect.h"
#include "items/transactions/ItemTransactionComponents.h"
#include "platform/engine/Debug.h"
#include "quests/hints/IPopupMessage.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/spawn/CountedItemLoader.h"
#include "ui/home/HomeHudStorageRequest.h"
#include "units/components/PlayerComponents.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Home {

namespace {

using Kestrel::Ecs::Entity;
using Ecs::Common::OneFrame::CleanupOrder;
using Ecs::Extensions::RegisterOneFrameFilter;

// Turns an empty id into an absent origin, so a receiver without an id is registered with no
// origin instead of a blank one.
std::optional<std::string> OriginOf(const std::string& id) {
    return id.empty() ? std::nullopt : std::optional<std::string>(id);
}

}  // namespace

WarehouseLoaderDelegate::WarehouseLoaderDelegate(std::shared_ptr<Stages::CountedItemLoader> countedItemLoader)
    : countedItemLoader(std::move(countedItemLoader)) {}

// LoadTemplate casts the model statically, without a check of its own, so it may be called only
// for a model accepted here.
bool WarehouseLoaderDelegate::CanHandle(const Stages::CarriageDataModel& model) const {
    return dynamic_cast<const Stages::WarehouseDataModel*>(&model) != nullptr;
}

Kestrel::Task<> WarehouseLoaderDelegate::LoadTemplate(Entity entity, std::shared_ptr<Stages::CarriageDataModel> model,
                                                      Kestrel::CancellationToken token) {
    auto warehouse = std::static_pointer_cast<Stages::WarehouseDataModel>(model);
    WarehouseTemplate result;
    // Levels are awaited one by one and appended in model order, so a position in the result
    // equals the level index that SetCapacity later uses.
    for (const Stages::WarehouseDataModel::WarehouseLevel& level : warehouse->levels) {
        std::vector<Items::CountedItem> capacity;
        capacity.reserve(level.capacity.size());
        for (const Items::CountedItemData& item : level.capacity) {
            capacity.push_back(item.Get());
        }
        auto load = countedItemLoader->LoadAsync(std::move(capacity), token);
        std::vector<Items::CountedEntityItem> loaded = co_await load;
        result.levels.push_back(WarehouseTemplate::Level{std::move(loaded)});
    }
    // The entity can die while the loads are awaited. The template is attached only here, after
    // all levels are in, so a half-filled one is never visible on the entity.
    if (Kestrel::Ecs::World* world = entity.World(); world != nullptr && world->IsAlive(entity)) {
        world->GetStash<WarehouseTemplate>().Set(entity, std::move(result));
    }
}

void WarehouseSpawnSystem::OnAwake() {
    CarriageSpawnSystem::OnAwake();
    // Registers the spawn mark for removal at cleanup; if it stayed, the upgrade system would set
    // the capacity again on every update.
    RegisterOneFrameFilter<WarehouseSpawnFrame>(*World(), CleanupOrder::Cleanup);
}

void WarehouseSpawnSystem::CreateRuntimeComponent(Stages::WarehouseDataModel&, const WarehouseTemplate&, Entity entity) {
    Kestrel::Ecs::World& world = *World();
    world.GetStash<WarehouseComponent>().Set(entity, {});
    // The receiver starts without items. The real capacity follows from the spawn mark set below,
    // and only if the warehouse is already built.
    world.GetStash<Items::ItemReceiver>().Set(entity, Items::ItemReceiver{});
    world.GetStash<WarehouseSpawnFrame>().Set(entity, {});
}

// The saved state is not read here: a restored warehouse gets the same components as a new one,
// and its capacity is derived again from the template and the level.
void WarehouseSpawnSystem::CreateRuntimeComponent(Stages::WarehouseDataModel& data, const WarehouseTemplate& carriageTemplate,
                                                  const WarehouseState&, Entity entity) {
    CreateRuntimeComponent(data, carriageTemplate, entity);
}

void WarehouseUpgradeReceiverSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // Both filters demand IsBuilt. A warehouse that spawns while still under construction is
    // missed by this one and gets its capacity through the repair filter below.
    spawned = &world.Filter().With<WarehouseComponent>().With<IsBuilt>().With<WarehouseSpawnFrame>().Build();
    completed =
        &world.Filter().With<WarehouseComponent>().With<IsBuilt>().With<Buildings::RepairCompleteFrame>().Build();
}

void WarehouseUpgradeReceiverSystem::OnUpdate(float) {
    if (!spawned->IsEmpty()) {
        for (const Entity warehouse : *spawned) {
            SetCapacity(warehouse);
        }
    }
    if (!completed->IsEmpty()) {
        for (const Entity warehouse : *completed) {
            SetCapacity(warehouse);
        }
    }
}

// Replaces the whole item list, so nothing of the former level's capacity survives. A carriage or
// receiver that is missing leaves everything as it was, while a missing or empty template clears
// the list.
void WarehouseUpgradeReceiverSystem::SetCapacity(Entity warehouse) {
    Kestrel::Ecs::World& world = *World();
    const BaseCarriageComponent* carriage = world.GetStash<BaseCarriageComponent>().TryGet(warehouse);
    Items::ItemReceiver* receiver = world.GetStash<Items::ItemReceiver>().TryGet(warehouse);
    if (carriage == nullptr || receiver == nullptr) {
        return;
    }
    const WarehouseTemplate* data = world.GetStash<WarehouseTemplate>().TryGet(carriage->templateEntity);
    // The empty case has to leave before the index is computed, because size() - 1 on an empty
    // vector would wrap to a huge number.
    if (data == nullptr || data->levels.empty()) {
        receiver->items.clear();
        return;
    }
    // A level past the template's (a save from a larger model) keeps the largest capacity.
    const std::size_t index =
        std::min(static_cast<std::size_t>(std::max(carriage->currentLevelIndex, 0)), data->levels.size() - 1);
    // With three levels, a level index of -1 gives 0, 1 gives 1 and 5 gives 2. The negative value
    // is raised to 0 before the unsigned cast; otherwise it would turn into a huge number and
    // select the last level.
    receiver->items = data->levels[index].capacity;
}

WarehouseReceiverSystem::WarehouseReceiverSystem(std::shared_ptr<Quest::IPopupMessage> popupMessage)
    : popupMessage(std::move(popupMessage)) {}

void WarehouseReceiverSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // Only the mark on the sender needs registering, since the failure frame is put on an entity
    // created for one frame.
    RegisterOneFrameFilter<WarehouseStoreFrame>(world, CleanupOrder::Cleanup);
    requests = &world.Filter().With<WarehouseStoreRequest>().Build();
    players = &world.Filter().With<Units::PlayerUnitStateComponent>().With<Items::ItemStorage>().Build();
    warehouses = &world.Filter().With<WarehouseComponent>().With<IsBuilt>().With<Items::ItemReceiver>().Build();
}

void WarehouseReceiverSystem::OnUpdate(float) {
    if (requests->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& stash = world.GetStash<WarehouseStoreRequest>();
    for (const Entity entity : *requests) {
        // Taken by value because the component is removed on the next line, while the request is
        // still needed by TryAdd.
        const WarehouseStoreRequest request = stash.Get(entity);
        stash.Remove(entity);
        Ecs::Extensions::MarkToRemove(entity);
        const Entity sender = request.entity;
        // Liveness is tested first, so the stashes are asked only about a living entity. TryAdd
        // and PushTransaction rely on these checks and fetch the sender's components without
        // testing again.
        if (!world.IsAlive(sender) || !world.GetStash<FactoryComponent>().Has(sender) ||
            !world.GetStash<Items::ItemStorage>().Has(sender) ||
            !world.GetStash<Stages::WorldObjectComponent>().Has(sender)) {
            Kestrel::Engine::Debug::LogError("Склад: отправитель не производит, запрос отброшен");
            continue;
        }
        TryAdd(request);
    }
}

// Tries every capacity entry of every built warehouse and starts one transfer for each that has
// room and stock. If there is no player or no built warehouse, the loops do not run and the
// request ends in the failure branch.
void WarehouseReceiverSystem::TryAdd(const WarehouseStoreRequest& request) {
    Kestrel::Ecs::World& world = *World();
    const Entity sender = request.entity;
    auto& receivers = world.GetAspectFactory<Items::ItemReceiverAspect>();
    const Items::ItemStorage& senderStorage = world.GetStash<Items::ItemStorage>().Get(sender);
    bool stored = false;
    for (const Entity player : *players) {
        for (const Entity warehouse : *warehouses) {
            const Items::ItemReceiverAspect receiver = receivers.Get(warehouse);
            for (const Items::CountedEntityItem& entry : receiver.Items()) {
                Items::ReceivedItemData remain;
                if (!receiver.TryGetRemainItem(player, sender, entry.Id(), remain) || !remain.availableToReceive) {
                    continue;
                }
                // The smaller of free room and stock: room for 5 with 8 in stock moves 5, and 3 in
                // stock moves 3. The stock is asked anew for each entry, after earlier transfers
                // have taken their share.
                const int count = std::min(remain.item.count, senderStorage.GetItemCount(entry.Id()));
                // Nothing to move for this resource; skipping it avoids an empty transaction and
                // leaves the request able to count as failed.
                if (count < 1) {
                    continue;
                }
                const Items::CountedEntityItem item(entry.item, count);
                world.GetStash<Ui::HomeHudStorageRequest>().Set(Ecs::Extensions::CreateOneFrameEntity(world),
                                                                Ui::HomeHudStorageRequest{sender, {item}});
                PushTransaction(player, {warehouse, sender, item, request.type});
                // One request can start several transfers from the same sender, so the mark is
                // added only if it is not there yet.
                world.GetStash<WarehouseStoreFrame>().TryAdd(sender);
                stored = true;
                Kestrel::Engine::Debug::Log(fmt::format("Склад: {} {} от {}", count, entry.Id(),
                    world.GetStash<Stages::WorldObjectComponent>().Get(sender).uniqueId));
            }
        }
    }
    // A partial transfer counts as success: a single stored resource is enough to suppress both
    // the failure frame and the message.
    if (!stored) {
        const Entity failure = Ecs::Extensions::CreateOneFrameEntity(world);
        world.GetStash<WarehouseStoreFailureFrame>().Set(failure, WarehouseStoreFailureFrame{sender});
        // The popup is an optional dependency; without it the failure is still reported through
        // the frame and the log.
        if (popupMessage) {
            popupMessage->ShowText(request.filledMessage);
        }
        Kestrel::Engine::Debug::Log(fmt::format("Склад: нет места для {}",
            world.GetStash<Stages::WorldObjectComponent>().Get(sender).uniqueId));
    }
}

// Registers the incoming item with the player first, because the returned id must go into the
// transaction entity that ties sender and player together. The sender's stock is reduced at once
// in the same call, so the next entry or request cannot offer the same items again.
void WarehouseReceiverSystem::PushTransaction(Entity player, const WarehouseTransactionData& data) {
    Kestrel::Ecs::World& world = *World();
    auto& storages = world.GetAspectFactory<Items::ItemStorageAspect>();
    const std::string& receiverId = world.GetStash<Items::ItemReceiver>().Get(data.receiver).id;
    const Items::TransactionId transactionId =
        storages.Get(player).RegisterIncomingTransaction(data.item, data.type, OriginOf(receiverId));
    world.GetStash<Items::ItemTransaction>().Set(world.CreateEntity(),
                                                 Items::ItemTransaction{transactionId, data.sender, player, data.item});
    storages.Get(data.sender).RemoveItem(data.item, Items::SpendResourceType::Warehouse,
                                         world.GetStash<Stages::WorldObjectComponent>().Get(data.sender).uniqueId);
}

bool WarehouseSerializationSystem::HasTemplate(Entity templateEntity) {
    return World()->GetStash<WarehouseTemplate>().Has(templateEntity);
}

}  // namespace Cobbleton::Home
