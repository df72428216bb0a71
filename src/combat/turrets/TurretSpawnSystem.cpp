/*
 * Builds turret entities from scene data, a template per model and, when there is one, saved
 * state. CreateTemplate loads the modifications and both prices asynchronously; the
 * CreateRuntimeComponent overloads then pass the template to TurretFactory::Create, with or
 * without saved state. Create sets the common components, the repair state, the clip and the
 * payment zone, and last resumes a reload that was pending. That order matters, because the resume
 * step changes the clip component and asks the zone's receiver whether it is filled.
 */
#include "combat/turrets/TurretSpawnSystem.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <fmt/format.h>

#include "buildings/repair/RepairComponents.h"
#include "combat/modifications/ModificationsFactory.h"
#include "combat/turrets/TurretFlags.h"
#include "items/components/ItemStorage.h"
#include "items/receivers/ItemReceiver.h"
#include "items/receivers/ItemReceiverView.h"
#include "items/storage/ItemStorageComponents.h"
#include "platform/engine/Debug.h"
#include "platform/engine/entities/EntityProvider.h"
#include "platform/engine/lifetime/DestroyToken.h"
#include "stages/spawn/CountedItemLoader.h"
#include "ui/common/CommonControls.h"
#include "units/Unit.h"
#include "units/collision/CollisionComponents.h"
#include "units/fsm/FiniteStateMachine.h"
#include "units/movement/MovementComponents.h"
#include "world/actions/UnlockComponents.h"
#include "world/common/EffectsComponent.h"
#include "world/common/animations/AnimatorClipTimings.h"

namespace Cobbleton::Combat {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;

namespace {

// An empty ref is ignored, so scene data may leave the object out.
void SetActive(const Kestrel::Engine::Ref<Kestrel::Engine::GameObject>& object, bool active) {
    if (auto* target = object.Get()) {
        target->SetActive(active);
    }
}

}  // namespace

// A null `state` means a turret without a save: nothing paid, a full clip, and a repair to pay for
// unless the repair price is empty. A null `balloons` only means that no price balloon is spawned.
void TurretFactory::Create(World& world, const Turret& data, const TurretTemplate& objectTemplate,
                           const TurretBuildingState* state, Entity entity, Items::ItemReceiverBalloon::Pool* balloons) {
    CreateCommon(world, data, objectTemplate, entity);
    if (state == nullptr) {
        CreateRepairing(world, data, objectTemplate, false, entity);
        CreateReloading(world, data, objectTemplate, objectTemplate.shotsBeforeReload, entity);
        CreateZone(world, data, objectTemplate, objectTemplate.repairPrice, {}, entity, balloons);
        return;
    }
    const bool limited = objectTemplate.shotsBeforeReload > 0;
    // The clamp fits a saved count to the current model: with a clip of 10, a saved 14 becomes 10
    // and a saved -3 becomes 0. The inner max keeps the upper bound at 0 for a model with a
    // negative clip size, since std::clamp is undefined when the upper bound lies below the lower.
    // An unrepaired turret ignores the saved count and gets a full clip.
    const int remainShots = state->isRepaired
                                ? std::clamp(state->remainShots, 0, std::max(objectTemplate.shotsBeforeReload, 0))
                                : objectTemplate.shotsBeforeReload;
    CreateRepairing(world, data, objectTemplate, state->isRepaired, entity);
    CreateReloading(world, data, objectTemplate, remainShots, entity);

    // A repaired turret without a clip has no reload to pay for, so it collects nothing.
    const bool pendingReload = state->isRepaired && limited && remainShots == 0;
    // An empty list that outlives the expression lets the reference below bind to one of three
    // existing vectors without a copy.
    static const std::vector<Items::CountedEntityItem> none;
    // The saved payment belongs to whichever price is open. With a clip of 10, a repaired turret
    // with 0 shots left collects the reload price, one with 4 left collects nothing, and an
    // unrepaired one collects the repair price.
    const std::vector<Items::CountedEntityItem>& price =
        !state->isRepaired ? objectTemplate.repairPrice : (pendingReload ? objectTemplate.reloadPrice : none);
    std::vector<Items::CountedEntityItem> paid;
    // Walks the price, not the save, so saved payments for items the price does not contain are
    // dropped. A price of 5 wood and 3 stone with a save of 2 wood and 7 gold yields 2 wood only.
    for (const Items::CountedEntityItem& item : price) {
        const auto found = state->pricePaid.find(item.Id());
        if (found == state->pricePaid.end()) {
            continue;
        }
        int saved = found->second;
        if (saved < 0) {
            Kestrel::Engine::Debug::LogWarning(fmt::format(
                "Turret \"{}\": a paid count of {} for \"{}\" counts as 0", state->uniqueId, saved, item.Id()));
            saved = 0;
        }
        paid.emplace_back(item.item, saved);
    }
    // The payment so far goes in with the zone, so the filled check below already sees it.
    const Entity zone = CreateZone(world, data, objectTemplate, price, paid, entity, balloons);

    if (pendingReload) {
        // Saved while waiting for its reload: out of ammo with a full counter, and a paid reload
        // under way with the payment so far.
        world.GetStash<TurretClipComponent>().Get(entity).remainShots = objectTemplate.shotsBeforeReload;
        world.GetStash<TurretOutOfAmmoFlag>().Set(entity, {});
        // Without a reload price there is nothing to collect, so the turret is only marked as out
        // of ammo.
        if (!objectTemplate.reloadPrice.empty()) {
            world.GetStash<TurretReloadingFlag>().Set(entity, {});
            auto& receivers = world.GetAspectFactory<Items::ItemReceiverAspect>();
            if (receivers.Get(zone).IsFilled()) {
                // Paid in full before the restart: completed as a last payment would.
                world.GetStash<TurretReloadRequest>().Set(entity, {});
                world.GetStash<TurretStorageFilledFrame>().Set(entity, {});
                // CreateZone switched the zone object on because the price is not empty; with the
                // price already met there is nothing left to ask for.
                if (auto* provider = data.priceInputZone.Get()) {
                    provider->GetGameObject().SetActive(false);
                }
            }
        }
    }
}

// Sets what a turret carries whatever its repair or clip state, and therefore takes no saved
// state.
void TurretFactory::CreateCommon(World& world, const Turret& data, const TurretTemplate& objectTemplate,
                                 Entity entity) {
    world.GetStash<TurretComponent>().Set(entity, TurretComponent{objectTemplate.id, objectTemplate.modifications});
    world.GetStash<Units::RotationComponent>().Set(entity, Units::RotationComponent{objectTemplate.rotationSpeed});
    world.GetStash<TurretAnimator>().Set(entity, TurretAnimator{data.animator, data.shellsVfx, data.muzzleVfx, false});
    // The state graph is shared by the turrets of one model through the template, while the
    // machine component belongs to this entity; the flag on the next line requests its
    // initialization.
    world.GetStash<Units::FiniteStateMachine>().Set(entity, Units::FiniteStateMachine{objectTemplate.state});
    world.GetStash<Units::ShouldInitializeFsmFlag>().Set(entity, {});
    world.GetStash<Ecs::Common::EffectsComponent>().Set(entity, Ecs::Common::EffectsComponent{data.effects, {}});
    world.GetStash<Units::CollisionTarget>().Set(entity, Units::CollisionTarget{});
    Units::UnitLifecycleTokens tokens;
    // The token follows the repaired look's object and is cancelled when that object is destroyed.
    // Without such an object the token keeps its default value.
    if (auto* repaired = data.repaired.Get()) {
        tokens.destroyToken = Kestrel::Engine::GetCancellationTokenOnDestroy(*repaired);
    }
    world.GetStash<Units::UnitLifecycleTokens>().Set(entity, std::move(tokens));
    Ecs::Common::Animations::AnimatorClipTimings timings;
    for (const auto& timing : data.clipTimings) {
        // Timings are keyed by clip, so of two entries with the same key the later one wins.
        timings.baseTimings[timing.key] = timing;
    }
    world.GetStash<Ecs::Common::Animations::AnimatorClipTimings>().Set(entity, std::move(timings));
    // The entry zone starts switched off, even for a turret restored as repaired.
    if (auto* zone = data.jumpInZone.Get()) {
        zone->GetGameObject().SetActive(false);
    }
    world.GetStash<TurretSeat>().Set(entity, TurretSeat{data.jumpInZone, data.jumpOutZone, data.seatPoint,
                                                        data.seatProgressFiller, data.preparationTime,
                                                        data.getInAnimation, data.getOutAnimation});
    // The component exists only when the scene gives the turret a camera, so its presence is the
    // test for one.
    if (data.HasCamera()) {
        world.GetStash<TurretCamera>().Set(entity, TurretCamera{data.camera, data.cameraSettings});
    }
}

// Starts from the broken look in either case. A turret with nothing to repair, by an empty price
// or by its save, is not swapped to its repaired look here but marked with RepairCompleteFrame.
void TurretFactory::CreateRepairing(World& world, const Turret& data, const TurretTemplate& objectTemplate,
                                    bool isRepaired, Entity entity) {
    SetActive(data.repaired, false);
    SetActive(data.broken, true);
    world.GetStash<BrokenTurretView>().Set(entity, BrokenTurretView{data.broken, data.repaired});
    if (objectTemplate.repairPrice.empty() || isRepaired) {
        world.GetStash<Buildings::RepairCompleteFrame>().Set(entity, Buildings::RepairCompleteFrame{objectTemplate.id});
        return;
    }
    // Only a turret still to be repaired is marked as broken and locked; the early return above
    // keeps both marks off the others.
    world.GetStash<Buildings::BrokenObjectComponent>().Set(entity, Buildings::BrokenObjectComponent{data.repairTime, 0});
    world.GetStash<Ecs::Actions::IsLocked>().Set(entity, {});
}

void TurretFactory::CreateReloading(World& world, const Turret& data, const TurretTemplate& objectTemplate,
                                    int remainShots, Entity entity) {
    // Runs before the clip check, so the bar is hidden for a turret with endless shots as well.
    if (auto* bar = data.reloadProgressBar.Get()) {
        bar->SetActive(false);
    }
    // A turret with endless shots gets no clip component and none of the reload components,
    // whatever reload time or price its model names.
    if (objectTemplate.shotsBeforeReload <= 0) {
        return;
    }
    world.GetStash<TurretClipComponent>().Set(entity, TurretClipComponent{objectTemplate.shotsBeforeReload, remainShots});
    // Time and price are tested independently: a model can have both, one or neither, and the
    // components present tell which reloads apply.
    if (objectTemplate.reloadTime > 0) {
        world.GetStash<TurretTimeReloadComponent>().Set(entity, TurretTimeReloadComponent{objectTemplate.reloadTime, 0});
        world.GetStash<TurretTimeReloadView>().Set(entity, TurretTimeReloadView{data.reloadProgressBar});
    }
    if (!objectTemplate.reloadPrice.empty()) {
        world.GetStash<TurretPriceReloadComponent>().Set(entity, TurretPriceReloadComponent{objectTemplate.reloadPrice});
    }
}

// Makes the zone entity hold the storage, the receiver and the link to its turret, and returns it
// so that Create can check the payment. `price` is what is asked for now and `paid` what has
// already been delivered.
Entity TurretFactory::CreateZone(World& world, const Turret& data, const TurretTemplate& objectTemplate,
                                 const std::vector<Items::CountedEntityItem>& price,
                                 const std::vector<Items::CountedEntityItem>& paid, Entity entity,
                                 Items::ItemReceiverBalloon::Pool* balloons) {
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> zoneObject;
    Entity zone;
    if (auto* provider = data.priceInputZone.Get()) {
        zoneObject = &provider->GetGameObject();
        zone = provider->GetEntity();
    }
    if (!zone.IsAlive()) {
        // A zone provider that made no entity still gets one, so payments have a storage.
        zone = world.CreateEntity();
    }
    // Nothing to pay hides the zone object, but its view is set on the turret regardless, so the
    // object can be found when a price comes due later.
    SetActive(zoneObject, !price.empty());
    world.GetStash<TurretInputZoneView>().Set(entity, TurretInputZoneView{zoneObject});
    auto items = std::make_unique<Items::ItemStorage::Items>();
    for (const Items::CountedEntityItem& item : paid) {
        // Entries are keyed by item id and replaced, not added up. If a price lists wood twice and
        // the save holds 2 wood, `paid` has two entries of 2 and the storage ends up with 2, not
        // 4.
        items->insert_or_assign(item.Id(), item);
    }
    world.GetStash<Items::ItemStorage>().Set(
        zone, Items::ItemStorage::Create(data.receivePriceTarget.Get(), std::move(items), nullptr));
    world.GetStash<Items::ItemReceiver>().Set(
        zone, Items::ItemReceiver{Items::SpendResourceType::Build, objectTemplate.id, price, {}, false, 0});
    // Zone and turret point at each other: the zone names the turret it pays for, and the turret
    // names the zone that collects for it.
    world.GetStash<Items::ItemStorageZone>().Set(zone, Items::ItemStorageZone{entity});
    world.GetStash<TurretInputZone>().Set(zone, {});
    world.GetStash<Items::ItemStorageZoneOwner>().Set(entity, Items::ItemStorageZoneOwner{zone});
    // The balloon stays with the zone: the view system hides it once paid and shows it again, with
    // the new counts, when the zone asks for a reload.
    if (balloons != nullptr && !price.empty() && data.balloonParent.Get() != nullptr &&
        !world.GetAspectFactory<Items::ItemReceiverAspect>().Get(zone).IsFilled()) {
        // The filled check in this condition needs the storage and the receiver set above, so the
        // balloon has to come after them. An empty or already met price spawns none.
        Items::ItemReceiverView view;
        view.balloon = balloons->Spawn(data.balloonParent.Get(), price);
        world.GetStash<Items::ItemReceiverView>().Set(zone, std::move(view));
    }
    return zone;
}

TurretSpawnSystem::TurretSpawnSystem(std::shared_ptr<ModificationsFactory> modificationsFactory,
                                     std::shared_ptr<Stages::CountedItemLoader> countedItemLoader,
                                     std::shared_ptr<Items::ItemReceiverBalloon::Pool> balloons)
    : modificationsFactory(std::move(modificationsFactory)),
      countedItemLoader(std::move(countedItemLoader)),
      balloons(std::move(balloons)) {}

// Takes `data` by value so that the coroutine owns it while suspended; a reference could outlive
// the caller's object. The data must carry a model, which is used without a check.
Kestrel::Task<TurretTemplate> TurretSpawnSystem::CreateTemplate(Turret data, Kestrel::CancellationToken token) {
    const std::shared_ptr<TurretModel> model = data.model;
    // The three loads run one after another, each awaited before the next begins, and share one
    // cancellation token. The local model pointer keeps the model alive across the waits.
    auto loadModifications = modificationsFactory->LoadAsync(model->modifications, token);
    ModificationArray modifications = co_await loadModifications;
    auto loadReload = countedItemLoader->LoadAsync(TurretModel::ToCountedItems(model->reloadPrice), token);
    std::vector<Items::CountedEntityItem> reloadPrice = co_await loadReload;
    auto loadRepair = countedItemLoader->LoadAsync(TurretModel::ToCountedItems(model->buildingPrice), token);
    std::vector<Items::CountedEntityItem> repairPrice = co_await loadRepair;
    // The values must follow the member order of TurretTemplate. Both prices have the same type,
    // so swapping them would still compile; the model's building price is the one that becomes the
    // repair price.
    co_return TurretTemplate{model->Id(),          model->shotsBeforeReload, model->reloadTime,
                             model->rotationSpeed, std::move(repairPrice),   std::move(reloadPrice),
                             std::move(modifications), model->state.Get()};
}

// Passes no saved state, so the turret starts as new.
void TurretSpawnSystem::CreateRuntimeComponent(const Turret& data, const TurretTemplate& objectTemplate,
                                               Entity entity) {
    TurretFactory::Create(*World(), data, objectTemplate, nullptr, entity, balloons.get());
}

// Passes the saved state on by address for the duration of the call; Create reads it and keeps no
// pointer to it.
void TurretSpawnSystem::CreateRuntimeComponent(const Turret& data, const TurretTemplate& objectTemplate,
                                               const TurretBuildingState& objectState, Entity entity) {
    TurretFactory::Create(*World(), data, objectTemplate, &objectState, entity, balloons.get());
}

}  // namespace Cobbleton::Combat
