#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/di/Inject.h"
#include "platform/ecs/Filter.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Cobbleton::App {
class IBattleLogger;
}

namespace Cobbleton::Analytics {

class IAnalyticEventsSender;

// The player's battles: start and end events (with the distinct enemies drawn in, per kind), and
// the battle log lines of chases, aggression, lost targets and every damage dealt this frame.
class BattleAnalyticsSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<IAnalyticEventsSender>,
                                             Kestrel::Di::Optional<App::IBattleLogger>>;
    BattleAnalyticsSystem(std::shared_ptr<IAnalyticEventsSender> analytics, std::shared_ptr<App::IBattleLogger> logger);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void AddToCounters(Kestrel::Ecs::Entity enemy);
    void LogDamage();

    std::shared_ptr<IAnalyticEventsSender> analytics;
    std::shared_ptr<App::IBattleLogger> logger;
    // Reused by every battle end, so that sending allocates only when a battle is bigger than any before.
    std::vector<std::pair<std::string, int>> enemies;
    Kestrel::Ecs::Filter* players = nullptr;
    Kestrel::Ecs::Filter* playerTeams = nullptr;
    Kestrel::Ecs::Filter* entering = nullptr;
    Kestrel::Ecs::Filter* exiting = nullptr;
    Kestrel::Ecs::Filter* chasing = nullptr;
    Kestrel::Ecs::Filter* aggressive = nullptr;
    Kestrel::Ecs::Filter* awake = nullptr;
    Kestrel::Ecs::Filter* lostTarget = nullptr;
    Kestrel::Ecs::Filter* counters = nullptr;
    Kestrel::Ecs::Filter* damages = nullptr;
};

// "Respawn", once the respawned unit's tile is known again.
class RespawnAnalyticsSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<IAnalyticEventsSender>>;
    explicit RespawnAnalyticsSystem(std::shared_ptr<IAnalyticEventsSender> analytics);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<IAnalyticEventsSender> analytics;
    Kestrel::Ecs::Filter* respawned = nullptr;
};

// "Turret Start" when an operator has landed in the seat, "Turret End" with the seconds seated
// when it starts to leave.
class TurretAnalyticsSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<IAnalyticEventsSender>>;
    explicit TurretAnalyticsSystem(std::shared_ptr<IAnalyticEventsSender> analytics);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<IAnalyticEventsSender> analytics;
    Kestrel::Ecs::Filter* seated = nullptr;
    Kestrel::Ecs::Filter* leaving = nullptr;
};

// Tool and equipment upgrades sold by a workshop, with the level bought and its price.
class WorkshopUpgradeAnalyticsSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<IAnalyticEventsSender>>;
    explicit WorkshopUpgradeAnalyticsSystem(std::shared_ptr<IAnalyticEventsSender> analytics);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<IAnalyticEventsSender> analytics;
    Kestrel::Ecs::Filter* tools = nullptr;
    Kestrel::Ecs::Filter* equipments = nullptr;
};

}  // namespace Cobbleton::Analytics
