/*
 * Adds, subtracts, saves and loads a unit's numbers. The stats system layers bonuses and modifiers
 * with Add and takes them off again with Subtract, so the two must cover the same fields. A new
 * stat therefore needs a line in both, and in both JSON methods if it is to be saved.
 */
#include "units/stats/Stats.h"

#include <cstdint>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Units {

namespace {

// Signed overflow is undefined in C++; the sum of the unsigned forms wraps as intended.
int WrapAdd(int a, int b) {
    // Converting back keeps the low 32 bits: 2147483647 plus 1 becomes -2147483648.
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// Undoes WrapAdd exactly, even across a wrap: -2147483648 minus 1 is 2147483647 again.
int WrapSubtract(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace

void Stats::Add(const Stats& other) {
    attack = WrapAdd(attack, other.attack);
    health = WrapAdd(health, other.health);
    criticalChance = WrapAdd(criticalChance, other.criticalChance);
    criticalDamage = WrapAdd(criticalDamage, other.criticalDamage);
    evasion = WrapAdd(evasion, other.evasion);
    defense = WrapAdd(defense, other.defense);
    // The floats are added plainly. Unlike the integers, adding a value and subtracting it later
    // may leave a small rounding remainder.
    movementSpeed += other.movementSpeed;
    rotationSpeed += other.rotationSpeed;
    attackSpeedPercentage += other.attackSpeedPercentage;
}

void Stats::Subtract(const Stats& other) {
    attack = WrapSubtract(attack, other.attack);
    health = WrapSubtract(health, other.health);
    criticalChance = WrapSubtract(criticalChance, other.criticalChance);
    criticalDamage = WrapSubtract(criticalDamage, other.criticalDamage);
    evasion = WrapSubtract(evasion, other.evasion);
    defense = WrapSubtract(defense, other.defense);
    movementSpeed -= other.movementSpeed;
    rotationSpeed -= other.rotationSpeed;
    attackSpeedPercentage -= other.attackSpeedPercentage;
}

void Stats::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("attack", attack);
    writer("health", health);
    writer("criticalChance", criticalChance);
    writer("criticalDamage", criticalDamage);
    writer("evasion", evasion);
    writer("defense", defense);
    writer("movementSpeed", movementSpeed);
    writer("rotationSpeed", rotationSpeed);
    writer("attackSpeedPercentage", attackSpeedPercentage);
}

// Uses the keys of WriteJson; the two lists have to stay in step.
void Stats::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("attack", attack);
    reader("health", health);
    reader("criticalChance", criticalChance);
    reader("criticalDamage", criticalDamage);
    reader("evasion", evasion);
    reader("defense", defense);
    reader("movementSpeed", movementSpeed);
    reader("rotationSpeed", rotationSpeed);
    reader("attackSpeedPercentage", attackSpeedPercentage);
}

}  // namespace Cobbleton::Units
