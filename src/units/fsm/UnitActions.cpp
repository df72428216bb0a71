/*
 * Carries out state-machine actions as small component changes on one entity: flags that block or
 * allow, flags that mark a condition, one-frame signals and slot requests. The action objects hold
 * no data, so one instance can serve many units. Init has to run before Act, because it creates
 * the stashes and registers the one-frame types. Whether a kind uses Add, AddIfAbsent or Set
 * decides what happens when the component is already there.
 */
#include "units/fsm/UnitActions.h"

#include "combat/attack/AttackProcess.h"
#include "combat/enemies/EnemyChaseComponents.h"
#include "combat/health/HealthComponent.h"
#include "combat/skills/SkillComponents.h"
#include "combat/targeting/LookAtTargetFlag.h"
#include "combat/targeting/TargetingComponents.h"
#include "combat/turrets/TurretFlags.h"
#include "items/carry/CarryItemComponents.h"
#include "platform/ecs/World.h"
#include "units/fsm/UnitSleep.h"
#include "units/interaction/InteractionComponents.h"
#include "units/interaction/PerformComponent.h"
#include "units/movement/MovementComponents.h"
#include "units/wearables/WearableRequests.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Units {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;
using Ecs::Common::OneFrame::CleanupOrder;

// Asking for a stash is what creates it, so the results are dropped on purpose.
template <class... Ts>
void Prepare(World& world) {
    (world.GetStash<Ts>(), ...);
}

// Add: a present component stays as it is and the stash logs the error.
template <class T>
void Add(World& world, Entity entity, T value = {}) {
    world.GetStash<T>().Add(entity, std::move(value));
}

// Add if absent.
template <class T>
void AddIfAbsent(World& world, Entity entity, T value = {}) {
    // The value counts only when the component is absent; a present one keeps its fields and,
    // unlike with Add, no error is logged.
    auto& stash = world.GetStash<T>();
    if (!stash.Has(entity)) {
        stash.Set(entity, std::move(value));
    }
}

template <class T>
void Remove(World& world, Entity entity) {
    world.GetStash<T>().Remove(entity);
}

// One-frame types go through here because the registration gets them taken off again in the
// cleanup phase. That is why the actions that raise them have no removing partner.
template <class T>
void RegisterCleanupFrame(World& world) {
    Ecs::Extensions::RegisterOneFrameFilter<T>(world, CleanupOrder::Cleanup);
}

}  // namespace

void AddIdleStateAction::Init(World& world) { Prepare<InIdleStateFlag>(world); }
// Two idle states in a row, with no RemoveIdleStateAction between them, make the second Add log an
// error; the flag itself stays.
void AddIdleStateAction::Act(World& world, Entity entity) { Add<InIdleStateFlag>(world, entity); }

void RemoveIdleStateAction::Init(World& world) { Prepare<InIdleStateFlag>(world); }
void RemoveIdleStateAction::Act(World& world, Entity entity) { Remove<InIdleStateFlag>(world, entity); }

void AddPerformPreparationAction::Init(World& world) { Prepare<PerformPreparation, PerformBlockFlag>(world); }
void AddPerformPreparationAction::Act(World& world, Entity entity) {
    // A preparation already under way keeps its values instead of starting again from 0.
    AddIfAbsent<PerformPreparation>(world, entity, {0});
    Remove<PerformBlockFlag>(world, entity);
}

void RemovePerformPreparationAction::Init(World& world) { Prepare<PerformPreparation, PerformBlockFlag>(world); }
void RemovePerformPreparationAction::Act(World& world, Entity entity) {
    // Mirror of AddPerformPreparationAction: after either action, exactly one of the two
    // components is on the unit, so preparing and being blocked exclude each other.
    Remove<PerformPreparation>(world, entity);
    AddIfAbsent<PerformBlockFlag>(world, entity);
}

void AllowInteractAction::Init(World& world) { Prepare<InteractBlockFlag>(world); }
// Blocks are not counted. After Block, Block, Allow the flag is gone, because the second Block
// added nothing; the movement, attack and turret pairs work the same way.
void AllowInteractAction::Act(World& world, Entity entity) { Remove<InteractBlockFlag>(world, entity); }

void BlockInteractAction::Init(World& world) { Prepare<InteractBlockFlag>(world); }
void BlockInteractAction::Act(World& world, Entity entity) { AddIfAbsent<InteractBlockFlag>(world, entity); }

void AllowMovementAction::Init(World& world) { Prepare<MovementBlockFlag>(world); }
void AllowMovementAction::Act(World& world, Entity entity) { Remove<MovementBlockFlag>(world, entity); }

void BlockMovementAction::Init(World& world) { Prepare<MovementBlockFlag>(world); }
void BlockMovementAction::Act(World& world, Entity entity) { AddIfAbsent<MovementBlockFlag>(world, entity); }

void AnnounceLostTargetAction::Init(World& world) {
    Prepare<Combat::TargetComponent>(world);
    RegisterCleanupFrame<Combat::UnitLostTargetFrame>(world);
}
void AnnounceLostTargetAction::Act(World& world, Entity entity) {
    // The target component is only read and stays on the unit; the signal is all that changes. It
    // is raised while the target still exists, so a unit whose target was destroyed gives no
    // signal.
    const Combat::TargetComponent* target = world.GetStash<Combat::TargetComponent>().TryGet(entity);
    // A destroyed target counts as none.
    if (target != nullptr && world.IsAlive(target->current)) {
        Add<Combat::UnitLostTargetFrame>(world, entity);
    }
}

void HideCarryItemAction::Init(World& world) { RegisterCleanupFrame<Items::CarryItemHideFrame>(world); }
void HideCarryItemAction::Act(World& world, Entity entity) { AddIfAbsent<Items::CarryItemHideFrame>(world, entity); }

void ShowCarryItemAction::Init(World& world) { RegisterCleanupFrame<Items::CarryItemShowFrame>(world); }
void ShowCarryItemAction::Act(World& world, Entity entity) { AddIfAbsent<Items::CarryItemShowFrame>(world, entity); }

void StartLookAtTargetAction::Init(World& world) { Prepare<Combat::LookAtTargetFlag>(world); }
void StartLookAtTargetAction::Act(World& world, Entity entity) {
    // Both fields start out false. If the flag is already present, Add leaves its fields as they
    // are and logs an error, so this does not restart a look in progress.
    Add<Combat::LookAtTargetFlag>(world, entity, {false, false});
}

void StopLookAtTargetAction::Init(World& world) { Prepare<Combat::LookAtTargetFlag>(world); }
void StopLookAtTargetAction::Act(World& world, Entity entity) { Remove<Combat::LookAtTargetFlag>(world, entity); }

void AllowGetIntoTurretAction::Init(World& world) { Prepare<Combat::GetIntoTurretBlockFlag>(world); }
void AllowGetIntoTurretAction::Act(World& world, Entity entity) {
    Remove<Combat::GetIntoTurretBlockFlag>(world, entity);
}

void BlockGetIntoTurretAction::Init(World& world) { Prepare<Combat::GetIntoTurretBlockFlag>(world); }
void BlockGetIntoTurretAction::Act(World& world, Entity entity) {
    AddIfAbsent<Combat::GetIntoTurretBlockFlag>(world, entity);
}

void AddAwakeAction::Init(World& world) { Prepare<ShouldAwakeFlag>(world); }
void AddAwakeAction::Act(World& world, Entity entity) { Add<ShouldAwakeFlag>(world, entity); }

void RemoveAwakeAction::Init(World& world) { Prepare<AwokenFlag>(world); }
// Not the inverse of AddAwakeAction: that one adds ShouldAwakeFlag, this one removes AwokenFlag
// and leaves ShouldAwakeFlag alone.
void RemoveAwakeAction::Act(World& world, Entity entity) { Remove<AwokenFlag>(world, entity); }

void SleepAction::Init(World& world) { Prepare<FallAsleepFlag>(world); }
void SleepAction::Act(World& world, Entity entity) { AddIfAbsent<FallAsleepFlag>(world, entity); }

void AllowAttackAction::Init(World& world) { Prepare<Combat::AttackBlockFlag>(world); }
void AllowAttackAction::Act(World& world, Entity entity) { Remove<Combat::AttackBlockFlag>(world, entity); }

void BlockAttackAction::Init(World& world) { Prepare<Combat::AttackBlockFlag>(world); }
void BlockAttackAction::Act(World& world, Entity entity) { AddIfAbsent<Combat::AttackBlockFlag>(world, entity); }

void AllowSkillAction::Init(World& world) { Prepare<Combat::AllowSkillUsageFlag>(world); }
// Skills work the other way round from attack, movement and interaction: this flag grants
// permission, so a unit without it has none, whereas those three are blocked by a flag being
// present.
void AllowSkillAction::Act(World& world, Entity entity) { Add<Combat::AllowSkillUsageFlag>(world, entity); }

void BlockSkillAction::Init(World& world) {
    Prepare<Combat::AllowSkillUsageFlag, Combat::InvokedSkillFlag, Combat::UsedSkillFlag>(world);
}
void BlockSkillAction::Act(World& world, Entity entity) {
    // Permission goes together with the marks of invoked and used skills, so a later
    // AllowSkillAction does not start with marks left from before the block.
    Remove<Combat::AllowSkillUsageFlag>(world, entity);
    Remove<Combat::InvokedSkillFlag>(world, entity);
    Remove<Combat::UsedSkillFlag>(world, entity);
}

void EnterInvincibleAction::Init(World& world) { Prepare<Combat::InvincibleFlag>(world); }
void EnterInvincibleAction::Act(World& world, Entity entity) { AddIfAbsent<Combat::InvincibleFlag>(world, entity); }

void ExitInvincibleAction::Init(World& world) { Prepare<Combat::InvincibleFlag>(world); }
void ExitInvincibleAction::Act(World& world, Entity entity) { Remove<Combat::InvincibleFlag>(world, entity); }

void HideWeaponAction::Init(World& world) { Prepare<CloseWearableSlotRequest>(world); }
void HideWeaponAction::Act(World& world, Entity entity) {
    // Set overwrites, so a unit holds one close request at a time: a request already there for
    // another slot is replaced by the one for the weapon slot.
    world.GetStash<CloseWearableSlotRequest>().Set(entity, {WearableSlot::Weapon});
}

void ShowWeaponAction::Init(World& world) { Prepare<OpenWearableSlotRequest>(world); }
void ShowWeaponAction::Act(World& world, Entity entity) {
    // Opening has its own request type, so this neither replaces nor cancels a close request
    // already on the unit.
    world.GetStash<OpenWearableSlotRequest>().Set(entity, {WearableSlot::Weapon});
}

void UnitAggressionAction::Init(World& world) { RegisterCleanupFrame<Combat::UnitAggressionFrame>(world); }
// Raised with Add, so a second signal on the same unit before cleanup logs an error instead of
// passing silently, as the carry-item signals do.
void UnitAggressionAction::Act(World& world, Entity entity) { Add<Combat::UnitAggressionFrame>(world, entity); }

void UnitChaseStartedAction::Init(World& world) { RegisterCleanupFrame<Combat::UnitChaseStartedFrame>(world); }
void UnitChaseStartedAction::Act(World& world, Entity entity) {
    Add<Combat::UnitChaseStartedFrame>(world, entity);
}

}  // namespace Cobbleton::Units
