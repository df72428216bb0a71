#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat/modifications/ModificationStorage.h"
#include "platform/ecs/Entity.h"

namespace Cobbleton::Combat {

// Makes its unit's weapon a ranged one. Its behaviour comes with the ranged weapon; until then
// it is only told apart by its kind.
class RangeWeaponModification : public IModification {
public:
    void OnAdd(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) override {}
    void OnUpdate(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) override {}
    void OnRemove(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) override {}
    void Modify(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) override {}
    std::shared_ptr<IModification> Copy() const override { return std::make_shared<RangeWeaponModification>(*this); }
};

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
