/*
 * Carries a turret from its first payment through repair, firing and reloading, and mirrors each
 * stage in its views and its saved record. The systems here don't call one another: they pass work
 * on through flags and one-frame components set on the turret entity. An empty clip raises
 * TurretOutOfAmmoFlag, a price or time reload holds TurretReloadingFlag while it runs and ends by
 * setting ShouldLoadTurretClipFlag, and the clip system then makes the turret ready to fire.
 * One-frame marks have to be read before the world's cleanup, so the update order of the systems
 * matters. IsDirtyFlag collects changes until the serialization system writes them out.
 */
#include "combat/turrets/TurretSystems.h"

#include <fmt/format.h>

#include "app/interfaces/ILogger.h"
#include "buildings/repair/RepairComponents.h"
#include "combat/attack/AttackComponent.h"
#include "combat/attack/AttackProcess.h"
#include "combat/components/DamageComponents.h"
#include "combat/modifications/AddModifications.h"
#include "combat/modifications/ModificationStorage.h"
#include "combat/records/TurretBuildingState.h"
#include "combat/targeting/TargetingComponents.h"
#include "combat/turrets/TurretComponents.h"
#include "combat/turrets/TurretFlags.h"
#include "fx/IVFXPlayer.h"
#include "items/components/ItemStorage.h"
#include "items/receivers/ItemReceiver.h"
#include "items/storage/ItemStorageComponents.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/components/WorldObjectComponent.h"
#include "ui/common/CommonControls.h"
#include "units/Unit.h"
#include "units/components/PlayerComponents.h"
#include "units/player/PlayerComponents.h"
#include "world/ControlledByPlayer.h"
#include "world/actions/UnlockComponents.h"
#include "world/common/EffectsComponent.h"
#include "world/database/IsDirtyFlag.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Combat {

using Ecs::Common::OneFrame::CleanupOrder;
using Kestrel::Ecs::Entity;


namespace {

// Asks TurretSerializationSystem for a save. Several marks before its next update still lead to
// one write, because the flag is either present or absent.
void MarkDirty(Kestrel::Ecs::World& world, Entity entity) { world.GetStash<Ecs::Database::IsDirtyFlag>().Set(entity, {}); }

// Does nothing for a turret without a zone view, or when the view's object is gone, so callers
// needn't check for either.
void SetZoneActive(Kestrel::Ecs::World& world, Entity turret, bool active) {
    if (const auto* view = world.GetStash<TurretInputZoneView>().TryGet(turret)) {
        if (auto* zone = view->inputZone.Get()) {
            zone->SetActive(active);
        }
    }
}

}  // namespace

// --- Reloads ---

void TurretStartPriceReloadSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<TurretStartPriceReloadFrame>(world, CleanupOrder::Cleanup);
    // The two Without flags stop a second start. TurretReloadingFlag covers the wait for the
    // payment; TurretReloadPricePaidFlag covers the gap after it, when the turret still carries
    // TurretOutOfAmmoFlag until the clip system has run.
    turrets = &world.Filter()
                   .With<TurretPriceReloadComponent>()
                   .With<TurretOutOfAmmoFlag>()
                   .With<Items::ItemStorageZoneOwner>()
                   .Without<TurretReloadPricePaidFlag>()
                   .Without<TurretReloadingFlag>()
                   .Build();
    players = &world.Filter().With<Units::PlayerUnitStateComponent>().Without<Items::ItemStorageChangedFrame>().Build();
}

// Points the turret's own storage zone at the reload price and marks the turret as reloading.
// After that, TurretInputSystem watches the zone and raises TurretReloadRequest once it is filled.
void TurretStartPriceReloadSystem::OnUpdate(float) {
    if (turrets->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& owners = world.GetStash<Items::ItemStorageZoneOwner>();
    auto& storages = world.GetStash<Items::ItemStorage>();
    auto& receivers = world.GetStash<Items::ItemReceiver>();
    auto& prices = world.GetStash<TurretPriceReloadComponent>();
    for (const Entity turret : *turrets) {
        const Entity zone = owners.Get(turret).storageZone;
        // The earlier payment has to go first: left in the zone, it would be saved as paid towards
        // this reload. The item list is a handle that may already be released, so that is tested
        // before it is used.
        if (auto* storage = storages.TryGet(zone); storage != nullptr && !storage->items.IsReleased()) {
            storage->items->clear();
        }
        if (auto* receiver = receivers.TryGet(zone)) {
            // The wanted items are replaced as a whole, so nothing of the former price, such as
            // the building price, stays in the receiver.
            receiver->items = prices.Get(turret).reloadPrice;
            receiver->receiveSteps.clear();
        }
        // The mark goes on the player units, not on the zone. TurretInputSystem looks for it on
        // the zone, so this doesn't count as a payment.
        for (const Entity player : *players) {
            world.GetStash<Items::ItemStorageChangedFrame>().Set(player, Items::ItemStorageChangedFrame::Create());
        }
        world.GetStash<TurretStartPriceReloadFrame>().Set(turret, {});
        world.GetStash<TurretReloadingFlag>().Set(turret, {});
        // A load flag left on would let TurretClipSystem end the reload at once, before anything
        // is paid.
        world.GetStash<ShouldLoadTurretClipFlag>().Remove(turret);
        MarkDirty(world, turret);
    }
}

void TurretCompletePriceReloadSystem::OnAwake() {
    requests = &World()->Filter().With<TurretReloadRequest>().Build();
}

// Ends a price reload once the zone is filled. The clip itself is handed over to TurretClipSystem
// through ShouldLoadTurretClipFlag.
void TurretCompletePriceReloadSystem::OnUpdate(float) {
    if (requests->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    for (const Entity turret : *requests) {
        // Needed before the reloading flag goes: the turret is still out of ammo here, and without
        // this flag TurretStartPriceReloadSystem would match it again and ask for the price a
        // second time.
        world.GetStash<TurretReloadPricePaidFlag>().Set(turret, {});
        world.GetStash<ShouldLoadTurretClipFlag>().Set(turret, {});
        world.GetStash<TurretReloadingFlag>().Remove(turret);
        // The request is taken off by hand. If it stayed, every later update would grant another
        // paid reload.
        world.GetStash<TurretReloadRequest>().Remove(turret);
    }
}

void TurretTimeReloadSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<TurretStartTimeReloadFrame>(world, CleanupOrder::Cleanup);
    Ecs::Extensions::RegisterOneFrameFilter<TurretCompleteTimeReloadFrame>(world, CleanupOrder::Cleanup);
    // TurretReloadingFlag is shared with the price reload, so a turret waiting for payment doesn't
    // start its timer. TurretReloadTimePassedFlag does for time what the paid flag does for price:
    // it blocks a restart until the clip is loaded.
    starting = &world.Filter()
                    .With<TurretTimeReloadComponent>()
                    .With<TurretOutOfAmmoFlag>()
                    .Without<TurretTimeReloadingFlag>()
                    .Without<TurretReloadingFlag>()
                    .Without<TurretReloadTimePassedFlag>()
                    .Build();
    counting = &world.Filter()
                    .With<TurretTimeReloadComponent>()
                    .With<TurretOutOfAmmoFlag>()
                    .With<TurretTimeReloadingFlag>()
                    .With<TurretReloadingFlag>()
                    .Without<TurretReloadTimePassedFlag>()
                    .Build();
}

// Counts running reloads down first, then starts new ones and charges them this frame's time too.
// With a reload time of 2 and steps of 0.5, the starting update leaves 1.5, and the reload
// completes on the third update after it.
void TurretTimeReloadSystem::OnUpdate(float deltaTime) {
    Kestrel::Ecs::World& world = *World();
    auto& reloads = world.GetStash<TurretTimeReloadComponent>();
    const auto count = [&world, deltaTime](Entity turret, TurretTimeReloadComponent& reload) {
        reload.remainReloadTime -= deltaTime;
        // The remainder isn't clamped, so it can end below zero: 0.1 left and a step of 0.25 leave
        // -0.15. The next start sets it back to the full time.
        if (reload.remainReloadTime <= 0) {
            world.GetStash<TurretCompleteTimeReloadFrame>().Set(turret, {});
            world.GetStash<TurretReloadTimePassedFlag>().Set(turret, {});
            world.GetStash<ShouldLoadTurretClipFlag>().Set(turret, {});
            world.GetStash<TurretReloadingFlag>().Remove(turret);
            world.GetStash<TurretTimeReloadingFlag>().Remove(turret);
        }
    };
    // Those counting from before this frame; a reload started now counts in its start below.
    if (!counting->IsEmpty()) {
        for (const Entity turret : *counting) {
            count(turret, reloads.Get(turret));
        }
    }
    if (!starting->IsEmpty()) {
        for (const Entity turret : *starting) {
            // All start flags are set before the count below, because a reload time no longer than
            // this frame completes at once. The count then takes the reloading flags off and sets
            // ShouldLoadTurretClipFlag; done the other way round, the start would undo the
            // completion.
            world.GetStash<TurretStartTimeReloadFrame>().Set(turret, {});
            world.GetStash<TurretReloadingFlag>().Set(turret, {});
            world.GetStash<TurretTimeReloadingFlag>().Set(turret, {});
            world.GetStash<ShouldLoadTurretClipFlag>().Remove(turret);
            auto& reload = reloads.Get(turret);
            reload.remainReloadTime = reload.reloadTime;
            count(turret, reload);
        }
    }
}

void TurretClipSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // Despite its name, TurretClipReloadedFlag is registered as a one-frame mark. The two cleanup
    // systems at the end need it, so they have to run between this system and the world's cleanup.
    Ecs::Extensions::RegisterOneFrameFilter<TurretClipReloadedFlag>(world, CleanupOrder::Cleanup);
    Ecs::Extensions::RegisterOneFrameFilter<TurretOutOfAmmoFrame>(world, CleanupOrder::Cleanup);
    reloading = &world.Filter()
                     .With<TurretClipComponent>()
                     .With<TurretOutOfAmmoFlag>()
                     .With<ShouldLoadTurretClipFlag>()
                     .Build();
    // Turrets out of ammo are left out, so a clip already refilled for the next round loses no
    // shots during the reload.
    shooting = &world.Filter().With<TurretClipComponent>().With<DoAttackFrame>().Without<TurretOutOfAmmoFlag>().Build();
    loaded = &world.Filter().With<TurretClipComponent>().Without<TurretOutOfAmmoFlag>().Build();
}

// Works in three steps: finish reloads that are due, take one shot per attacking turret, then look
// for empty clips. With 1 shot left and a clip size of 10, an attack brings the count to 0, and
// the last step sets it to 10 and raises the out-of-ammo marks.
void TurretClipSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& clips = world.GetStash<TurretClipComponent>();
    if (!reloading->IsEmpty()) {
        for (const Entity turret : *reloading) {
            // The shot count isn't touched here, because it was already refilled when the clip ran
            // empty. Finishing a reload means dropping the flags and announcing it for one frame.
            world.GetStash<TurretOutOfAmmoFlag>().Remove(turret);
            world.GetStash<ShouldLoadTurretClipFlag>().Remove(turret);
            world.GetStash<TurretClipReloadedFlag>().Set(turret, {});
            MarkDirty(world, turret);
        }
    }
    if (!shooting->IsEmpty()) {
        for (const Entity turret : *shooting) {
            clips.Get(turret).remainShots -= 1;
            MarkDirty(world, turret);
        }
    }
    if (!loaded->IsEmpty()) {
        for (const Entity turret : *loaded) {
            auto& clip = clips.Get(turret);
            // Tests the count rather than the attack, so a turret that arrives with 0 shots, from
            // a saved record for instance, is sent into a reload without having fired.
            if (clip.remainShots > 0) {
                continue;
            }
            // Refilled at the moment of emptying, not at the end of the reload. Until
            // TurretOutOfAmmoFlag is gone, this number therefore doesn't mean that the turret can
            // fire.
            clip.remainShots = clip.shotsBeforeReload;
            // The frame mark tells TurretOutOfAmmoGetOutSystem once that the clip ran out; the
            // flag lasts through the whole reload.
            world.GetStash<TurretOutOfAmmoFrame>().Set(turret, {});
            world.GetStash<TurretOutOfAmmoFlag>().Set(turret, {});
        }
    }
}

void TurretOutOfAmmoGetOutSystem::OnAwake() {
    emptied = &World()->Filter().With<TurretOutOfAmmoFrame>().With<TurretHasOperator>().Build();
}

// Reacts to the one-frame mark, so an operator is asked to leave once per emptied clip, not on
// every update of the reload.
void TurretOutOfAmmoGetOutSystem::OnUpdate(float) {
    if (emptied->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    for (const Entity turret : *emptied) {
        // The order to get out goes on the operator, not on the turret. The operator may have died
        // since it was stored, so it is checked first.
        const Entity operatorUnit = world.GetStash<TurretHasOperator>().Get(turret).entity;
        if (operatorUnit.IsAlive()) {
            world.GetStash<ShouldGetOutOfTurretFlag>().Set(operatorUnit, {});
        }
    }
}

// --- Repair ---

void TurretRepairingSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    completed = &world.Filter().With<TurretComponent>().With<Buildings::RepairCompleteFrame>().Build();
    sides = &world.Filter().With<Units::PlayerComponent>().Build();
}

// Turns a turret whose repair has finished into one that can fight, by giving it attack, target,
// team and modification components. Set puts in fresh values, so earlier contents of these
// components don't carry over.
void TurretRepairingSystem::OnUpdate(float) {
    if (completed->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    if (sides->IsEmpty()) {
        // A turret needs a side for its team. The throw comes before the loop, so no turret is
        // left half set up when there is no player entity.
        throw std::logic_error("The source sequence is empty.");
    }
    const Entity side = *sides->begin();
    for (const Entity turret : *completed) {
        world.GetStash<AttackComponent>().Set(turret, AttackComponent{});
        world.GetStash<TargetComponent>().Set(turret, TargetComponent{});
        world.GetStash<TeamComponent>().Set(turret, TeamComponent{side});
        world.GetStash<ModificationStorage>().Set(turret, ModificationStorage{});
        world.GetStash<TurretRepairedFlag>().Set(turret, {});
        world.GetStash<TurretRepairingProcess>().Remove(turret);
        // The modifications are requested through a separate one-frame entity that names the
        // turret in both entity fields. The turret's empty ModificationStorage is set before the
        // request exists.
        const Entity request = Ecs::Extensions::CreateOneFrameEntity(world);
        world.GetStash<AddModifications>().Set(
            request, AddModifications{turret, turret, world.GetStash<TurretComponent>().Get(turret).modifications});
    }
}

// --- Payment zone and exit button ---

void TurretInputSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<TurretStorageFilledFrame>(world, CleanupOrder::Cleanup);
    // The changed mark limits the work to zones whose contents moved this frame; a full zone that
    // nobody touches raises no new request.
    zones = &world.Filter()
                 .With<Items::ItemStorageZone>()
                 .With<Items::ItemReceiver>()
                 .With<Items::ItemStorageChangedFrame>()
                 .With<TurretInputZone>()
                 .Build();
    world.GetAspectFactory<Items::ItemReceiverAspect>();
}

void TurretInputSystem::OnUpdate(float) {
    if (zones->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& aspects = world.GetAspectFactory<Items::ItemReceiverAspect>();
    for (const Entity zone : *zones) {
        const Entity turret = world.GetStash<Items::ItemStorageZone>().Get(zone).owner;
        // A zone can outlive its turret, and flags must not be set on a dead entity.
        if (!turret.IsAlive()) {
            continue;
        }
        if (aspects.Get(zone).IsFilled()) {
            // The same zone takes both prices, and the lock tells them apart. On a locked turret a
            // full zone pays for the building, so unlocking and repair are requested; on an
            // unlocked one it pays for a reload.
            if (world.GetStash<Ecs::Actions::IsLocked>().Has(turret)) {
                world.GetStash<Ecs::Actions::UnlockRequest>().Set(turret, {});
                world.GetStash<Buildings::RepairRequest>().Set(turret, {});
                world.GetStash<TurretRepairingProcess>().Set(turret, {});
            } else {
                world.GetStash<TurretReloadRequest>().Set(turret, {});
            }
            world.GetStash<TurretStorageFilledFrame>().Set(turret, {});
        }
        // Partial payments are saved as well: with 3 of 5 items delivered, the zone isn't filled,
        // but the 3 still reach the record.
        MarkDirty(world, turret);
    }
}

void TurretExitButtonViewSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    views = &world.Filter().With<TurretExitButtonView>().Build();
    jumpedIn = &world.Filter().With<PlayerTurretUsageFinishedFrame>().With<OperatorInTurretFlag>().Build();
    jumpingOut = &world.Filter().With<StartGetOutFromTurretFrame>().Build();
    firing = &world.Filter()
                  .With<TurretHasOperator>()
                  .With<Units::ControlledByPlayer>()
                  .With<DoAttackFrame>()
                  .Build();
}

// Follows the first view found and measures how long the player has gone without firing. With a
// highlight time of 3, the button starts pulsing after 3 seconds of silence, and the next shot
// brings it back to its normal size.
void TurretExitButtonViewSystem::OnUpdate(float deltaTime) {
    if (views->IsEmpty()) {
        return;
    }
    TurretExitButtonView& view = World()->GetStash<TurretExitButtonView>().Get(*views->begin());
    auto* button = view.button.Get();
    if (!jumpedIn->IsEmpty() && !view.isActive) {
        // Everything starts over for each stay in a turret. The scale is reset too, because the
        // last exit may have stopped the pulse halfway.
        view.time = 0;
        view.isHighlighted = false;
        view.isActive = true;
        if (button != nullptr) {
            button->SetLocalScale({1, 1, 1});
        }
    }
    // Tested after the entry, so if both marks appear in one update the button ends up inactive.
    if (!jumpingOut->IsEmpty() && view.isActive) {
        view.isActive = false;
        tween.Kill();
    }
    if (!view.isActive) {
        return;
    }
    if (!firing->IsEmpty()) {
        view.time = 0;
    } else {
        view.time += deltaTime;
    }
    const bool highlight = view.time >= view.timeToHighlight;
    // Tweens start only when the state changes. Without this return, a new one would begin on
    // every update and the pulse would never get past its first step.
    if (highlight == view.isHighlighted) {
        return;
    }
    // Stored before the button is tested, so a missing button doesn't bring the code back here on
    // every update.
    view.isHighlighted = highlight;
    tween.Kill();
    if (button == nullptr) {
        return;
    }
    if (highlight) {
        tween = Kestrel::Tween::Scale(*button, view.size, view.duration);
        // -1 loops without end, growing and shrinking in turn, until the tween is killed by a
        // shot, an exit or Dispose.
        tween.SetLoops(-1, Kestrel::Tween::LoopType::Yoyo);
    } else {
        tween = Kestrel::Tween::Scale(*button, 1.0f, view.stopDuration);
    }
}

void TurretExitButtonViewSystem::Dispose() {
    tween.Kill();
    // The filter stays null if OnAwake never ran. Otherwise the views are switched off, so that a
    // view that outlives this system isn't left active.
    if (World() != nullptr && views != nullptr) {
        auto& stash = World()->GetStash<TurretExitButtonView>();
        for (const Entity entity : *views) {
            stash.Get(entity).isActive = false;
        }
    }
    Ecs::Systems::SimpleLateUpdateSystem<>::Dispose();
}

// --- Damage log ---

TurretDamageSystem::TurretDamageSystem(std::shared_ptr<App::ILogger> logger) : logger(std::move(logger)) {}

void TurretDamageSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    manned = &world.Filter().With<TurretComponent>().With<Units::ControlledByPlayer>().Build();
    damages = &world.Filter().With<Damage>().Build();
}

// Compares each damage entity with each turret under player control and logs one entry per match,
// so two hits in a frame give two entries.
void TurretDamageSystem::OnUpdate(float) {
    if (manned->IsEmpty() || damages->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& damageStash = world.GetStash<Damage>();
    auto& turretStash = world.GetStash<TurretComponent>();
    for (const Entity turret : *manned) {
        for (const Entity entity : *damages) {
            const Damage& damage = damageStash.Get(entity);
            if (damage.applier == turret) {
                logger->LogTurretDamage(turretStash.Get(turret).id, damage.value);
            }
        }
    }
}

// --- Views ---

void TurretAttackAnimationSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // These two filters split the unbroken turrets by AttackBlockFlag. A broken turret is in
    // neither, so its animator keeps the last state it was given.
    allowed = &world.Filter()
                   .With<TurretAnimator>()
                   .Without<Buildings::BrokenObjectComponent>()
                   .Without<AttackBlockFlag>()
                   .Build();
    blocked = &world.Filter()
                   .With<TurretAnimator>()
                   .Without<Buildings::BrokenObjectComponent>()
                   .With<AttackBlockFlag>()
                   .Build();
}

void TurretAttackAnimationSystem::OnUpdate(float) {
    auto& animators = World()->GetStash<TurretAnimator>();
    for (const Entity turret : *allowed) {
        animators.Get(turret).SetAttacking(true);
    }
    for (const Entity turret : *blocked) {
        animators.Get(turret).SetAttacking(false);
    }
}

void TurretTimeReloadViewSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    started = &world.Filter()
                   .With<TurretTimeReloadView>()
                   .With<TurretTimeReloadComponent>()
                   .With<TurretStartTimeReloadFrame>()
                   .Build();
    completed = &world.Filter()
                     .With<TurretTimeReloadView>()
                     .With<TurretTimeReloadComponent>()
                     .With<TurretCompleteTimeReloadFrame>()
                     .Build();
    views = &world.Filter().With<TurretTimeReloadView>().With<TurretTimeReloadComponent>().Build();
}

void TurretTimeReloadViewSystem::OnUpdate(float) {
    if (views->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& bars = world.GetStash<TurretTimeReloadView>();
    auto& reloads = world.GetStash<TurretTimeReloadComponent>();
    // Showing comes before hiding. A very short reload carries both marks in the same frame, and
    // its bar has to end up hidden.
    for (const Entity turret : *started) {
        if (auto* bar = bars.Get(turret).progressBar.Get()) {
            bar->SetActive(true);
        }
    }
    for (const Entity turret : *completed) {
        if (auto* bar = bars.Get(turret).progressBar.Get()) {
            bar->SetActive(false);
        }
    }
    for (const Entity turret : *views) {
        const auto& reload = reloads.Get(turret);
        // The bar runs from full to empty: 1.5 of 2 seconds left gives 0.75. A reload time of zero
        // is skipped to avoid dividing by it.
        if (auto* bar = bars.Get(turret).progressBar.Get(); bar != nullptr && reload.reloadTime > 0) {
            bar->SetFill01(reload.remainReloadTime / reload.reloadTime);
        }
    }
}

TurretRepairingViewSystem::TurretRepairingViewSystem(std::shared_ptr<Fx::IVFXPlayer> vfxPlayer)
    : vfxPlayer(std::move(vfxPlayer)) {}

void TurretRepairingViewSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    unlocked = &world.Filter()
                    .With<TurretComponent>()
                    .With<Ecs::Actions::ObjectUnlockedFrame>()
                    .With<Ecs::Common::EffectsComponent>()
                    .With<Units::UnitLifecycleTokens>()
                    .Build();
    constructed = &world.Filter()
                       .With<BrokenTurretView>()
                       .With<TurretAnimator>()
                       .With<Buildings::RepairCompleteFrame>()
                       .Build();
    completed = &world.Filter().With<BrokenTurretView>().With<Buildings::RepairCompleteFrame>().Build();
}

void TurretRepairingViewSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    if (!unlocked->IsEmpty()) {
        auto& effects = world.GetStash<Ecs::Common::EffectsComponent>();
        auto& tokens = world.GetStash<Units::UnitLifecycleTokens>();
        for (const Entity turret : *unlocked) {
            const auto& component = effects.Get(turret);
            bool exists = false;
            const Fx::PointedVFX& effect = component.GetEffect("repair", exists);
            // The settings are read only once the effect is known to exist, and a missing point,
            // effect or player just means that nothing is played. The repair itself doesn't depend
            // on it.
            auto* point = exists ? component.settings->points.GetPoint(effect.point) : nullptr;
            if (exists && point != nullptr && effect.vfx && vfxPlayer) {
                vfxPlayer->PlayVfx(*effect.vfx.Get(), *point, 1.0f, tokens.Get(turret).destroyToken);
            }
        }
    }
    // Each turret in the constructed filter is also in this one, so the early return can't miss an
    // animation.
    if (completed->IsEmpty()) {
        return;
    }
    auto& looks = world.GetStash<BrokenTurretView>();
    const auto switchLooks = [](const BrokenTurretView& view) {
        if (auto* broken = view.broken.Get()) {
            broken->SetActive(false);
        }
        if (auto* repaired = view.repaired.Get()) {
            repaired->SetActive(true);
        }
    };
    // Animated turrets go first, because the loop after this one removes the view they need. The
    // repaired model is switched on before its construction animation is started.
    for (const Entity turret : *constructed) {
        switchLooks(looks.Get(turret));
        world.GetStash<TurretAnimator>().Get(turret).PlayConstruct();
    }
    for (const Entity turret : *completed) {
        switchLooks(looks.Get(turret));
        // With the view gone, the turret no longer matches these filters, so the change of model
        // happens once.
        looks.Remove(turret);
    }
}

void TurretInputZoneViewSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    reloadStarted = &world.Filter().With<TurretComponent>().With<TurretStartPriceReloadFrame>().Build();
    filled = &world.Filter().With<TurretComponent>().With<TurretStorageFilledFrame>().Build();
}

// The zone appears when a price reload starts and disappears when it has been filled, whether for
// the building or for a reload. If both marks are present, hiding comes last and wins.
void TurretInputZoneViewSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    for (const Entity turret : *reloadStarted) {
        SetZoneActive(world, turret, true);
    }
    for (const Entity turret : *filled) {
        SetZoneActive(world, turret, false);
    }
}

// --- Saved record ---

TurretSerializationSystem::TurretSerializationSystem(std::shared_ptr<Stages::IStageStateRepository> repository,
                                                     std::shared_ptr<Stages::CurrentStageProvider> stageProvider)
    : repository(std::move(repository)), stageProvider(std::move(stageProvider)) {}

void TurretSerializationSystem::OnAwake() {
    dirty = &World()
                 ->Filter()
                 .With<TurretComponent>()
                 .With<Stages::WorldObjectComponent>()
                 .With<Ecs::Database::IsDirtyFlag>()
                 .Build();
}

// Writes each marked turret into the current stage's records, updating an existing record in place
// or adding a new one. Each turret has its own try block, so a failure with one doesn't keep the
// others from being saved.
void TurretSerializationSystem::OnUpdate(float) {
    if (dirty->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    const std::string stageId = stageProvider->Id().value_or(std::string());
    for (const Entity turret : *dirty) {
        try {
            const auto& worldObject = world.GetStash<Stages::WorldObjectComponent>().Get(turret);
            const bool locked = world.GetStash<Ecs::Actions::IsLocked>().Has(turret);
            Kestrel::OrderedDictionary<std::string, int> pricePaid;
            if (const auto* owner = world.GetStash<Items::ItemStorageZoneOwner>().TryGet(turret)) {
                // What lies in the zone is the payment so far, for the building or for the reload.
                // Without a zone or a live item list, the paid list stays empty.
                if (const auto* storage = world.GetStash<Items::ItemStorage>().TryGet(owner->storageZone);
                    storage != nullptr && !storage->items.IsReleased()) {
                    for (const auto& [id, item] : *storage->items) {
                        pricePaid[id] = item.count;
                    }
                }
            }
            int remainShots = 0;
            // A reload under way saves no shots, so that it and its payment come back.
            if (!locked && !world.GetStash<TurretReloadingFlag>().Has(turret)) {
                if (const auto* clip = world.GetStash<TurretClipComponent>().TryGet(turret)) {
                    remainShots = clip->remainShots;
                }
            }
            std::shared_ptr<World::WorldObjectState> existing;
            if (repository->TryGetObjectState(stageId, worldObject.modelId, worldObject.uniqueId, existing) &&
                existing) {
                // A record of another type under the same id isn't overwritten, so this turret's
                // state goes unsaved. The set of stage and unique id pairs limits the error to one
                // message per pair.
                if (auto* record = dynamic_cast<TurretBuildingState*>(existing.get())) {
                    record->pricePaid = std::move(pricePaid);
                    record->isRepaired = !locked;
                    record->remainShots = remainShots;
                } else if (loggedClashes.emplace(stageId, worldObject.uniqueId).second) {
                    Kestrel::Engine::Debug::LogError(fmt::format(
                        "Stage \"{}\": the record under the unique id \"{}\" is \"{}\", not \"{}\"; it is left as it is",
                        stageId, worldObject.uniqueId, existing->type, TurretBuildingState::TypeName));
                }
            } else {
                auto record = std::make_shared<TurretBuildingState>(worldObject.modelId, worldObject.uniqueId);
                record->pricePaid = std::move(pricePaid);
                record->isRepaired = !locked;
                record->remainShots = remainShots;
                repository->AddObjectState(stageId, std::move(record));
            }
        } catch (const std::exception& error) {
            Kestrel::Engine::Debug::LogException(error);
        }
        // Removed after a failure as well, so a turret that can't be saved isn't tried again on
        // each update but waits for its next change.
        world.GetStash<Ecs::Database::IsDirtyFlag>().Remove(turret);
    }
}

// --- Cleanup ---

void TurretTimeReloadCleanupSystem::OnAwake() {
    passed = &World()->Filter().With<TurretReloadTimePassedFlag>().With<TurretClipReloadedFlag>().Build();
}

// Clears the block on a new time reload once the clip is loaded. If the one-frame mark were
// missed, the flag would stay and the turret could not start its timer at the next empty clip.
void TurretTimeReloadCleanupSystem::OnUpdate(float) {
    for (const Entity turret : *passed) {
        World()->GetStash<TurretReloadTimePassedFlag>().Remove(turret);
    }
}

void TurretPriceReloadCleanupSystem::OnAwake() {
    paid = &World()->Filter().With<TurretReloadPricePaidFlag>().With<TurretClipReloadedFlag>().Build();
}

// Does the same for the price reload: a paid flag that stayed on would keep the next empty clip
// from asking for its price.
void TurretPriceReloadCleanupSystem::OnUpdate(float) {
    for (const Entity turret : *paid) {
        World()->GetStash<TurretReloadPricePaidFlag>().Remove(turret);
    }
}

}  // namespace Cobbleton::Combat
