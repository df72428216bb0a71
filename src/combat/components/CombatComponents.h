#pragma once

#include <memory>
#include <string>
#include <vector>

#include <utility>

#include "combat/modifications/ModificationStorage.h"
#include "items/components/CountedItems.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "units/stats/Stats.h"

namespace Cobbleton::Combat {

// What every ranged weapon modification is (the ranged weapon and the kinds that extend it): the
// event log tells ranged enemies by it without knowing the weapons.
class IRangeWeaponModification : public IModification {};

class EnemyUnitCreationData;

// The loaded kind of an enemy, on the kind's template entity shared by every enemy of it.
struct EnemyUnitTemplate {
    struct Level {
        Units::Stats stats;
        std::vector<std::shared_ptr<IModification>> modifications;
        // Empty when the level drops nothing.
        std::vector<Items::CountedEntityItem> drop;
    };
    // The enemy model's id: the kind quests, analytics and kill conditions count.
    std::string id;
    bool isBoss = false;
    std::vector<Level> levels;
    float radiusOfAggression = 0;
    // Never below radiusOfAggression.
    float radiusOfInterest = 0;
    float chaseTimeAfterHit = 0;
    bool luckyHitOverride = false;
    int luckyHitChance = 0;
    // The display name; empty when unset.
    std::string name;
    bool showHealthOnRespawn = true;
};

// What the event log reads of a wave entry: the kind's template entity and the 0-based level.
struct EnemyCreationData {
    Kestrel::Ecs::Entity templateEntity;
    int level = 0;
};

// On an enemy unit: its kind's template entity (with EnemyUnitTemplate) and its 0-based level.
struct EnemyUnitComponent {
    Kestrel::Ecs::Entity templateEntity;
    int level = 0;
};

// Tag of a boss enemy.
struct IsBossFlag {};

// On an enemy: its own lucky-shot chance, and whether it replaces the weapon's.
struct ShouldTakeLuckyHitFlag {
    bool isOverride = false;
    int chance = 0;
};

// One wave of a spawn point: each entry's creation data (shared by every enemy of the entry) with
// its count, and the wait before the wave is announced. `logEntries` mirrors `enemies` for the log.
struct EnemyWaveData {
    std::vector<std::pair<std::shared_ptr<EnemyUnitCreationData>, int>> enemies;
    std::vector<std::pair<EnemyCreationData, int>> logEntries;
    float delay = 0;
};

// A spawn point of enemies. `spawnedCycle` is the index of the last spawned wave, or `cycles`
// once completed; `enemiesCount` the living enemies it spawned.
struct EnemySpawnPointComponent {
    std::string id;
    Kestrel::Ecs::Entity team;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> point;
    Kestrel::Engine::Vector2 spawnAreaPosition;
    Kestrel::Engine::Vector2 spawnAreaSize;
    int spawnRotationSpread = 0;
    int spawnedCycle = 0;
    int cycles = 0;
    std::shared_ptr<const std::vector<EnemyWaveData>> waves;
    bool awaitPreviousWaveToDie = false;
    int enemiesCount = 0;
    float spawnDuration = 0;
    float destroyDuration = 0;

    // The wave at `index`, or the last one past the end. Needs at least one wave.
    const EnemyWaveData& GetWaveData(int index) const {
        const std::size_t last = waves->size() - 1;
        const std::size_t at = index < 0 ? 0 : static_cast<std::size_t>(index);
        return (*waves)[at < last ? at : last];
    }
};

}  // namespace Cobbleton::Combat
