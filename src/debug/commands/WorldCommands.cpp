/*
 * Turns console calls into writes to the ECS world, either as request components or as direct
 * changes to component values. The world is an optional dependency, so every command method starts
 * with a Has check and does nothing more when it fails. Most commands fetch the world and build
 * their filter on each call. The attack speed and move speed commands instead build a filter in
 * the constructor and keep a pointer to it, so they stay with the world that was current then.
 */
#include "debug/commands/WorldCommands.h"

#include <algorithm>

#include "combat/attack/AttackComponent.h"
#include "combat/components/CombatComponents.h"
#include "combat/components/DamageComponents.h"
#include "combat/health/HealthComponent.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/World.h"
#include "units/components/PlayerComponents.h"
#include "units/leveling/PlayerLeveling.h"
#include "units/movement/MovementComponents.h"
#include "units/stats/StatsComponents.h"
#include "world/ControlledByPlayer.h"
#include "world/ICobbleWorld.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Cheats {

using Kestrel::Console::ConsoleMethod;
using Kestrel::Console::MakeMethod;
using Kestrel::Ecs::Entity;

namespace {

// A request entity that goes when the world's systems are disposed.
template <class T>
void Request(Kestrel::Ecs::World& world, T request) {
    // Each call makes a new entity, so two requests issued in a row exist side by side instead of
    // one overwriting the other. The type of the argument picks the stash.
    const Entity entity = Ecs::Extensions::DestroyWithSystems(world.CreateEntity());
    world.GetStash<T>().Set(entity, std::move(request));
}

}  // namespace

WorldCommand::WorldCommand(std::shared_ptr<Ecs::ICobbleWorld> world, std::string key, std::string description,
                           std::string methodName)
    : DebugCommand(std::move(key), std::move(description), std::move(methodName)), world(std::move(world)) {}

ActivateEnemySpawnCommand::ActivateEnemySpawnCommand(std::shared_ptr<Ecs::ICobbleWorld> world)
    : WorldCommand(std::move(world), "Game.EnemySpawn", "Активирует спавн врагов", "SetEnemySpawnActive") {}
void ActivateEnemySpawnCommand::SetEnemySpawnActive(bool isActive) {
    if (Has(world, "world")) {
        Request(world->Get(), Combat::ActivateEnemySpawnRequest{isActive});
    }
}
ConsoleMethod ActivateEnemySpawnCommand::Method() {
    return MakeMethod(methodName, *this, &ActivateEnemySpawnCommand::SetEnemySpawnActive);
}

GodModeCommand::GodModeCommand(std::shared_ptr<Ecs::ICobbleWorld> world)
    : WorldCommand(std::move(world), "Game.GodMode", "год мод", "SetGodModeState") {}
void GodModeCommand::SetGodModeState(bool isActive) {
    if (!Has(world, "world")) {
        return;
    }
    Kestrel::Ecs::World& ecs = world->Get();
    // The player is found here by PlayerUnitStateComponent, whereas the speed and health commands
    // look for ControlledByPlayer.
    const Entity player = ecs.Filter().With<Units::PlayerUnitStateComponent>().Build().FirstOrDefault();
    if (!player.IsNull()) {
        // This request sits on the player's own entity, not on a separate request entity, so a
        // system reading it knows its subject from the entity itself.
        ecs.GetStash<Combat::GodModeRequest>().Set(player, Combat::GodModeRequest{isActive});
    }
}
ConsoleMethod GodModeCommand::Method() { return MakeMethod(methodName, *this, &GodModeCommand::SetGodModeState); }

KillAllCommand::KillAllCommand(std::shared_ptr<Ecs::ICobbleWorld> world)
    : WorldCommand(std::move(world), "Game.KillAll", "Убить всех противников", "KillAll") {}
void KillAllCommand::KillAll() {
    if (!Has(world, "world")) {
        return;
    }
    Kestrel::Ecs::World& ecs = world->Get();
    ecs.GetStash<Combat::KillAllRequest>().Set(ecs.CreateEntity(), {});
}
ConsoleMethod KillAllCommand::Method() { return MakeMethod(methodName, *this, &KillAllCommand::KillAll); }

LevelUpCommand::LevelUpCommand(std::shared_ptr<Ecs::ICobbleWorld> world)
    : WorldCommand(std::move(world), "Game.LevelUp", "Повышает уровень гг на 1", "LevelUp") {}
void LevelUpCommand::LevelUp() {
    if (Has(world, "world")) {
        // Zero is a value Game.LevelUpTo can't send, so whoever reads the request can tell "one
        // level up" from "up to a given level".
        Request(world->Get(), Units::LevelUpCommandRequest{0});
    }
}
ConsoleMethod LevelUpCommand::Method() { return MakeMethod(methodName, *this, &LevelUpCommand::LevelUp); }

// The method name is the same as that of Game.LevelUp; the key is what differs between the two
// commands.
LevelUpToCommand::LevelUpToCommand(std::shared_ptr<Ecs::ICobbleWorld> world)
    : WorldCommand(std::move(world), "Game.LevelUpTo", "Повышает уровень гг", "LevelUp") {}
void LevelUpToCommand::LevelUp(int level) {
    if (Has(world, "world")) {
        // An input of -5 or 0 becomes 1, and 7 stays 7. The lower bound also keeps the value clear
        // of the 0 that Game.LevelUp sends.
        Request(world->Get(), Units::LevelUpCommandRequest{std::max(1, level)});
    }
}
ConsoleMethod LevelUpToCommand::Method() { return MakeMethod(methodName, *this, &LevelUpToCommand::LevelUp); }

ChangeAttackSpeedCommand::ChangeAttackSpeedCommand(std::shared_ptr<Ecs::ICobbleWorld> world)
    : WorldCommand(std::move(world), "Game.AttackSpeed", "Меняет скорость атаки игрока", "ChangeSpeed") {
    // The this-> is needed: the constructor parameter has the same name and was emptied by the
    // move into the base, so a plain "world" would always test as null here.
    if (this->world) {
        // Only the address of the filter is kept, so the filter must live as long as this command.
        // Without a world the pointer stays null.
        attackers = &this->world->Get().Filter().With<Units::ControlledByPlayer>().With<Combat::AttackComponent>().Build();
    }
}
void ChangeAttackSpeedCommand::ChangeSpeed(float speed) {
    // The filter is null only when there was no world at construction, which is why the check
    // names the world as what is missing.
    if (!Has(attackers, "world")) {
        return;
    }
    // The stash comes from the filter's own world, not from world->Get(), so the entities and
    // their components are sure to belong together.
    auto& attacks = attackers->World().GetStash<Combat::AttackComponent>();
    for (const Entity unit : *attackers) {
        // Applies to every matching unit, not just the first, and writes the value as given.
        attacks.Get(unit).speed = speed;
    }
}
ConsoleMethod ChangeAttackSpeedCommand::Method() {
    return MakeMethod(methodName, *this, &ChangeAttackSpeedCommand::ChangeSpeed);
}

ChangeMoveSpeedCommand::ChangeMoveSpeedCommand(std::shared_ptr<Ecs::ICobbleWorld> world)
    : WorldCommand(std::move(world), "Game.MoveSpeed", "Меняет скорость передвижения игрока", "ChangeSpeed") {
    // Needs this-> for the same reason as the attack speed command: the parameter has already been
    // moved from.
    if (this->world) {
        movers = &this->world->Get().Filter().With<Units::ControlledByPlayer>().With<Units::MovementComponent>().Build();
    }
}
void ChangeMoveSpeedCommand::ChangeSpeed(int speed) {
    if (!Has(movers, "world")) {
        return;
    }
    Kestrel::Ecs::World& ecs = movers->World();
    auto& movements = ecs.GetStash<Units::MovementComponent>();
    auto& stats = ecs.GetStash<Units::UnitStatsComponent>();
    auto& updated = ecs.GetStash<Units::UnitStatsUpdatedFrame>();
    for (const Entity unit : *movers) {
        movements.Get(unit).speed = static_cast<float>(speed);
        // The speed is held in two places, the movement component and the modified stats, and both
        // are written so that they agree. A unit without stats gets only the first.
        if (auto* unitStats = stats.TryGet(unit)) {
            unitStats->modifiedStats.movementSpeed = static_cast<float>(speed);
        }
        // Flags the unit's stats as updated, whether or not it has a stats component. TryAdd copes
        // with a unit that already carries the flag.
        updated.TryAdd(unit);
    }
}
ConsoleMethod ChangeMoveSpeedCommand::Method() {
    return MakeMethod(methodName, *this, &ChangeMoveSpeedCommand::ChangeSpeed);
}

SetHealthCommand::SetHealthCommand(std::shared_ptr<Ecs::ICobbleWorld> world)
    : WorldCommand(std::move(world), "Game.SetHealth", "Изменение количества хп", "SetHealth") {}
void SetHealthCommand::SetHealth(int health) {
    if (!Has(world, "world")) {
        return;
    }
    Kestrel::Ecs::World& ecs = world->Get();
    // Only the first match is changed, and if no controlled unit has health the call does nothing.
    // The number goes straight into currentHealth without being compared with a maximum.
    const Entity player =
        ecs.Filter().With<Units::ControlledByPlayer>().With<Combat::HealthComponent>().Build().FirstOrDefault();
    if (!player.IsNull()) {
        ecs.GetStash<Combat::HealthComponent>().Get(player).currentHealth = health;
    }
}
ConsoleMethod SetHealthCommand::Method() { return MakeMethod(methodName, *this, &SetHealthCommand::SetHealth); }

RespawnEnemiesCommand::RespawnEnemiesCommand(std::shared_ptr<Ecs::ICobbleWorld> world)
    : WorldCommand(std::move(world), "Game.RespawnEnemies", "Вкл/Выкл респавн", "Respawn") {}
void RespawnEnemiesCommand::Respawn(bool isActive) {
    if (!Has(world, "world")) {
        return;
    }
    Kestrel::Ecs::World& ecs = world->Get();
    auto& points = ecs.GetStash<Combat::EnemySpawnPointComponent>();
    for (const Entity point : ecs.Filter().With<Combat::EnemySpawnPointComponent>().Build()) {
        // Zero stands for "no limit", so true writes 0 and false writes 1. Only spawn points that
        // exist at the time of the call are changed; points created later keep their own value.
        points.Get(point).cycles = isActive ? 0 : 1;
    }
}
ConsoleMethod RespawnEnemiesCommand::Method() { return MakeMethod(methodName, *this, &RespawnEnemiesCommand::Respawn); }

}  // namespace Cobbleton::Cheats
