#pragma once

#include "app/models/UnitAction.h"

namespace Cobbleton::Units {

// The action kinds of the state machines, registered by class name for the data files. Each makes
// one to three component changes on the unit; none has fields. Stashes are looked up in the world
// acted on; Init creates them and registers the one-frame components a kind raises.

#define COBBLETON_UNIT_ACTION(Name)                                                  \
    class Name final : public UnitAction {                                          \
    public:                                                                         \
        void Init(Kestrel::Ecs::World& world) override;                             \
        void Act(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) override; \
    }

// General kinds.
COBBLETON_UNIT_ACTION(AddIdleStateAction);
COBBLETON_UNIT_ACTION(RemoveIdleStateAction);
COBBLETON_UNIT_ACTION(AddPerformPreparationAction);
COBBLETON_UNIT_ACTION(RemovePerformPreparationAction);
COBBLETON_UNIT_ACTION(AllowInteractAction);
COBBLETON_UNIT_ACTION(BlockInteractAction);
COBBLETON_UNIT_ACTION(AllowMovementAction);
COBBLETON_UNIT_ACTION(BlockMovementAction);
COBBLETON_UNIT_ACTION(AnnounceLostTargetAction);
COBBLETON_UNIT_ACTION(HideCarryItemAction);
COBBLETON_UNIT_ACTION(ShowCarryItemAction);
COBBLETON_UNIT_ACTION(StartLookAtTargetAction);
COBBLETON_UNIT_ACTION(StopLookAtTargetAction);

// Turret kinds.
COBBLETON_UNIT_ACTION(AllowGetIntoTurretAction);
COBBLETON_UNIT_ACTION(BlockGetIntoTurretAction);

// Battle kinds.
COBBLETON_UNIT_ACTION(AddAwakeAction);
COBBLETON_UNIT_ACTION(RemoveAwakeAction);
COBBLETON_UNIT_ACTION(SleepAction);
COBBLETON_UNIT_ACTION(AllowAttackAction);
COBBLETON_UNIT_ACTION(BlockAttackAction);
COBBLETON_UNIT_ACTION(AllowSkillAction);
COBBLETON_UNIT_ACTION(BlockSkillAction);
COBBLETON_UNIT_ACTION(EnterInvincibleAction);
COBBLETON_UNIT_ACTION(ExitInvincibleAction);
COBBLETON_UNIT_ACTION(HideWeaponAction);
COBBLETON_UNIT_ACTION(ShowWeaponAction);
COBBLETON_UNIT_ACTION(UnitAggressionAction);
COBBLETON_UNIT_ACTION(UnitChaseStartedAction);

#undef COBBLETON_UNIT_ACTION

}  // namespace Cobbleton::Units
