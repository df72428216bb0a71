#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat/modifications/ModificationStorage.h"
#include "platform/ecs/Entity.h"

namespace Cobbleton::Combat {

// What every ranged weapon modification is (the ranged weapon and the kinds that extend it): the
// event log tells ranged enemies by it without knowing the weapons.
class IRangeWeaponModification : public IModification {};

// The template of an enemy unit: its id, whether it is a boss, its modifications per level.
struct EnemyUnitTemplate {
    struct Level {
        std::vector<std::shared_ptr<IModification>> modifications;
    };
    std::string id;
    bool isBoss = false;
    std::vector<Level> levels;
};

// What a spawn point creates: the entity holding the enemy's template, at a level.
struct EnemyCreationData {
    Kestrel::Ecs::Entity templateEntity;
    int level = 0;
};

// On an enemy unit: its kind's template entity (with EnemyUnitTemplate) and its 0-based level.
struct EnemyUnitComponent {
    Kestrel::Ecs::Entity templateEntity;
    int level = 0;
};

// A spawn point of enemies.
struct EnemySpawnPointComponent {
    std::string id;
};

}  // namespace Cobbleton::Combat
