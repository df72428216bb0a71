/*
 * Carries an item transfer from its start to its landing, and across a save. A new ItemTransaction
 * gets a timer and a start flag; when the timer ends, the receiver's storage closes the
 * transaction and the entity gets a complete flag. The late update systems react to these two
 * one-frame flags: one takes and returns the flying model, the other adds and removes the saved
 * record. After a load the path is different: saved records become restore requests once their
 * templates are loaded, and each request puts its item straight into the storage, with no timer
 * and no flight.
 */
#include "items/transactions/ItemTransactionSystems.h"

#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "app/models/IModelsRepository.h"
#include "items/components/ItemTemplate.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "items/records/ItemTransactionState.h"
#include "items/storage/ItemStorageAspect.h"
#include "items/transactions/ItemTransactionSettings.h"
#include "items/transactions/ResourceSkinPoolManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/GameObject.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/StageTokenSource.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/records/StageState.h"
#include "units/components/PlayerComponents.h"
#include "world/WorldReadyFlag.h"
#include "world/common/NavigationScanInProgress.h"
#include "world/common/oneframe/DestroyEntityFlag.h"
#include "world/extensions/WorldExtensions.h"
#include "world/timers/TimerAspect.h"
#include "world/transition/TransitionAnimation.h"

namespace Cobbleton::Items {

using Kestrel::Ecs::Entity;
using EcsWorld = Kestrel::Ecs::World;
using Ecs::Common::OneFrame::CleanupOrder;

namespace {

// Null stands both for a dead entity and for a live one without the component. Transfers hold
// plain entity handles, and a receiver can be gone by the time it is looked up, so lookups of
// givers and receivers go through here.
template <class T>
T* Find(EcsWorld& world, const Entity& entity) {
    return world.IsAlive(entity) ? world.GetStash<T>().TryGet(entity) : nullptr;
}

// Returns null when no stage is current, silently, and when the repository throws, with a log. The
// callers treat both alike and do nothing with the saved state in that update.
std::shared_ptr<Stages::StageState> CurrentState(Stages::IStageStateRepository& stages,
                                                 const Stages::CurrentStageProvider& currentStage) {
    if (!currentStage.Id()) {
        return nullptr;
    }
    try {
        return stages.GetStageState(*currentStage.Id());
    } catch (const std::exception& error) {
        Kestrel::Engine::Debug::LogError(std::string("ItemTransaction: no state of the current stage: ") + error.what());
        return nullptr;
    }
}

// The saved name of a receiver: its world object, the player, or a storage zone's owner.
std::optional<std::string> ReceiverId(EcsWorld& world, const Entity& receiver) {
    if (const auto* object = Find<Stages::WorldObjectComponent>(world, receiver)) {
        return object->uniqueId;
    }
    // The order of the checks matters for an entity that matches several: a world object's own id
    // wins over a player id, and the zone is tried last.
    if (const auto* player = Find<Units::PlayerUnitStateComponent>(world, receiver)) {
        return player->id;
    }
    // A storage zone is saved under its owner's id. ItemTransactionRestoreSystem makes the
    // opposite step, from the owner found by id back to its storageZone, so the two must change
    // together.
    if (const auto* zone = Find<ItemStorageZone>(world, receiver)) {
        if (const auto* owner = Find<Stages::WorldObjectComponent>(world, zone->owner)) {
            return owner->uniqueId;
        }
    }
    return std::nullopt;
}

// Null covers a dead entity, one without storage and a storage whose anchor is not set; the view
// then shows no flight for the transfer.
Kestrel::Engine::Transform* AnchorOf(EcsWorld& world, const Entity& entity) {
    const auto* storage = Find<ItemStorage>(world, entity);
    return storage != nullptr ? storage->anchor.Get() : nullptr;
}

// The strings and shared pointers are taken by value because the coroutine goes on after its
// caller has returned, when the saved record they came from may already be gone.
Kestrel::Task<> RequestRestore(EcsWorld* world, std::shared_ptr<App::IModelsRepository> models,
                               std::shared_ptr<ItemTemplateLoader> loader, std::string transactionId,
                               std::string itemId, int count, Kestrel::CancellationToken token) {
    std::shared_ptr<ResourceDataModel> model;
    try {
        // A failed lookup ends only this restore. Nothing touches the saved record here, so it
        // remains in the stage state.
        model = models->GetModel<ResourceDataModel>(itemId);
    } catch (const std::exception& error) {
        Kestrel::Engine::Debug::LogError("ItemTransaction: the saved transfer " + transactionId + " of " + itemId +
                                         " cannot be restored: " + error.what());
        co_return;
    }
    auto load = loader->LoadAsync(model, token);
    const Entity itemTemplate = co_await load;
    // The world may be disposed while the template loads, so this check has to stay between the
    // wait and the first change to the world.
    if (world->IsDisposed()) {
        co_return;
    }
    // The request carries the transaction id and not the record itself. The restore system looks
    // the record up again by this id when it is ready to deliver.
    const Entity request = world->CreateEntity();
    world->GetStash<ItemTransactionRestoreRequest>().Set(
        request, ItemTransactionRestoreRequest{std::move(transactionId), CountedEntityItem(itemTemplate, count)});
}

}  // namespace

// --- register

ItemTransactionRegisterSystem::ItemTransactionRegisterSystem(std::shared_ptr<ItemTransactionSettings> settings)
    : settings(std::move(settings)) {}

// The start flag is registered as one-frame, so it is cleaned up by itself and each start is
// handled by the view and the saving once.
void ItemTransactionRegisterSystem::OnAwake() {
    SimpleUpdateSystem::OnAwake();
    Ecs::Extensions::RegisterOneFrameFilter<ItemTransactionStartFrame>(*World(), CleanupOrder::Cleanup);
}

// Transfers that already have a Timer are left out; without this a flight would be started again
// on every update and would not land.
Kestrel::Ecs::FilterBuilder& ItemTransactionRegisterSystem::OnPrepareMainFilter(Kestrel::Ecs::FilterBuilder& builder) {
    return builder.Without<Ecs::Timers::Timer>();
}

// The timer decides when the item lands; the model's flight has no say in it. With the default
// flyTime of 0.5 the transfer lands after 0.5 even if no model could be shown.
void ItemTransactionRegisterSystem::Process(Entity entity, ItemTransaction&, float) {
    World()->GetAspectFactory<Ecs::Timers::TimerAspect>().Get(entity).StartTimer(settings->flyTime);
    World()->GetStash<ItemTransactionStartFrame>().Set(entity, {});
}

// --- landing

void ItemTransactionSystem::OnAwake() {
    SimpleUpdateSystem::OnAwake();
    Ecs::Extensions::RegisterOneFrameFilter<ItemTransactionCompleteFrame>(*World(), CleanupOrder::Cleanup);
}

// Ends the transfer whether or not the receiver still has a storage; a receiver that lost it is
// skipped and the flags are set all the same.
void ItemTransactionSystem::Process(Entity entity, ItemTransaction& transaction, Ecs::Timers::TimerFinishedFlag&,
                                    float) {
    EcsWorld& world = *World();
    if (Find<ItemStorage>(world, transaction.receiver) != nullptr) {
        // The storage finds its pending input by the item id and transaction id together, the same
        // pair that the saving system uses to read that input.
        world.GetAspectFactory<ItemStorageAspect>()
            .Get(transaction.receiver)
            .CloseTransaction(transaction.item.Id(), transaction.transactionId);
    }
    world.GetStash<ItemTransactionCompleteFrame>().Set(entity, {});
    // The entity is flagged and not destroyed on the spot, because the view and the saving still
    // have to read its ItemTransaction under the complete flag.
    world.GetStash<Ecs::Common::OneFrame::DestroyEntityFlag>().Set(entity, {});
}

// --- view

ItemTransactionViewSystem::ItemTransactionViewSystem(std::shared_ptr<ResourceSkinPoolManager> pool,
                                                     std::shared_ptr<ItemTransactionSettings> settings)
    : pool(std::move(pool)), settings(std::move(settings)) {}

void ItemTransactionViewSystem::OnAwake() {
    started = &World()->Filter().With<ItemTransaction>().With<ItemTransactionStartFrame>().Build();
    completed = &World()->Filter().With<ItemTransaction>().With<ItemTransactionCompleteFrame>().Build();
}

// Starts are handled before completions. A transfer that has both flags in one frame gets its skin
// in the first loop and gives it back in the second, so the skin is not left outside the pool.
void ItemTransactionViewSystem::OnUpdate(float) {
    EcsWorld& world = *World();
    auto& transactions = world.GetStash<ItemTransaction>();
    auto& skins = world.GetStash<ItemTransactionSkin>();
    using Ecs::Transition::AnchorFollowTransition;
    using Ecs::Transition::TransitionAnimation;
    for (const Entity entity : *started) {
        const ItemTransaction& transaction = transactions.Get(entity);
        const ItemTemplate* itemTemplate = transaction.item.Template();
        Kestrel::Engine::Transform* from = AnchorOf(world, transaction.sender);
        Kestrel::Engine::Transform* to = AnchorOf(world, transaction.receiver);
        // A transfer that lacks a template, a prefab or either anchor simply gets no model. Its
        // timer runs on and the item is still delivered.
        if (itemTemplate == nullptr || !itemTemplate->prefab || from == nullptr || to == nullptr) {
            continue;
        }
        // The prefab's transform is the pool key. It is kept in ItemTransactionSkin so that the
        // skin returns to the pool it came from, without asking the template again at landing.
        Kestrel::Engine::Transform* key = &itemTemplate->prefab->GetTransform();
        std::shared_ptr<Kestrel::Engine::Transform> skin = pool->GetElement(key);
        if (!skin) {
            continue;
        }
        world.GetStash<TransitionAnimation>().Set(
            entity, TransitionAnimation::CreateWithRandomRotation(settings->transactionSettings, *skin,
                                                                  from->Position(), to->Position()));
        // The end position given to the transition is only where the receiver's anchor is now;
        // this component ties the flight to the anchor itself, for receivers that move.
        world.GetStash<AnchorFollowTransition>().Set(entity, AnchorFollowTransition{Kestrel::Engine::Ref<Kestrel::Engine::Transform>(to)});
        // The skin is moved into the component last, since the transition above still needs the
        // pointer.
        skins.Set(entity, ItemTransactionSkin{std::move(skin), key});
    }
    for (const Entity entity : *completed) {
        // No skin here means that the start was skipped, so there is nothing to return.
        if (ItemTransactionSkin* skin = skins.TryGet(entity)) {
            // The next user of the pooled skin would otherwise begin with the place and scale that
            // this flight left on it.
            skin->skin->SetLocalPosition(Kestrel::Engine::Vector3::Zero());
            skin->skin->SetLocalRotation(Kestrel::Engine::Quaternion{0, 0, 0, 0});
            skin->skin->SetLocalScale(Kestrel::Engine::Vector3::One());
            pool->ReturnElement(skin->skin, skin->key);
            skins.Remove(entity);
        }
        world.GetStash<TransitionAnimation>().Remove(entity);
        world.GetStash<AnchorFollowTransition>().Remove(entity);
    }
}

// --- saving

ItemTransactionSerializationSystem::ItemTransactionSerializationSystem(
    std::shared_ptr<Stages::IStageStateRepository> stages, std::shared_ptr<Stages::CurrentStageProvider> currentStage)
    : stages(std::move(stages)), currentStage(std::move(currentStage)) {}

void ItemTransactionSerializationSystem::OnAwake() {
    started = &World()->Filter().With<ItemTransaction>().With<ItemTransactionStartFrame>().Build();
    completed = &World()->Filter().With<ItemTransaction>().With<ItemTransactionCompleteFrame>().Build();
}

// Adds a record when a transfer starts and removes it when the transfer lands, so the saved list
// follows what is in the air. Frames with neither event return before the state is looked up.
void ItemTransactionSerializationSystem::OnUpdate(float) {
    if (started->IsEmpty() && completed->IsEmpty()) {
        return;
    }
    std::shared_ptr<Stages::StageState> state = CurrentState(*stages, *currentStage);
    if (!state) {
        return;
    }
    EcsWorld& world = *World();
    auto& transactions = world.GetStash<ItemTransaction>();
    auto& completes = world.GetStash<ItemTransactionCompleteFrame>();
    for (const Entity entity : *started) {
        // Landed in the frame it started: nothing is in the air to keep.
        if (completes.Has(entity)) {
            continue;
        }
        const ItemTransaction& transaction = transactions.Get(entity);
        const std::optional<std::string> receiverId = ReceiverId(world, transaction.receiver);
        if (!receiverId) {
            Kestrel::Engine::Debug::LogError(fmt::format("Невозможно определить id для {}:{}",
                                                         transaction.receiver.index, transaction.receiver.generation));
            continue;
        }
        // A receiver without storage has no pending input to read the origin and type from, so the
        // transfer is passed over without a log.
        if (Find<ItemStorage>(world, transaction.receiver) == nullptr) {
            continue;
        }
        const std::string& itemId = transaction.item.Id();
        try {
            // The pending input in the receiver's storage supplies originId and type, which
            // ItemTransaction is not asked for. Restoring needs both to add the item as the same
            // kind of input.
            const InputTransaction& pending = world.GetAspectFactory<ItemStorageAspect>()
                                                  .Get(transaction.receiver)
                                                  .GetTransaction(transaction.transactionId, itemId);
            auto record = std::make_shared<ItemTransactionState>();
            record->transactionId = transaction.transactionId.ToString();
            record->receiverId = *receiverId;
            record->itemId = itemId;
            record->count = transaction.item.count;
            record->originId = pending.originId;
            record->type = pending.type;
            state->AddTransaction(std::move(record));
        } catch (const std::exception& error) {
            Kestrel::Engine::Debug::LogError(error.what());
        }
    }
    for (const Entity entity : *completed) {
        // This also runs for transfers that were never recorded, such as one that started and
        // landed in the same frame, so an id without a record has to be acceptable here.
        state->RemoveTransaction(transactions.Get(entity).transactionId.ToText().View());
    }
}

// --- loading

ItemTransactionLoadingSystem::ItemTransactionLoadingSystem(std::shared_ptr<Stages::IStageStateRepository> stages,
                                                           std::shared_ptr<Stages::CurrentStageProvider> currentStage,
                                                           std::shared_ptr<App::IModelsRepository> models,
                                                           std::shared_ptr<ItemTemplateLoader> loader,
                                                           std::shared_ptr<Stages::IStageTokenProvider> stageToken)
    : stages(std::move(stages)),
      currentStage(std::move(currentStage)),
      models(std::move(models)),
      loader(std::move(loader)),
      stageToken(std::move(stageToken)) {}

void ItemTransactionLoadingSystem::OnAwake() { loaded = &World()->Filter().With<ItemTransactionLoadedFlag>().Build(); }

// Runs its body once per world. A flag on an entity marks the work as done, and the filter and the
// stash are both asked for it.
void ItemTransactionLoadingSystem::OnUpdate(float) {
    EcsWorld& world = *World();
    if (!loaded->IsEmpty() || world.GetStash<ItemTransactionLoadedFlag>().Count() > 0) {
        return;
    }
    flagEntity = world.CreateEntity();
    // The flag is set before the state is looked up, so this pass is the only one, even when there
    // is no current stage or its state cannot be read.
    world.GetStash<ItemTransactionLoadedFlag>().Set(flagEntity, {});
    std::shared_ptr<Stages::StageState> state = CurrentState(*stages, *currentStage);
    if (!state) {
        return;
    }
    // One stage token is shared by all the loads, which ties them to the stage and not to this
    // system.
    const Kestrel::CancellationToken token = stageToken->Token();
    for (const auto& record : state->transactions) {
        if (record) {
            // The loads are not awaited, so their requests can appear in different frames and in
            // another order than the records. The restore system copes with that by handling
            // whatever requests exist.
            RequestRestore(&world, models, loader, record->transactionId, record->itemId, record->count, token).Forget();
        }
    }
}

// A world that is missing or already disposed is left alone, since the flag's entity has gone with
// it.
void ItemTransactionLoadingSystem::Dispose() {
    if (EcsWorld* world = World(); world != nullptr && !world->IsDisposed()) {
        world->DisposeEntity(flagEntity);
    }
}

// --- restoring

ItemTransactionRestoreSystem::ItemTransactionRestoreSystem(std::shared_ptr<Stages::IStageStateRepository> stages,
                                                           std::shared_ptr<Stages::CurrentStageProvider> currentStage)
    : stages(std::move(stages)), currentStage(std::move(currentStage)) {}

void ItemTransactionRestoreSystem::OnAwake() {
    EcsWorld& world = *World();
    requests = &world.Filter().With<ItemTransactionRestoreRequest>().Build();
    ready = &world.Filter().With<Ecs::WorldReadyFlag>().Build();
    scanning = &world.Filter().With<Ecs::Common::NavigationScanInProgress>().Build();
    worldObjects = &world.Filter().With<Stages::WorldObjectComponent>().Build();
    players = &world.Filter().With<Units::PlayerUnitStateComponent>().Build();
}

// Requests are not lost while the world is unready or a navigation scan runs: they stay in the
// world and are taken in the first update that passes these checks.
void ItemTransactionRestoreSystem::OnUpdate(float) {
    if (requests->IsEmpty() || ready->IsEmpty() || !scanning->IsEmpty()) {
        return;
    }
    std::shared_ptr<Stages::StageState> state = CurrentState(*stages, *currentStage);
    if (!state) {
        return;
    }
    EcsWorld& world = *World();
    auto& requestStash = world.GetStash<ItemTransactionRestoreRequest>();
    auto& objects = world.GetStash<Stages::WorldObjectComponent>();
    auto& playerStates = world.GetStash<Units::PlayerUnitStateComponent>();
    auto& destroy = world.GetStash<Ecs::Common::OneFrame::DestroyEntityFlag>();
    for (const Entity requestEntity : *requests) {
        // A copy, not a reference: the code below changes components and storages while it still
        // needs the id and the item.
        const ItemTransactionRestoreRequest request = requestStash.Get(requestEntity);
        // Flagged before any of the checks, so that every way out of the loop body drops the
        // request and none is tried twice.
        destroy.Set(requestEntity, {});
        // The shared pointer keeps the record alive to the end of the loop body, even after the
        // state has let go of it.
        std::shared_ptr<ItemTransactionState> record;
        for (const auto& saved : state->transactions) {
            if (saved && saved->transactionId == request.transactionId) {
                record = saved;
                break;
            }
        }
        // No record means that the transfer was removed from the state after its load began;
        // adding the item now would not be backed by a saved transfer.
        if (!record) {
            continue;
        }
        Entity receiver;
        for (const Entity object : *worldObjects) {
            if (objects.Get(object).uniqueId == record->receiverId) {
                receiver = object;
                break;
            }
        }
        // Players are searched only when no world object has the id, the same precedence as in
        // ReceiverId.
        if (!world.IsAlive(receiver)) {
            for (const Entity player : *players) {
                if (playerStates.Get(player).id == record->receiverId) {
                    receiver = player;
                    break;
                }
            }
        }
        if (!world.IsAlive(receiver)) {
            Kestrel::Engine::Debug::LogError("Объект с id " + record->receiverId + " не найден");
            continue;
        }
        // For an owner of a storage zone the item belongs in the zone, so the receiver is replaced
        // before the storage check.
        if (const auto* owner = Find<ItemStorageZoneOwner>(world, receiver)) {
            receiver = owner->storageZone;
        }
        if (Find<ItemStorage>(world, receiver) == nullptr) {
            Kestrel::Engine::Debug::LogError("Объект с id " + record->receiverId + " не найден");
            continue;
        }
        world.GetAspectFactory<ItemStorageAspect>().Get(receiver).AddItem(request.item, record->type, record->originId);
        // The record goes only after AddItem has returned; if that throws, the transfer remains
        // saved. The id is passed out of the record that is being removed, which works because the
        // local pointer still holds it.
        state->RemoveTransaction(record->transactionId);
    }
}

}  // namespace Cobbleton::Items
