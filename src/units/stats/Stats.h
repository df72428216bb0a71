#pragma once

#include "platform/json/JsonFwd.h"

namespace Cobbleton::Units {

// A unit's numbers. Add and Subtract work field by field without clamping; the integers wrap as
// machine integers do.
struct Stats {
    int attack = 0;
    int health = 0;
    int criticalChance = 0;
    int criticalDamage = 0;
    int evasion = 0;
    int defense = 0;
    float movementSpeed = 0;
    float rotationSpeed = 0;
    float attackSpeedPercentage = 0;

    void Add(const Stats& other);
    void Subtract(const Stats& other);

    bool operator==(const Stats&) const = default;

    void WriteJson(Kestrel::Json::Writer& writer) const;
    void ReadJson(const Kestrel::Json::Reader& reader);
};

}  // namespace Cobbleton::Units
