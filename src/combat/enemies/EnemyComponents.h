#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat/components/CombatComponents.h"
#include "combat/enemies/EnemyDataModels.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/physics/Collider.h"
#include "stages/spawn/IDataComponent.h"
#include "units/Unit.h"
#include "world/conditions/IConditionSpecification.h"

namespace Kestrel::Engine {
template <class T>
class FieldList;
}
namespace Cobbleton::Utils {
class AnimatorStateChanger;
}

namespace Cobbleton::Combat {

// The creation data of one wave entry (kind and 0-based level), shared by every enemy it spawns.
class EnemyUnitCreationData final : public Units::UnitCreationData {
public:
    explicit EnemyUnitCreationData(Kestrel::Ecs::Entity templateEntity, int level = 0)
        : UnitCreationData(templateEntity), level(level) {}

    int level = 0;
};

// Scene data of an enemy's unit object: what its death switches off and on.
struct EnemyUnit {
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::GameObject>> disableOnDeath;
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::GameObject>> enableOnDeath;
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::GameObject>> disableOnLuckyDeath;
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::GameObject>> enableOnLuckyDeath;

    static void DeclareFields(Kestrel::Engine::FieldList<EnemyUnit>& fields);
};

class EnemyUnitProvider final : public Kestrel::Ecs::ComponentProvider<EnemyUnit> {};

// The death objects of a spawned enemy, copied from its EnemyUnit.
struct EnemyUnitView {
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::GameObject>> disableOnDeath;
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::GameObject>> enableOnDeath;
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::GameObject>> disableOnLuckyDeath;
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::GameObject>> enableOnLuckyDeath;

    // Switches the death objects; a lucky death switches the lucky ones too.
    void SetDie(bool isLucky) const;
};

// Tag of the stage's one enemy team entity.
struct EnemyComponent {};

// On every enemy a spawn point created.
struct EnemySpawnPointTenant {
    Kestrel::Ecs::Entity spawnPoint;
};

// The enemy spawned passive: its state machine stays blocked until its spawn point turns aggressive.
struct IsPassive {};

// Spawn point flags: waves may be spawned; enemies spawn aggressive; it waits for its living
// enemies to die; it is finished.
struct CanSpawnWaveFlag {};
struct CanSpawnAggressiveEnemiesFlag {};
struct AwaitPreviousWaveDieFlag {};
struct SpawnPointDestroyFlag {
    bool shouldDestroyImmediately = false;
};

// One-frame (cleanup): the spawn point announced a wave.
struct EnemyWaveSpawnedFrame {};

// One-frame (cleanup): the enemies the spawn point created this frame, in a pooled list that
// goes back to the pool when the component is removed.
struct SpawnPointSpawnEnemyFrame {
    std::unique_ptr<std::vector<Kestrel::Ecs::Entity>> enemies;

    static SpawnPointSpawnEnemyFrame Create();
    static SpawnPointSpawnEnemyFrame Create(Kestrel::Ecs::Entity enemy);
    static SpawnPointSpawnEnemyFrame Create(const std::vector<Kestrel::Ecs::Entity>& enemies);
    void Dispose();
};

// Scene data of a placed spawn point (EnemySpawnPointProvider).
struct EnemySpawnPoint final : Stages::IDataComponent, Stages::IPhysicalComponent {
    std::shared_ptr<App::BaseDataModel> Model() const override { return model; }
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> Transform() const override { return point; }
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> Physics() const override { return physics; }

    std::shared_ptr<EnemySpawnPointModel> model;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> point;
    Kestrel::Engine::Vector2 spawnAreaPosition;
    Kestrel::Engine::Vector2 spawnAreaSize;
    int spawnRotationSpread = 0;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> visualModel;
    Kestrel::Engine::Ref<Utils::AnimatorStateChanger> animatorStateChanger;
    float animationSpawnDuration = 0;
    float animationDestroyDuration = 0;
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> physics;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> visualRootSpawnVFX;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> enemySpawnVFX;

    static void DeclareFields(Kestrel::Engine::FieldList<EnemySpawnPoint>& fields);
};

// A `point` left unset is the provider's own transform.
class EnemySpawnPointProvider final : public Kestrel::Ecs::ComponentProvider<EnemySpawnPoint> {
private:
    void AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
};

// The spawn point's views.
struct SpawnPointViewComponent {
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> visualModel;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> visualRootSpawnVFX;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> enemySpawnVFX;
    Kestrel::Engine::Ref<Utils::AnimatorStateChanger> animatorStateChanger;
};

// What every spawn point of one model shares, built once per model.
struct EnemySpawnPointTemplate {
    std::string id;
    int cycles = 0;
    std::shared_ptr<const std::vector<EnemyWaveData>> waves;
    bool awaitPreviousWaveToDie = false;
    bool hasSpawnCondition = false;
    std::vector<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> spawnConditions;
    bool isPassiveOnSpawn = false;
    std::vector<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> aggressionConditions;
};

}  // namespace Cobbleton::Combat
