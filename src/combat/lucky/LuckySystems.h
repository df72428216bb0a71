#pragma once

#include <memory>

#include "combat/attack/AttackSystems.h"
#include "combat/battle/DamageSystems.h"
#include "platform/di/Inject.h"
#include "world/randomizer/IRandomizer.h"
#include "world/systems/SimpleCleanupSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Combat {

// Rolls every attack cycle that started this frame for luck: a target within the unit's lucky
// reach and a successful roll of its chance (or the target's own, when it overrides) make the
// cycle lucky: the "lucky_attack" clip at its own pace, with LuckyAttackFlag. A unit whose timings
// lack that clip is logged once per model and fights on ordinarily.
class LuckyAttackPreparationSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Ecs::Randomizer::IRandomizer>>;
    explicit LuckyAttackPreparationSystem(std::shared_ptr<Ecs::Randomizer::IRandomizer> randomizer);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

    // Whether `target` stands within the attacker's lucky reach (both bodies' radii added).
    static bool IsInLuckyRadius(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity attacker, Kestrel::Ecs::Entity target,
                                float luckyRadius);

private:
    void Roll(Kestrel::Ecs::Entity unit);

    std::shared_ptr<Ecs::Randomizer::IRandomizer> randomizer_;
    Kestrel::Ecs::Filter* started_ = nullptr;
    MissingTimingLog missing_;
};

// A lucky hit kills any unit outright (its damage turns lethal) except a boss, which takes the
// hit's share of the damage.
class LuckyHitDamageSystem final : public DamageModificationSystem {
protected:
    Kestrel::Ecs::FilterBuilder& GetFilter(Kestrel::Ecs::FilterBuilder& builder) override;
    void Modify(Kestrel::Ecs::Entity entity, Hit& hit, Damage& damage) override;
};

// The lucky mark stays through the frame of the cycle's hit moment or break, then goes.
class LuckyShotCleanupSystem final : public Ecs::Systems::SimpleCleanupSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* struck_ = nullptr;
    Kestrel::Ecs::Filter* broken_ = nullptr;
};

}  // namespace Cobbleton::Combat
