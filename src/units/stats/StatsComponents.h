#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ecs/Entity.h"
#include "units/stats/StatModifierId.h"
#include "units/stats/Stats.h"

namespace Cobbleton::Units {

// A unit's stats in three layers: its level's values, those plus lasting bonuses, and those plus
// the named modifiers.
struct UnitStatsComponent {
    Stats baseStats;
    Stats stats;
    Stats modifiedStats;
};

// The named modifiers applied to modifiedStats. A flat map: a unit holds a handful, and an entry
// removed and added again every frame reuses the storage instead of allocating a node.
struct StatModifierStorage {
    std::vector<std::pair<StatModifierId, Stats>> statModifiers;

    Stats* Find(std::string_view id) {
        for (auto& [key, value] : statModifiers) {
            if (key == id) {
                return &value;
            }
        }
        return nullptr;
    }
    // Stores the modifier under id, replacing one stored there.
    void Set(const StatModifierId& id, const Stats& modifier) {
        if (Stats* stored = Find(id.View())) {
            *stored = modifier;
            return;
        }
        statModifiers.emplace_back(id, modifier);
    }
    bool Erase(std::string_view id) {
        for (auto it = statModifiers.begin(); it != statModifiers.end(); ++it) {
            if (it->first == id) {
                if (&*it != &statModifiers.back()) {
                    *it = statModifiers.back();
                }
                statModifiers.pop_back();
                return true;
            }
        }
        return false;
    }
    Stats Sum() const {
        Stats sum;
        for (const auto& entry : statModifiers) {
            sum.Add(entry.second);
        }
        return sum;
    }
};

// Requests on a request entity naming the unit; the stats system consumes them in this order.
struct ChangeUnitBaseStats {
    Kestrel::Ecs::Entity unit;
    Stats baseStats;
};

struct AddUnitStatsBonus {
    Kestrel::Ecs::Entity unit;
    Stats bonus;
};

struct RemoveUnitStatsBonus {
    Kestrel::Ecs::Entity unit;
    Stats bonus;
};

struct AddStatModifierRequest {
    StatModifierId modifierId;
    Kestrel::Ecs::Entity unit;
    Stats modifier;
};

struct RemoveStatModifierRequest {
    StatModifierId modifierId;
    Kestrel::Ecs::Entity unit;
};

// One-frame: the unit's stats changed this frame.
struct UnitStatsUpdatedFrame {};

}  // namespace Cobbleton::Units
