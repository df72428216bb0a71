#pragma once

#include "platform/ecs/World.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Combat {
struct HealthComponent;
struct HealthChangedFrame;
}  // namespace Cobbleton::Combat

namespace Cobbleton::Units {

struct Stats;
struct UnitStatsComponent;
struct StatModifierStorage;
struct MovementComponent;
struct RotationComponent;
struct ChangeUnitBaseStats;
struct AddUnitStatsBonus;
struct RemoveUnitStatsBonus;
struct AddStatModifierRequest;
struct RemoveStatModifierRequest;
struct UnitStatsUpdatedFrame;

// Applies the stat requests once per frame, in a fixed order (base changes, bonus adds, bonus
// removes, modifier adds, modifier removes), consuming each request entity. Keeps current health
// in proportion to a changed maximum and copies the speeds into the movement components.
class UnitStatsSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    enum class Step { BaseChange, BonusAdd, BonusRemove, ModifierAdd, ModifierRemove };

    // The common procedure around one step for the target unit. `replaced` is a stored modifier
    // that an add takes off modifiedStats before the old maximum is read.
    // False (nothing changed) when the unit lacks a component the step needs.
    bool Apply(Kestrel::Ecs::Entity unit, Step step, const Stats& value, const Stats* replaced = nullptr);

    Kestrel::Ecs::Filter* changeBaseFilter_ = nullptr;
    Kestrel::Ecs::Filter* addBonusFilter_ = nullptr;
    Kestrel::Ecs::Filter* removeBonusFilter_ = nullptr;
    Kestrel::Ecs::Filter* addModifierFilter_ = nullptr;
    Kestrel::Ecs::Filter* removeModifierFilter_ = nullptr;

    Kestrel::Ecs::Stash<ChangeUnitBaseStats>* changeBase_ = nullptr;
    Kestrel::Ecs::Stash<AddUnitStatsBonus>* addBonus_ = nullptr;
    Kestrel::Ecs::Stash<RemoveUnitStatsBonus>* removeBonus_ = nullptr;
    Kestrel::Ecs::Stash<AddStatModifierRequest>* addModifier_ = nullptr;
    Kestrel::Ecs::Stash<RemoveStatModifierRequest>* removeModifier_ = nullptr;

    Kestrel::Ecs::Stash<StatModifierStorage>* storages_ = nullptr;
    Kestrel::Ecs::Stash<UnitStatsComponent>* stats_ = nullptr;
    Kestrel::Ecs::Stash<Combat::HealthComponent>* health_ = nullptr;
    Kestrel::Ecs::Stash<MovementComponent>* movement_ = nullptr;
    Kestrel::Ecs::Stash<RotationComponent>* rotation_ = nullptr;
    Kestrel::Ecs::Stash<Combat::HealthChangedFrame>* healthChanged_ = nullptr;
    Kestrel::Ecs::Stash<UnitStatsUpdatedFrame>* statsUpdated_ = nullptr;
};

// The current health after the maximum went from oldMax to newMax: unchanged when the maximum is;
// otherwise the old value, clamped to 0..oldMax, scaled in 64-bit integers and truncated toward
// zero (0 when oldMax is 0 or less), so a change of another stat never costs a point of health.
int ScaleHealth(int current, int oldMax, int newMax);

}  // namespace Cobbleton::Units
