#pragma once

#include <string>

namespace Cobbleton::App {

// The kind of enemy reported in the battle log.
enum class EnemyLogType {
    Melee = 0,
    Range = 1,
    Boss = 2,
};

// Battle moments written to the gameplay event log. Only what the analytics sender reports.
class IBattleLogger {
public:
    virtual ~IBattleLogger() = default;
    virtual void OnEnemyDeath(const std::string& id, const std::string& tileId, float lethalDamage,
                              float hpLost) = 0;
    virtual void OnPlayerDeath(const std::string& enemyId, EnemyLogType type, float lethalDamage,
                               float hpLost) = 0;
    virtual void OnPlayerEnterBattle() = 0;
    virtual void OnPlayerEndBattle() = 0;
};

}  // namespace Cobbleton::App
