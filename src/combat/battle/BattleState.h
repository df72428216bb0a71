#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/ecs/Entity.h"

namespace Cobbleton::Combat {

// The unit is in battle state.
struct InBattleStateFlag {};
// One-frame: the unit entered battle state this frame.
struct EnterBattleStateFrame {};
// One-frame: the unit left battle state this frame.
struct ExitBattleStateFrame {};
// Requests: enter or leave battle state (kept until the state changes).
struct ShouldEnterBattleState {};
struct ShouldExitBattleState {};
// The unit's battle state is not tracked from its target (while it sits in a turret).
struct BattleStateTrackBlockFlag {};

// On the player's unit during a battle: the distinct enemies met, and how many of each kind.
struct TriggeredEnemiesCounter {
    std::unordered_set<Kestrel::Ecs::EntityId> triggeredEnemyEntities;
    std::unordered_map<std::string, int> enemies;

    // Counts an entity once, under its kind.
    void TryAddEnemy(Kestrel::Ecs::Entity enemy, const std::string& enemyId) {
        if (!triggeredEnemyEntities.insert(enemy.Id()).second) {
            return;
        }
        ++enemies[enemyId];
    }
};

}  // namespace Cobbleton::Combat
