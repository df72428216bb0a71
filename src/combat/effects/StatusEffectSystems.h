#pragma once

#include "combat/attack/AttackSystems.h"
#include "combat/battle/HitSystems.h"
#include "combat/effects/HitEffectMarkers.h"
#include "combat/effects/InjuryEffect.h"
#include "combat/effects/StatusEffects.h"
#include "combat/weapons/AmmoRegistrySystems.h"
#include "units/stats/Stats.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Combat {

class InjuryHitRegistrySystem final : public HitRegistrySystem<InjuryHit, Hit> {};
class ActionSlowHitRegistrySystem final : public HitRegistrySystem<ActionSlowHit, Hit> {};
class ActionSlowAmmoGunRegistrySystem final : public GunToAmmoRegistrySystem<GunReadyFrame, ActionSlowHit> {};

// A hit that bursts keeps only the damage of the target nearest its attacker (the later one of
// equally near targets), which takes the hit's visuals and burst.
class AreaHitRegistrySystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// The kept damage of a bursting hit becomes the blast: a hit of its own (its Hit and markers kept,
// its damage not dealt) with a sphere of the burst's radius that follows the centre unit, which
// reports after the next physics step and goes with the hit cleanup.
class AreaEffectSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// The blast's damages show the hit effect on the centre unit, and on the others unless the burst
// shows it on the closest only.
class AreaHitEffectRegistrySystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// Injuries count down, then every injuring damage injures its unit (bosses never) for the clip
// "injury_<source>" of the unit, else its "injury_default"; a new injury restarts the time. A
// unit with neither clip is logged once per model and key and is not injured.
class InjuryEffectSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    static constexpr std::string_view InjuryKeyPrefix = "injury_";
    static constexpr std::string_view DefaultInjuryKey = "injury_default";

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void Injure(Kestrel::Ecs::Entity damage);

    Kestrel::Ecs::Filter* injured_ = nullptr;
    Kestrel::Ecs::Filter* injuring_ = nullptr;
    MissingTimingLog missing_;
    std::string key_;  // reused: no string per hit
};

// Every slowing damage slows its unit: a stackable slow on a slowed unit refreshes the time and,
// below its stack limit, adds a stack; any other replaces the slow with one stack. The unit's stat
// modifier "ActionSlowEffect" carries the summed strength (at most all of its speed).
class ActionSlowHitEffectSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    static constexpr std::string_view ModifierId = "ActionSlowEffect";

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

    // The modifier of a slow of `slowPercentage` on a unit whose bonus-layer speed is `movementSpeed`.
    static Units::Stats Modifier(float slowPercentage, float movementSpeed);

private:
    void Apply(Kestrel::Ecs::Entity unit, const ActionSlowEffect& effect);

    Kestrel::Ecs::Filter* slowing_ = nullptr;
    Kestrel::Ecs::Filter* pendingRemoves_ = nullptr;
};

// Slows count down; an ended one asks the stats to drop its modifier.
class ActionSlowEffectSystem final : public Ecs::Systems::SimpleUpdateSystem<ActionSlowEffect> {
protected:
    void Process(Kestrel::Ecs::Entity entity, ActionSlowEffect& effect, float deltaTime) override;
};

}  // namespace Cobbleton::Combat
