#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ecs/Entity.h"

namespace Cobbleton::Combat {

// One modification of a unit's weapon or stats.
class Modification {
public:
    virtual ~Modification() = default;
};

// Makes its unit's weapon a ranged one.
class RangeWeaponModification : public Modification {};

// The modifications a unit carries.
struct ModificationStorage {
    std::vector<std::shared_ptr<Modification>> modifications;
};

// The template of an enemy unit: its id, whether it is a boss, its modifications per level.
struct EnemyUnitTemplate {
    struct Level {
        std::vector<std::shared_ptr<Modification>> modifications;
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

// A spawn point of enemies.
struct EnemySpawnPointComponent {
    std::string id;
};

}  // namespace Cobbleton::Combat
