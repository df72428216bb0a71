#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat/enemies/EnemyComponents.h"
#include "combat/enemies/EnemyUnits.h"
#include "combat/records/SpawnPointState.h"
#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/di/Inject.h"
#include "stages/spawn/SpawnSystem.h"
#include "world/actions/IAction.h"
#include "world/handlers/WorldObjectWithHandlerSerializationSystem.h"
#include "world/records/HandlerState.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::App {
class ILocationLogger;
}
namespace Cobbleton::Ecs::Conditions {
class ConditionsFactory;
}
namespace Cobbleton::Fx {
class IVFXPlayer;
}

namespace Cobbleton::Combat {

// The spawn handler's action: waves may be spawned.
class AddCanSpawnWaveAction final : public Ecs::Actions::IAction {
public:
    void DoAction(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) override;
};

// The aggression handler's action: enemies spawn (and turn) aggressive.
class AddCanSpawnAggressiveEnemiesAction final : public Ecs::Actions::IAction {
public:
    void DoAction(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) override;
};

// Spawns enemy spawn points. The template loads each wave entry's kind; an entry whose level is
// past its kind's levels, or a model without waves, fails the template naming the model and the
// entry (the spawn point is dropped, the stage loads). Without a spawn condition a spawn point may
// spawn at once, without passivity its enemies are aggressive at once; otherwise a handler
// ("<model>_spawn_handler", "<model>_aggression_handler") sets the flag, restored performed from
// the saved record.
class EnemySpawnPointSpawnSystem final
    : public Stages::SpawnSystem<EnemySpawnPoint, EnemySpawnPointTemplate, EnemySpawnPointComponent,
                                 SpawnPointState> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Ecs::Conditions::ConditionsFactory>,
                                             std::shared_ptr<EnemyUnitStateLoader>>;
    EnemySpawnPointSpawnSystem(std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditionsFactory,
                               std::shared_ptr<EnemyUnitStateLoader> enemyLoader);

    void OnAwake() override;
    void Dispose() override;

protected:
    Kestrel::Task<EnemySpawnPointTemplate> CreateTemplate(EnemySpawnPoint data,
                                                          Kestrel::CancellationToken token) override;
    void CreateRuntimeComponent(const EnemySpawnPoint& data, const EnemySpawnPointTemplate& objectTemplate,
                                Kestrel::Ecs::Entity entity) override;
    void CreateRuntimeComponent(const EnemySpawnPoint& data, const EnemySpawnPointTemplate& objectTemplate,
                                const SpawnPointState& objectState, Kestrel::Ecs::Entity entity) override;

private:
    void SetUp(const EnemySpawnPoint& data, const EnemySpawnPointTemplate& objectTemplate,
               const std::vector<std::shared_ptr<World::HandlerState>>& handlers, int cycle,
               Kestrel::Ecs::Entity entity);
    template <class TFlag, class TAction>
    void SetUpHandler(bool hasConditions, const std::string& handlerId,
                      const std::vector<std::shared_ptr<Ecs::Conditions::IConditionSpecification>>& conditions,
                      const std::vector<std::shared_ptr<World::HandlerState>>& handlers,
                      Kestrel::Ecs::Entity entity);

    std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditionsFactory_;
    std::shared_ptr<EnemyUnitStateLoader> enemyLoader_;
    EnemyUnitDataConverter converter_;
    Kestrel::Ecs::Entity team_;
};

// The wave machine of every active spawn point allowed to spawn (held while the navigation graph is
// scanned), and the waking of a turned-aggressive spawn point's passive enemies.
class EnemySpawnPointSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<EnemyFactory>,
                                             Kestrel::Di::Optional<Units::UnitDisposer>,
                                             Kestrel::Di::Optional<App::ILocationLogger>>;
    EnemySpawnPointSystem(std::shared_ptr<EnemyFactory> factory, std::shared_ptr<Units::UnitDisposer> disposer,
                          std::shared_ptr<App::ILocationLogger> logger);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    void Advance(Kestrel::Ecs::Entity spawnPoint, float deltaTime);
    void SpawnWave(Kestrel::Ecs::Entity spawnPoint, EnemySpawnPointComponent& point, int wave, bool isPassive);
    void SpawnEnemy(Kestrel::Ecs::Entity spawnPoint, const EnemySpawnPointComponent& point,
                    EnemyUnitCreationData& data, bool isPassive);
    void ActivatePassive();

    std::shared_ptr<EnemyFactory> factory_;
    std::shared_ptr<Units::UnitDisposer> disposer_;
    std::shared_ptr<App::ILocationLogger> logger_;
    Kestrel::Ecs::Filter* spawn_ = nullptr;
    Kestrel::Ecs::Filter* aggression_ = nullptr;
    Kestrel::Ecs::Filter* scan_ = nullptr;
    Kestrel::Ecs::Filter* enemies_ = nullptr;
};

// Late: the spawn effect at each new enemy, the announce effect and "Spawn" trigger, the "Destroy"
// trigger of a finished spawn point.
class SpawnPointViewSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<
        Kestrel::Di::Optional<Fx::IVFXPlayer>,
        Kestrel::Di::Id<Kestrel::CancellationTokenIds::Stage, Kestrel::CancellationToken>>;
    SpawnPointViewSystem(std::shared_ptr<Fx::IVFXPlayer> vfx, Kestrel::CancellationToken stageToken);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Fx::IVFXPlayer> vfx_;
    Kestrel::CancellationToken token_;
    Kestrel::Ecs::Filter* spawned_ = nullptr;
    Kestrel::Ecs::Filter* announced_ = nullptr;
    Kestrel::Ecs::Filter* finishing_ = nullptr;
};

// Late: a finished spawn point waits its destroy animation (a restored one not at all), then its
// object is destroyed and its entity removed.
class SpawnPointDestroySystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// Late: a dirty spawn point's "spawnPoint" record: its cycle, whether it is completed, its handlers.
class SpawnPointSerializationSystem final
    : public Ecs::Handlers::WorldObjectWithHandlerSerializationSystem<SpawnPointState> {
protected:
    Kestrel::Ecs::FilterBuilder& OnPrepareMainFilter(Kestrel::Ecs::FilterBuilder& builder) override;
    void UpdateState(Kestrel::Ecs::Entity owner, SpawnPointState& state) override;
    std::shared_ptr<SpawnPointState> CreateState(Kestrel::Ecs::Entity owner, const std::string& modelId,
                                                 const std::string& uniqueId) override;
};

}  // namespace Cobbleton::Combat
