#pragma once

#include <vector>

#include "app/models/UnitDecision.h"
#include "units/fsm/UnitFsmState.h"

namespace Cobbleton::Units {

// The decision kinds of the state machines, registered by class name for the data files.
// Decisions look their stashes up in the world they are asked about (a lookup by type id), so one
// asset serves the exploration and the home world alike; Init creates the stashes up front.

#define COBBLETON_UNIT_DECISION(Name)                                                               \
    class Name final : public UnitDecision {                                                       \
    public:                                                                                        \
        void Init(Kestrel::Ecs::World& world) override;                                            \
        bool Decide(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity, float deltaTime) override; \
    }

// True when every condition holds; all are asked every time (a turning decision inside turns the
// unit even after an earlier condition failed); empty: true.
class AndUnitDecision final : public UnitDecision {
public:
    std::vector<Condition> conditions;

    void ReadJson(const Kestrel::Json::Reader& reader) override;
    // An empty decision, or one that contains this decision (directly or further in), fails the
    // label.
    void OnLinksBound() override;
    void Init(Kestrel::Ecs::World& world) override;
    bool Decide(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity, float deltaTime) override;

private:
    bool initializing_ = false;
};

// Forward dotted with the unit direction to the current target above frontDot.
class TargetInFrontDecision final : public UnitDecision {
public:
    float frontDot = 0.75f;

    void ReadJson(const Kestrel::Json::Reader& reader) override;
    void Init(Kestrel::Ecs::World& world) override;
    bool Decide(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity, float deltaTime) override;
};

// General kinds.
COBBLETON_UNIT_DECISION(FindTreasureMarkDecision);
COBBLETON_UNIT_DECISION(LostAllTreasureMarksDecision);
COBBLETON_UNIT_DECISION(HasInteractionStartedDecision);
COBBLETON_UNIT_DECISION(HasInteractionFinishedDecision);
COBBLETON_UNIT_DECISION(HasInteractTargetDecision);
COBBLETON_UNIT_DECISION(HasPerformTargetDecision);
COBBLETON_UNIT_DECISION(LostAllResourceContainersDecision);
COBBLETON_UNIT_DECISION(HasUsedOneSkillDecision);
COBBLETON_UNIT_DECISION(IsAnySkillReadyDecision);
COBBLETON_UNIT_DECISION(IsCarryingItemDecision);
COBBLETON_UNIT_DECISION(IsInjuredDecision);
COBBLETON_UNIT_DECISION(IsNotMovingDecision);
COBBLETON_UNIT_DECISION(IsPerformFinishedDecision);
COBBLETON_UNIT_DECISION(PerformInProgressDecision);
// Turns the unit one step toward its current target; true once it faces it.
COBBLETON_UNIT_DECISION(LookAtTargetDecision);
COBBLETON_UNIT_DECISION(TargetInAttackRangeDecision);
COBBLETON_UNIT_DECISION(TargetInInterestRangeDecision);

// Turret kinds.
COBBLETON_UNIT_DECISION(IsTurretReloadingDecision);
COBBLETON_UNIT_DECISION(IsTurretRepairedDecision);
COBBLETON_UNIT_DECISION(IsTurretRepairingDecision);
COBBLETON_UNIT_DECISION(OperatorInTurretDecision);
COBBLETON_UNIT_DECISION(TurretHasOperatorDecision);
COBBLETON_UNIT_DECISION(TurretOutOfAmmoDecision);

// Battle kinds.
COBBLETON_UNIT_DECISION(AttackInProgressDecision);
COBBLETON_UNIT_DECISION(HasBoomerangReturnedDecision);
COBBLETON_UNIT_DECISION(HasRangeWeaponDecision);
COBBLETON_UNIT_DECISION(IsAwokenDecision);
COBBLETON_UNIT_DECISION(IsLuckyShotDecision);
COBBLETON_UNIT_DECISION(UnitInBattleDecision);

#undef COBBLETON_UNIT_DECISION

}  // namespace Cobbleton::Units
