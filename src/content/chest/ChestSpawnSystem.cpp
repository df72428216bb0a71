/*
 * Turns placed chests into entities. CreateTemplate loads what the chests of a model share, then a
 * CreateRuntimeComponent overload calls ChestFactory::Create, with the saved record if there is
 * one. Create picks one of three shapes: a fresh chest, a closed chest with its earlier payment
 * put back, or an opened chest, which gets no reward. IsLocked, set while any of the price is
 * owed, is what keeps the chest systems from opening it.
 */
#include "content/chest/ChestSpawnSystem.h"

#include <utility>

#include "items/components/ItemStorage.h"
#include "items/receivers/ItemReceiver.h"
#include "items/receivers/ItemReceiverView.h"
#include "items/storage/ItemStorageComponents.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "units/collision/CollisionComponents.h"
#include "units/interaction/InteractionComponents.h"
#include "world/actions/UnlockComponents.h"
#include "world/common/TransformComponent.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Content {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;

namespace {

void Hide(const Kestrel::Engine::Ref<Kestrel::Engine::GameObject>& object) {
    if (auto* target = object.Get()) {
        target->SetActive(false);
    }
}

}  // namespace

void ChestFactory::Create(World& world, const Chest& data, const ChestTemplate& objectTemplate,
                          const ChestState* state, Entity entity, Items::ItemReceiverBalloon::Pool* balloons) {
    if (state == nullptr) {
        CreateBase(world, data, objectTemplate, entity);
        AddResourceInput(world, data, objectTemplate, 0, entity, balloons);
        return;
    }
    // Tested before the price, since an opened chest needs neither its payment nor a receiver
    // back.
    if (state->isOpened) {
        CreateOpened(world, data, entity);
        return;
    }
    int amountPaid = 0;
    if (objectTemplate.hasPrice) {
        // Only payment in the item the model asks for now counts. If the record holds 30 of one
        // item and the price has since become another, the lookup fails and amountPaid stays 0.
        const auto found = state->pricePaid.find(objectTemplate.price.Id());
        if (found != state->pricePaid.end() && found->second > 0) {
            amountPaid = found->second;
        }
    }
    CreateBase(world, data, objectTemplate, entity);
    AddResourceInput(world, data, objectTemplate, amountPaid, entity, balloons);
}

void ChestFactory::CreateBase(World& world, const Chest& data, const ChestTemplate& objectTemplate, Entity entity) {
    const Units::InteractClip clip = data.interactClip.ToClip();
    // The holder's presence is what ChestTrackSystem tests to choose between an interaction and
    // opening on touch, so an invalid clip must not add one.
    if (clip.IsValid()) {
        Kestrel::Engine::Ref<Kestrel::Engine::Transform> moveTarget;
        if (auto* zone = data.interactZone.Get()) {
            moveTarget = &zone->GetTransform();
        }
        world.GetStash<Units::InteractClipHolder>().Set(entity,
                                                       Units::InteractClipHolder(clip, moveTarget, data.transform));
    }
    world.GetStash<Ecs::Common::TransformComponent>().Set(entity, Ecs::Common::TransformComponent{data.transform});
    world.GetStash<ChestComponent>().Set(entity,
                                         ChestComponent{objectTemplate.id, objectTemplate.reward, data.dropRadius});
    world.GetStash<Units::ActivationZone>().Set(entity, Units::ActivationZone{true, false});
    // StartOpeningProcess takes this away again once the chest begins to open.
    world.GetStash<Units::CollisionTarget>().Set(entity, Units::CollisionTarget{});
    world.GetStash<ChestView>().Set(
        entity, ChestView{data.animator, data.animationSettings, data.idleVfx, data.openVfx, data.interactZone});
    if (!data.showInteractZone) {
        Hide(data.interactZone);
    }
}

void ChestFactory::AddResourceInput(World& world, const Chest& data, const ChestTemplate& objectTemplate,
                                    int amountPaid, Entity entity, Items::ItemReceiverBalloon::Pool* balloons) {
    if (!objectTemplate.hasPrice) {
        return;
    }
    // The chest is at once the storage, the receiver and the owner of its zone, which is why the
    // zone components below point back at the same entity.
    world.GetStash<Items::ItemStorage>().Set(entity, Items::ItemStorage::Create(data.receivePriceTarget.Get()));
    world.GetStash<Items::ItemReceiver>().Set(
        entity, Items::ItemReceiver{Items::SpendResourceType::ChestPrice, objectTemplate.id, {objectTemplate.price}, {},
                                    false, 0});
    world.GetStash<Items::ItemStorageZone>().Set(entity, Items::ItemStorageZone{entity});
    world.GetStash<Items::ItemStorageZoneOwner>().Set(entity, Items::ItemStorageZoneOwner{entity});
    // For a price of 100 with 30 paid, the chest is locked, shows a balloon and starts with 30 in
    // storage. With 100 paid it is built unlocked and without a balloon, so it can be opened at
    // once.
    if (amountPaid < objectTemplate.price.count) {
        if (balloons != nullptr) {
            Items::ItemReceiverView view;
            view.balloon = balloons->Spawn(data.balloonParent.Get(), {objectTemplate.price});
            world.GetStash<Items::ItemReceiverView>().Set(entity, std::move(view));
        }
        // Set whether or not there is a balloon pool: the lock depends on the payment alone.
        world.GetStash<Ecs::Actions::IsLocked>().Set(entity, {});
    }
    if (amountPaid >= 1) {
        // Needs the storage set above. What was paid goes back in because saving rebuilds
        // pricePaid from the storage, and would otherwise lose the earlier payment.
        world.GetStash<Items::ItemStorage>().Get(entity).AddItem(objectTemplate.price.item, amountPaid);
    }
}

void ChestFactory::CreateOpened(World& world, const Chest& data, Entity entity) {
    world.GetStash<Ecs::Common::TransformComponent>().Set(entity, Ecs::Common::TransformComponent{data.transform});
    world.GetStash<ChestComponent>().Set(entity, ChestComponent{});
    world.GetStash<OpenedChestFlag>().Set(entity, {});
    // A chest that goes away after opening must not reappear from a save. The transform and the
    // opened flag have to be set before this return, as ChestCleanupSystem needs both to destroy
    // the scene object.
    if (data.animationSettings.shouldRemove) {
        Ecs::Extensions::MarkToRemove(entity);
        return;
    }
    // Makes ChestAnimationSystem set the ForceOpened trigger instead of Open. The idle effect and
    // the zone are switched off below because this path does not set CompleteChestOpeningFrame,
    // which does that for a chest opened in play.
    world.GetStash<ChestForceOpenFrame>().Set(entity, {});
    world.GetStash<ChestView>().Set(
        entity, ChestView{data.animator, data.animationSettings, data.idleVfx, data.openVfx, data.interactZone});
    if (auto* idle = data.idleVfx.Get()) {
        idle->GetGameObject().SetActive(false);
    }
    Hide(data.interactZone);
}

ChestSpawnSystem::ChestSpawnSystem(std::shared_ptr<Stages::CountedItemLoader> countedItemLoader,
                                   std::shared_ptr<Items::ItemReceiverBalloon::Pool> balloons)
    : countedItemLoader(std::move(countedItemLoader)), balloons(std::move(balloons)) {}

// The parameters are held by value in the coroutine, so they stay valid across the awaits. The
// data model must be set, as it is read at once.
Kestrel::Task<ChestTemplate> ChestSpawnSystem::CreateTemplate(Chest data, Kestrel::CancellationToken token) {
    const std::shared_ptr<ChestDataModel> model = data.dataModel;
    ChestTemplate result;
    result.id = model->Id();
    result.hasPrice = model->hasPrice;
    if (model->hasPrice) {
        auto loadPrice = countedItemLoader->LoadAsync(model->price.ToCountedItem(), token);
        result.price = co_await loadPrice;
    }
    // The loop awaits between elements, so the model's reward list must not change while a
    // template is loading. The loaded rewards keep the model's order.
    for (const ChestDataModel::Item& item : model->reward) {
        auto loadItem = countedItemLoader->LoadAsync(item.ToCountedItem(), token);
        Items::CountedEntityItem loaded = co_await loadItem;
        result.reward.push_back(loaded);
    }
    co_return result;
}

void ChestSpawnSystem::CreateRuntimeComponent(const Chest& data, const ChestTemplate& objectTemplate, Entity entity) {
    // A null state selects the fresh chest, with nothing paid.
    ChestFactory::Create(*World(), data, objectTemplate, nullptr, entity, balloons.get());
}

void ChestSpawnSystem::CreateRuntimeComponent(const Chest& data, const ChestTemplate& objectTemplate,
                                              const ChestState& objectState, Entity entity) {
    ChestFactory::Create(*World(), data, objectTemplate, &objectState, entity, balloons.get());
}

}  // namespace Cobbleton::Content
