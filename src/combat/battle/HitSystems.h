#pragma once

#include <memory>

#include "combat/battle/HitComponents.h"
#include "combat/components/DamageComponents.h"
#include "platform/di/Inject.h"
#include "platform/ecs/World.h"
#include "world/common/EntityRegistry.h"
#include "world/randomizer/IRandomizer.h"
#include "world/systems/SimpleCleanupSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Ecs::Common {
struct TransformComponent;
struct EffectsComponent;
}  // namespace Cobbleton::Ecs::Common
namespace Cobbleton::Units {
struct UnitStatsComponent;
struct PlayerUnitStateComponent;
struct CurrentTileComponent;
struct CollisionUpdateFrame;
struct CollisionDataReady;
}  // namespace Cobbleton::Units

namespace Cobbleton::Combat {

struct AttackComponent;
struct TeamComponent;
struct TurretComponent;
struct EnemyUnitComponent;
struct EnemyUnitTemplate;
struct HealthComponent;
struct IsDeadFlag;

// The live entity of a stored id: a valid id within the world, of the slot's current
// generation, not disposed, in a world. False when it is gone.
bool TryFindEntity(Kestrel::Ecs::World& world, Kestrel::Ecs::EntityId id, Kestrel::Ecs::Entity& entity);

// Turns every CreateHitRequest into a Hit: who struck (player, turret or enemy), the damage fixed
// now with one critical roll, the attacker's effect, position and tile, a damage registry and
// collision lists. Its start checks that the project has the layer hits detect.
class HitCreationSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Ecs::Randomizer::IRandomizer>>;
    explicit HitCreationSystem(std::shared_ptr<Ecs::Randomizer::IRandomizer> randomizer);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

    // The strike's damage: stat attack (0 without stats) + weapon damage, plus on a critical roll
    // truncate(criticalDamage / 100 × base) in single precision; every sum saturates at the int
    // range. A critical roll marks the hit entity.
    int CreateDamage(Kestrel::Ecs::Entity hit, Kestrel::Ecs::Entity attacker);

private:
    void Create(Kestrel::Ecs::Entity hit, Kestrel::Ecs::Entity attacker);

    std::shared_ptr<Ecs::Randomizer::IRandomizer> randomizer_;
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// Keeps each hit's attacker position and tile current while the attacker lives.
class AttackerPositionInfoUpdateSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// One damage entity per hostile living unit with health that entered a hit's detector this frame.
class HitDetectionSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// Copies the hit's TMarker onto every damage entity of its registry (overwriting).
template <class TMarker, class TThird>
class HitRegistrySystem : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override {
        Kestrel::Ecs::World& world = *this->World();
        filter_ = &world.Filter()
                       .template With<TMarker>()
                       .template With<Ecs::Common::EntityRegistry>()
                       .template With<TThird>()
                       .Build();
        markers_ = &world.GetStash<TMarker>();
        registries_ = &world.GetStash<Ecs::Common::EntityRegistry>();
    }
    void OnUpdate(float) override {
        filter_->ForEach(
            *markers_, *registries_,
            [this](Kestrel::Ecs::Entity, TMarker& marker, Ecs::Common::EntityRegistry& registry) {
                for (std::size_t i = 0; i < registry.Count(); ++i) {
                    if (registry[i].IsAlive()) {
                        markers_->Set(registry[i], marker);
                    }
                }
            });
    }

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
    Kestrel::Ecs::Stash<TMarker>* markers_ = nullptr;
    Kestrel::Ecs::Stash<Ecs::Common::EntityRegistry>* registries_ = nullptr;
};

class EnemyHitRegistrySystem final : public HitRegistrySystem<EnemyHit, Units::CollisionDataReady> {};
class AttackerPositionInfoRegistrySystem final
    : public HitRegistrySystem<AttackerPositionInfo, Units::CollisionDataReady> {};
class AttackerHitEffectRegistrySystem final
    : public HitRegistrySystem<AttackerHitEffect, Units::CollisionDataReady> {};
class LuckyHitRegistrySystem final : public HitRegistrySystem<LuckyHit, Hit> {};
class ExplosiveDeathHitRegistrySystem final : public HitRegistrySystem<ExplosiveDeathHit, Hit> {};
class BoomerangHitRegistrySystem final : public HitRegistrySystem<Boomerang, Hit> {};
class CriticalHitRegistrySystem final : public HitRegistrySystem<IsCriticalDamageFlag, Hit> {};
// Not bound: the source reaches the damage entities inside their Hit copy.
class HitSourceRegistrySystem final : public HitRegistrySystem<HitSource, Hit> {};

// The index of the registry's damage entity whose damaged unit is nearest to `from`; on equal
// distances the later registered one. A damaged unit without a transform counts as farthest.
std::size_t NearestDamage(Kestrel::Ecs::World& world, const Ecs::Common::EntityRegistry& registry,
                          Kestrel::Engine::Vector3 from);

// Of a single-target hit's damage entities only the nearest keeps its damage and its place.
class SingleTargetHitRegistrySystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// A splash hit that shows its effect once: only the nearest damaged unit shows it.
class SplashHitRegistrySystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// Empties every hit's damage registry (its damage entities go with the frame).
class HitDamageRegistryCleanupSystem final : public Ecs::Systems::SimpleCleanupSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// A one-shot hit goes once its detector has reported.
class HitCleanupSystem final : public Ecs::Systems::SimpleCleanupSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

}  // namespace Cobbleton::Combat
