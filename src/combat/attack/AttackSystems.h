#pragma once

#include <string_view>

#include "platform/ecs/World.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Ecs::Common::Animations {
struct AnimatorClipTimings;
}
namespace Cobbleton::Units {
struct UnitStatsComponent;
struct UnitStatsUpdatedFrame;
struct MovementComponent;
struct PlayerUnitStateComponent;
}  // namespace Cobbleton::Units

namespace Cobbleton::Ecs::Common {
struct TransformComponent;
struct PhysicsComponent;
}  // namespace Cobbleton::Ecs::Common

namespace Cobbleton::Combat {

struct AttackFillVisual;
struct ShowAttackFillDrawer;
struct AttackComponent;
struct AttackProcess;
struct AttackBlockFlag;
struct AttackCooldownFlag;
struct StartAttackFrame;
struct DoAttackFrame;
struct BreakAttackFrame;
struct LuckyAttackFlag;
struct HasRangeWeaponFlag;
struct EnemyUnitComponent;

// Logs once per unit template and key that a unit's clip timings lack the key its attack needs,
// so a unit without the timing stays quiet instead of failing every frame.
class MissingTimingLog {
public:
    void OnAwake(Kestrel::Ecs::World& world);
    void Report(Kestrel::Ecs::Entity unit, std::string_view key,
                std::string_view message = "Нет тайминга с ключом ");

private:
    Kestrel::Ecs::Stash<Units::PlayerUnitStateComponent>* players_ = nullptr;
    Kestrel::Ecs::Stash<EnemyUnitComponent>* enemies_ = nullptr;
};

// The attack speed with the unit's bonus: speed × (1 + attackSpeedPercentage), the percentage a
// fraction (0.25 adds a quarter) and 0 for a unit without stats.
float AttackSpeedOf(const AttackComponent& attack, const Units::UnitStatsComponent* stats);

// Starts a cycle for every unblocked unit that has none running and no cooldown, telegraphing it
// when the unit's attacks are telegraphed.
class AttackPreparationSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void ShowTelegraph(Kestrel::Ecs::Entity unit, const AttackComponent& attack);

    Kestrel::Ecs::Filter* filter_ = nullptr;
    Kestrel::Ecs::Stash<AttackComponent>* attacks_ = nullptr;
    Kestrel::Ecs::Stash<Ecs::Common::Animations::AnimatorClipTimings>* timings_ = nullptr;
    Kestrel::Ecs::Stash<Units::UnitStatsComponent>* stats_ = nullptr;
    Kestrel::Ecs::Stash<AttackProcess>* processes_ = nullptr;
    Kestrel::Ecs::Stash<StartAttackFrame>* started_ = nullptr;
    Kestrel::Ecs::Stash<ShowAttackFillDrawer>* drawers_ = nullptr;
    Kestrel::Ecs::Stash<AttackFillVisual>* visuals_ = nullptr;
    Kestrel::Ecs::Stash<Ecs::Common::TransformComponent>* transforms_ = nullptr;
    Kestrel::Ecs::Stash<Ecs::Common::PhysicsComponent>* physics_ = nullptr;
    MissingTimingLog missing_;
};

// A ranged unit that moves while its ordinary cycle is before the hit moment gets blocked, so
// the cycle breaks in the same frame; a lucky cycle is not broken by moving.
class RangedAttackProcessSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
    Kestrel::Ecs::Stash<Units::MovementComponent>* movement_ = nullptr;
    Kestrel::Ecs::Stash<AttackBlockFlag>* blocks_ = nullptr;
};

// Advances the cycles in five steps, each over every matching unit before the next: break the
// blocked ones still before their hit moment, take a changed attack speed, advance, raise the hit
// moment, end the cycles that reached 1. A step that carries a cycle past both its pointer and 1
// still strikes before it ends, so every completed cycle strikes exactly once.
class AttackProcessSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* breakFilter_ = nullptr;
    Kestrel::Ecs::Filter* speedFilter_ = nullptr;
    Kestrel::Ecs::Filter* processFilter_ = nullptr;
    Kestrel::Ecs::Filter* hitFilter_ = nullptr;
    Kestrel::Ecs::Stash<AttackComponent>* attacks_ = nullptr;
    Kestrel::Ecs::Stash<AttackProcess>* processes_ = nullptr;
    Kestrel::Ecs::Stash<Units::UnitStatsComponent>* stats_ = nullptr;
    Kestrel::Ecs::Stash<Ecs::Common::Animations::AnimatorClipTimings>* timings_ = nullptr;
    Kestrel::Ecs::Stash<AttackCooldownFlag>* cooldowns_ = nullptr;
    Kestrel::Ecs::Stash<DoAttackFrame>* strikes_ = nullptr;
    Kestrel::Ecs::Stash<BreakAttackFrame>* breaks_ = nullptr;
    MissingTimingLog missing_;
};

}  // namespace Cobbleton::Combat
