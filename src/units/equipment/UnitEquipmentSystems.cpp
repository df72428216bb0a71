/*
 * Turns requests to wear, take off, upgrade or pick up equipment into changes of a unit's slots,
 * stats, modifications and looks. UnitEquipmentWearableSystem derives show and hide requests from
 * the equipment requests and leaves those in place. PlayerEquipmentChangeSystem may then cancel
 * the visual half or park the whole change during an attack, so it has to run after that system
 * and before UnitEquipmentSystem, which consumes the requests. UnitEquipmentSystem edits the slots
 * and raises one-frame components, which PlayerEquipmentAnalyticsSystem must read before the
 * cleanup. UnitEquipmentPickupSystem feeds the chain by storing picked-up items and requesting the
 * automatic wearing.
 */
#include "units/equipment/UnitEquipmentSystems.h"

#include <fmt/format.h>

#include <map>
#include <string>
#include <utility>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/interfaces/ILogger.h"
#include "combat/attack/AttackProcess.h"
#include "combat/health/IsDeadFlag.h"
#include "combat/modifications/AddModifications.h"
#include "items/components/WearableComponent.h"
#include "items/equipment/EquipmentAspect.h"
#include "platform/engine/Debug.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "units/interaction/PerformComponent.h"
#include "units/player/PlayerComponents.h"
#include "units/player/PlayerPreview.h"
#include "units/stats/StatsComponents.h"
#include "units/wearables/UnitWearableComponent.h"
#include "units/wearables/WearableRequests.h"
#include "world/common/oneframe/CleanupOrder.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Units {

using Kestrel::Ecs::Entity;


namespace {

// The item's equipment id for messages, or its entity number when it is no equipment.
std::string NameOf(Kestrel::Ecs::World& world, Entity item) {
    Items::EquipmentAspect aspect(world, item);
    return aspect.IsValid() ? aspect.Id() : fmt::format("entity {}", item.Id().Value());
}

// Null covers both an entity that is no longer alive and one that is not equipment, so callers
// need a single check. Requests can outlive the item they name, which is why life is tested before
// the stash is asked.
const Items::EquipmentComponent* EquipmentOf(Kestrel::Ecs::World& world, Entity item) {
    return world.IsAlive(item) ? world.GetStash<Items::EquipmentComponent>().TryGet(item) : nullptr;
}

// Whether a take-off names the item worn in its slot (others change nothing).
bool IsWornInItsSlot(Kestrel::Ecs::World& world, Entity unit, Entity item) {
    const auto* equipment = EquipmentOf(world, item);
    const auto* owner = world.GetStash<UnitEquipmentComponent>().TryGet(unit);
    return equipment != nullptr && owner != nullptr && owner->GetEquipInSlot(equipment->slot) == item;
}

}  // namespace

void UnitEquipmentWearableSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    equips_ = &world.Filter().With<EquipRequest>().Build();
    removes_ = &world.Filter().With<RemoveEquipRequest>().Build();
    opens_ = &world.Filter().With<OpenWearableSlotRequest>().Build();
    closes_ = &world.Filter().With<CloseWearableSlotRequest>().Build();
}

// Only looks are decided here. The equipment requests are read but not removed, because
// UnitEquipmentSystem still needs them to change the slots.
void UnitEquipmentWearableSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& wearables = world.GetStash<UnitWearableComponent>();
    auto& shows = world.GetStash<ShowWearableRequest>();
    auto& hides = world.GetStash<HideWearableRequest>();
    auto& owners = world.GetStash<UnitEquipmentComponent>();
    equips_->ForEach(world.GetStash<EquipRequest>(), [&](Entity unit, EquipRequest& request) {
        const auto* equipment = EquipmentOf(world, request.equipment);
        const auto* wearable = wearables.TryGet(unit);
        // An item for a closed slot is still worn, since its EquipRequest stays; it is just not
        // shown. The open pass below shows it when the slot opens again. A unit without
        // UnitWearableComponent counts as having no closed slot.
        if (equipment != nullptr && wearable != nullptr && wearable->IsClosed(equipment->slot)) {
            return;
        }
        shows.Set(unit, ShowWearableRequest{request.equipment});
    });
    removes_->ForEach(world.GetStash<RemoveEquipRequest>(), [&](Entity unit, RemoveEquipRequest& request) {
        // This needs the slots as they were before the take-off, so it relies on
        // UnitEquipmentSystem not having handled the request yet. If A is worn and the request
        // names B of the same slot, nothing is hidden.
        if (IsWornInItsSlot(world, unit, request.equipment)) {
            hides.Set(unit, HideWearableRequest{request.equipment});
        }
    });
    opens_->ForEach(world.GetStash<OpenWearableSlotRequest>(), [&](Entity unit, OpenWearableSlotRequest& request) {
        const auto* owner = owners.TryGet(unit);
        const auto* wearable = wearables.TryGet(unit);
        if (owner == nullptr || wearable == nullptr) {
            return;
        }
        // Opening a slot brings its looks in line with what is worn. A worn item that is already
        // shown needs nothing, a worn item that is not shown gets a show request, and with nothing
        // worn, whatever is shown there is hidden.
        if (const Entity worn = owner->GetEquipInSlot(request.slot); !worn.IsNull()) {
            if (!wearable->HasSameWearableInSlot(request.slot, worn)) {
                shows.Set(unit, ShowWearableRequest{worn});
            }
        } else if (wearable->HasShownWearableInSlot(request.slot)) {
            // Something not worn (a tool) is shown there: it goes.
            hides.Set(unit, HideWearableRequest{wearable->GetShownWearable(request.slot).wearable});
        }
    });
    closes_->ForEach(world.GetStash<CloseWearableSlotRequest>(),
                     [&](Entity unit, CloseWearableSlotRequest& request) {
                         const auto* owner = owners.TryGet(unit);
                         if (owner == nullptr) {
                             return;
                         }
                         // Closing hides the worn item but leaves it in its slot, so its bonus
                         // stays and a later opening can find it. With nothing worn in the slot,
                         // no hide request is made.
                         if (const Entity worn = owner->GetEquipInSlot(request.slot); !worn.IsNull()) {
                             hides.Set(unit, HideWearableRequest{worn});
                         }
                     });
}

void UnitEquipmentSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    equips_ = &world.Filter().With<EquipRequest>().Build();
    removes_ = &world.Filter().With<RemoveEquipRequest>().Build();
    upgrades_ = &world.Filter().With<UpgradeEquipRequest>().Build();
    // Both components live until the cleanup stage, so their readers must run after this system
    // and before that stage in the same frame.
    Ecs::Extensions::RegisterOneFrameFilter<EquipIsOnFrame>(world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    Ecs::Extensions::RegisterOneFrameFilter<EquipRemovedFrame>(world,
                                                               Ecs::Common::OneFrame::CleanupOrder::Cleanup);
}

// Shared by a plain take-off and by the replacement of a worn item. It empties the slot and
// publishes the loss of bonus and modifications on a one-frame entity, but the item stays in
// equipmentStorage, since owning and wearing are separate. EquipRemovedFrame is left to the
// caller, so an item pushed out by another one raises none.
void UnitEquipmentSystem::TakeOff(Kestrel::Ecs::World& world, Entity unit, UnitEquipmentComponent& equipment, Entity item,
                                  WearableSlot slot) {
    equipment.RemoveEquipFromSlot(slot);
    const Entity request = Ecs::Extensions::CreateOneFrameEntity(world);
    const auto* values = EquipmentOf(world, item);
    // If the item's data is gone, an empty bonus is sent and the slot is still freed. The
    // modifications need no such data, because they are removed by naming the item that gave them.
    world.GetStash<RemoveUnitStatsBonus>().Set(request,
                                               RemoveUnitStatsBonus{unit, values != nullptr ? values->bonus : Stats{}});
    world.GetStash<Combat::RemoveModifications>().Set(request, Combat::RemoveModifications{unit, item});
    Ecs::Extensions::SetDirty(unit);
}

void UnitEquipmentSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& owners = world.GetStash<UnitEquipmentComponent>();
    auto& equipRequests = world.GetStash<EquipRequest>();
    auto& removeRequests = world.GetStash<RemoveEquipRequest>();
    auto& upgradeRequests = world.GetStash<UpgradeEquipRequest>();

    equips_->ForEach(equipRequests, [&](Entity unit, EquipRequest& request) {
        // The request is copied first because `request` refers to the component that the next line
        // removes. Removing it before the checks means that a request which cannot be met is
        // reported once, not on every update.
        const EquipRequest wear = request;
        equipRequests.Remove(unit);
        UnitEquipmentComponent* owner = owners.TryGet(unit);
        const Items::EquipmentComponent* values = EquipmentOf(world, wear.equipment);
        if (owner == nullptr || values == nullptr) {
            Kestrel::Engine::Debug::LogError(
                fmt::format("EquipRequest: {} cannot be worn by unit {}", NameOf(world, wear.equipment),
                            unit.Id().Value()));
            return;
        }
        // The old item goes before the new one takes its slot, as TakeOff erases the slot's entry.
        // If the worn item gives 5 of a stat and the new one 8, one entity carries the removal of
        // 5 and a second the addition of 8, a net gain of 3.
        if (const Entity worn = owner->GetEquipInSlot(values->slot); !worn.IsNull()) {
            TakeOff(world, unit, *owner, worn, values->slot);
        }
        owner->AddEquipToSlot(wear.equipment, values->slot);
        const Entity changes = Ecs::Extensions::CreateOneFrameEntity(world);
        world.GetStash<AddUnitStatsBonus>().Set(changes, AddUnitStatsBonus{unit, values->bonus});
        // The item is passed along as the source of its modifications, which is what lets TakeOff
        // and an upgrade remove them by item later.
        world.GetStash<Combat::AddModifications>().Set(
            changes, Combat::AddModifications{unit, wear.equipment, values->modifications});
        Ecs::Extensions::SetDirty(unit);
        // The request is gone by now, so this component is how later systems learn what was put
        // on, by what kind of request, and whether it was only restored.
        world.GetStash<EquipIsOnFrame>().Set(unit, EquipIsOnFrame{wear.equipment, wear.type, wear.isRestored});
    });

    // Take-offs come after wears, so they see the slots already changed. If A is worn and one
    // update holds both a wear of B for the same slot and a take-off of A, B replaces A first and
    // the take-off then finds A not worn.
    removes_->ForEach(removeRequests, [&](Entity unit, RemoveEquipRequest& request) {
        const RemoveEquipRequest takeOff = request;
        removeRequests.Remove(unit);
        UnitEquipmentComponent* owner = owners.TryGet(unit);
        const Items::EquipmentComponent* values = EquipmentOf(world, takeOff.equipment);
        if (owner == nullptr || values == nullptr || owner->GetEquipInSlot(values->slot) != takeOff.equipment) {
            // Taking off what is not worn would strip the worn item's slot and a bonus never given.
            Kestrel::Engine::Debug::LogWarning(fmt::format(
                "RemoveEquipRequest: {} is not worn by unit {}; nothing is taken off",
                NameOf(world, takeOff.equipment), unit.Id().Value()));
            return;
        }
        TakeOff(world, unit, *owner, takeOff.equipment, values->slot);
        world.GetStash<EquipRemovedFrame>().Set(unit, EquipRemovedFrame{takeOff.equipment, takeOff.type});
    });

    upgrades_->ForEach(upgradeRequests, [&](Entity unit, UpgradeEquipRequest& request) {
        // The modification list is moved out, not copied, because the request is removed straight
        // afterwards.
        const UpgradeEquipRequest upgrade = std::move(request);
        upgradeRequests.Remove(unit);
        const UnitEquipmentComponent* owner = owners.TryGet(unit);
        // An item that is not worn has no bonus on the unit to exchange, so the upgrade ends here
        // without a message. Wearing it later takes the values from its EquipmentComponent. As
        // upgrades run last, an item taken off earlier in this update is skipped too.
        if (owner == nullptr || !owner->IsEquipped(upgrade.equipment)) {
            return;
        }
        const Entity changes = Ecs::Extensions::CreateOneFrameEntity(world);
        // The old bonus comes with the request and is not read from the item, so it does not
        // depend on which level the item's own data holds by now. Going from a bonus of 5 to one
        // of 8 removes 5 and adds 8. The slot does not change, so no EquipIsOnFrame is raised.
        world.GetStash<RemoveUnitStatsBonus>().Set(changes, RemoveUnitStatsBonus{unit, upgrade.removeBonus});
        world.GetStash<Combat::RemoveModifications>().Set(changes, Combat::RemoveModifications{unit, upgrade.equipment});
        world.GetStash<AddUnitStatsBonus>().Set(changes, AddUnitStatsBonus{unit, upgrade.addBonus});
        world.GetStash<Combat::AddModifications>().Set(
            changes, Combat::AddModifications{unit, upgrade.equipment, upgrade.addModifications});
    });
}

UnitEquipmentPickupSystem::UnitEquipmentPickupSystem(std::shared_ptr<Quest::QuestEventHandler> questEvents,
                                                     std::shared_ptr<Kestrel::Ui::WindowManager> windowManager,
                                                     std::shared_ptr<Analytics::IAnalyticEventsSender> analytics,
                                                     std::shared_ptr<App::ILogger> logger)
    : questEvents_(std::move(questEvents)),
      windowManager_(std::move(windowManager)),
      analytics_(std::move(analytics)),
      logger_(std::move(logger)) {}

void UnitEquipmentPickupSystem::Process(Entity, Items::StoreEquipmentItem& stored, Items::StoreItem& store, float) {
    Kestrel::Ecs::World& world = *World();
    // Collectors that cannot own equipment are passed over without a message, while an invalid
    // item below is logged as an error.
    UnitEquipmentComponent* owner = world.GetStash<UnitEquipmentComponent>().TryGet(store.collector);
    if (owner == nullptr) {
        return;
    }
    Items::EquipmentAspect aspect(world, stored.equipment);
    if (!aspect.IsValid()) {
        Kestrel::Engine::Debug::LogError(fmt::format("UnitEquipmentPickupSystem: the stored {} is no equipment",
                                                     NameOf(world, stored.equipment)));
        return;
    }
    const std::string id = aspect.Id();
    const bool first = owner->IsFirstTimePickup(id);
    if (aspect.Template().shouldAutoEquip && first) {
        if (logger_) {
            logger_->LogAutoEquip(id);
        }
        world.GetStash<EquipRequest>().Set(store.collector, EquipRequest{stored.equipment, RequestType::Auto, false});
        // Remembering the id makes the next pickup of this kind fail the `first` test, so it goes
        // to storage without being put on again.
        owner->previouslyAddedEquipmentIds.insert(id);
    }
    // Each unit of the stack counts on its own. A count of 3 fires three quest events, sends three
    // analytics records and stores the same entity three times, which fits RemoveEquipment
    // dropping one occurrence per call.
    for (int unit = 0; unit < store.item.count; ++unit) {
        if (questEvents_) {
            questEvents_->FireEvent(Quest::StoreItemEvent{id});
        }
        owner->AddEquipment(stored.equipment);
        if (analytics_) {
            analytics_->SendEquipmentAdd(id, store.sourceType, store.originId);
        }
    }
    Ecs::Extensions::SetDirty(store.collector);
}

void PlayerEquipmentChangeSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    showPerformFilter_ = &world.Filter().With<EquipRequest>().With<ShowWearableRequest>().With<IsPerformingFlag>().Build();
    hidePerformFilter_ =
        &world.Filter().With<RemoveEquipRequest>().With<HideWearableRequest>().With<IsPerformingFlag>().Build();
    equipAttackFilter_ = &world.Filter().With<EquipRequest>().With<Combat::AttackProcess>().Build();
    removeAttackFilter_ = &world.Filter().With<RemoveEquipRequest>().With<Combat::AttackProcess>().Build();
    upgradeAttackFilter_ = &world.Filter().With<UpgradeEquipRequest>().With<Combat::AttackProcess>().Build();
    // Parked changes wait for the end of the attack, and they also stay parked for as long as the
    // unit carries IsDeadFlag.
    delayEquipFilter_ =
        &world.Filter().With<EquipDelayRequest>().Without<Combat::AttackProcess>().Without<Combat::IsDeadFlag>().Build();
    delayUpgradeFilter_ = &world.Filter()
                               .With<UpgradeEquipDelayRequest>()
                               .Without<Combat::AttackProcess>()
                               .Without<Combat::IsDeadFlag>()
                               .Build();
}

// Three stages in a fixed order: drop the visual half for performing units, park whole changes for
// attacking units, then release what was parked earlier. Units that are neither performing nor
// attacking keep their requests untouched.
void PlayerEquipmentChangeSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& equips = world.GetStash<EquipRequest>();
    auto& removes = world.GetStash<RemoveEquipRequest>();
    auto& upgrades = world.GetStash<UpgradeEquipRequest>();
    auto& shows = world.GetStash<ShowWearableRequest>();
    auto& hides = world.GetStash<HideWearableRequest>();
    auto& delays = world.GetStash<EquipDelayRequest>();
    auto& upgradeDelays = world.GetStash<UpgradeEquipDelayRequest>();

    // Performing: the tool stays shown; what is worn still changes.
    showPerformFilter_->ForEach(shows, [&](Entity unit, ShowWearableRequest&) { shows.Remove(unit); });
    hidePerformFilter_->ForEach(hides, [&](Entity unit, HideWearableRequest&) { hides.Remove(unit); });
    world.Commit();
    // Attacking: park the change until the attack is over.
    equipAttackFilter_->ForEach(equips, [&](Entity unit, EquipRequest& request) {
        // There is one parked change per unit, so the last one in an attack counts: a wear of A
        // followed by a take-off of B leaves just the take-off. The show request goes together
        // with the wear, otherwise the item would appear before its slot and stats change.
        delays.Set(unit, EquipDelayRequest{false, request.equipment, request.type});
        shows.Remove(unit);
        equips.Remove(unit);
    });
    removeAttackFilter_->ForEach(removes, [&](Entity unit, RemoveEquipRequest& request) {
        delays.Set(unit, EquipDelayRequest{true, request.equipment, RequestType::Manual});
        hides.Remove(unit);
        removes.Remove(unit);
    });
    upgradeAttackFilter_->ForEach(upgrades, [&](Entity unit, UpgradeEquipRequest& request) {
        // The list of modifications to remove stays empty, because UnitEquipmentSystem removes
        // them by unit and item and needs no list.
        upgradeDelays.Set(unit, UpgradeEquipDelayRequest{request.equipment, request.removeBonus, {}, request.addBonus,
                                                         std::move(request.addModifications)});
        upgrades.Remove(unit);
    });
    world.Commit();
    // A unit parked just above still has its AttackProcess, so this filter passes it over and its
    // change waits for a later update.
    delayEquipFilter_->ForEach(delays, [&](Entity unit, EquipDelayRequest& delayed) {
        if (delayed.takeOff) {
            removes.Set(unit, RemoveEquipRequest{delayed.equipment, delayed.type});
            hides.Set(unit, HideWearableRequest{delayed.equipment});
        } else {
            // Request and show request come back together, as they were parked together.
            // UnitEquipmentSystem then handles the wear like a fresh one, with its checks made
            // against the slots as they are now.
            equips.Set(unit, EquipRequest{delayed.equipment, delayed.type, false});
            shows.Set(unit, ShowWearableRequest{delayed.equipment});
        }
        delays.Remove(unit);
    });
    delayUpgradeFilter_->ForEach(upgradeDelays, [&](Entity unit, UpgradeEquipDelayRequest& delayed) {
        upgrades.Set(unit, UpgradeEquipRequest{delayed.equipment, delayed.removeBonus, delayed.addBonus,
                                               std::move(delayed.addModifications)});
        upgradeDelays.Remove(unit);
    });
}

PlayerEquipmentAnalyticsSystem::PlayerEquipmentAnalyticsSystem(
    std::shared_ptr<Analytics::IAnalyticEventsSender> analytics, std::shared_ptr<App::ILogger> logger)
    : analytics_(std::move(analytics)), logger_(std::move(logger)) {}

void PlayerEquipmentAnalyticsSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // The preview's requests are copied to the player, so counting the preview as well would
    // report one choice twice.
    equipped_ = &world.Filter().With<EquipIsOnFrame>().Without<PlayerPreview>().Build();
    removed_ = &world.Filter().With<EquipRemovedFrame>().Without<PlayerPreview>().Build();
}

void PlayerEquipmentAnalyticsSystem::OnUpdate(float) {
    if (equipped_->IsEmpty() && removed_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& owners = world.GetStash<UnitEquipmentComponent>();
    equipped_->ForEach(world.GetStash<EquipIsOnFrame>(), [&](Entity unit, EquipIsOnFrame& frame) {
        if (frame.isRestored) {
            return;
        }
        Items::EquipmentAspect aspect(world, frame.equipment);
        // An item that is no longer valid equipment is still logged, under its entity number.
        const std::string id = aspect.IsValid() ? aspect.State().id : NameOf(world, frame.equipment);
        if (logger_) {
            logger_->LogEquip(id);
        }
        // The map is a copy, so completing it for the report leaves the unit's real slots alone.
        std::map<WearableSlot, Entity> worn;
        if (const auto* owner = owners.TryGet(unit)) {
            worn = owner->equipment;
        }
        if (aspect.IsValid()) {
            // The slots may have moved on since the item was put on. If A was put on and taken off
            // in one update, its slot is already empty here, yet this report must show A in it;
            // the take-off pass below then reports the setup without A.
            worn[aspect.Equipment().slot] = frame.equipment;
        }
        if (analytics_) {
            analytics_->SendEquipmentSetup(worn, frame.type);
        }
    });
    removed_->ForEach(world.GetStash<EquipRemovedFrame>(), [&](Entity unit, EquipRemovedFrame& frame) {
        Items::EquipmentAspect aspect(world, frame.equipment);
        const std::string id = aspect.IsValid() ? aspect.State().id : NameOf(world, frame.equipment);
        if (logger_) {
            logger_->LogUnequip(id);
        }
        std::map<WearableSlot, Entity> worn;
        if (const auto* owner = owners.TryGet(unit)) {
            worn = owner->equipment;
        }
        if (aspect.IsValid()) {
            // This mirrors the wear pass: the report shows the setup without the removed item.
            // When the slot is already empty, the erase changes nothing.
            worn.erase(aspect.Equipment().slot);
        }
        if (analytics_) {
            analytics_->SendEquipmentSetup(worn, frame.type);
        }
    });
}

}  // namespace Cobbleton::Units
