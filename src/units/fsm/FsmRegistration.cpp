/*
 * Makes the state type and the decision and action kinds known to the asset registry, so that data
 * files can name them. A new kind has to be added to a list here as well as declared, because
 * nothing registers itself.
 */
#include "units/fsm/FsmRegistration.h"

#include "core/assets/DataAssetRegistry.h"
#include "units/fsm/UnitActions.h"
#include "units/fsm/UnitDecisions.h"
#include "units/fsm/UnitFsmState.h"

namespace Cobbleton::Units {
namespace {

// The comma fold calls Register once for each type, from left to right. Types are given explicitly
// and only the registry is passed as an argument, so a call reads as a plain list.
template <class... Ts>
void RegisterAll(Kestrel::DataAssetRegistry& registry) {
    (registry.Register<Ts>(), ...);
}

}  // namespace

void RegisterFsmDataAssets(Kestrel::DataAssetRegistry& registry) {
    // The state is a single class and neither a decision nor an action, so it needs no list.
    registry.Register<UnitFsmState>();
    RegisterAll<AndUnitDecision, FindTreasureMarkDecision, LostAllTreasureMarksDecision,
                HasInteractionStartedDecision, HasInteractionFinishedDecision, HasInteractTargetDecision,
                HasPerformTargetDecision, LostAllResourceContainersDecision, HasUsedOneSkillDecision,
                IsAnySkillReadyDecision, IsCarryingItemDecision, IsInjuredDecision, IsNotMovingDecision,
                IsPerformFinishedDecision, PerformInProgressDecision, LookAtTargetDecision,
                TargetInAttackRangeDecision, TargetInFrontDecision, TargetInInterestRangeDecision>(registry);
    // Splitting the decisions into general, turret and battle calls is for reading only; every
    // call feeds the same registry.
    RegisterAll<IsTurretReloadingDecision, IsTurretRepairedDecision, IsTurretRepairingDecision,
                OperatorInTurretDecision, TurretHasOperatorDecision, TurretOutOfAmmoDecision>(registry);
    RegisterAll<AttackInProgressDecision, HasBoomerangReturnedDecision, HasRangeWeaponDecision, IsAwokenDecision,
                IsLuckyShotDecision, UnitInBattleDecision>(registry);
    // The three action lists follow the general, turret and battle groups of UnitActions.h, which
    // makes a forgotten kind easy to spot.
    RegisterAll<AddIdleStateAction, RemoveIdleStateAction, AddPerformPreparationAction,
                RemovePerformPreparationAction, AllowInteractAction, BlockInteractAction, AllowMovementAction,
                BlockMovementAction, AnnounceLostTargetAction, HideCarryItemAction, ShowCarryItemAction,
                StartLookAtTargetAction, StopLookAtTargetAction>(registry);
    RegisterAll<AllowGetIntoTurretAction, BlockGetIntoTurretAction>(registry);
    RegisterAll<AddAwakeAction, RemoveAwakeAction, SleepAction, AllowAttackAction, BlockAttackAction,
                AllowSkillAction, BlockSkillAction, EnterInvincibleAction, ExitInvincibleAction, HideWeaponAction,
                ShowWeaponAction, UnitAggressionAction, UnitChaseStartedAction>(registry);
}

}  // namespace Cobbleton::Units
