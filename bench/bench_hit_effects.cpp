// links: cobbleton_combat cobbleton_units cobbleton_world cobbleton_platform_engine
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "combat/attachments/HitAttachments.h"
#include "combat/components/CombatComponents.h"
#include "combat/components/DamageComponents.h"
#include "combat/effects/StatusEffectSystems.h"
#include "combat/lucky/LuckySystems.h"
#include "units/movement/MovementComponents.h"
#include "units/stats/UnitStatsSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

#include "AllocationCounter.h"
#include "BattleFixture.h"

namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::Quaternion;
using Kestrel::Engine::Vector3;
using namespace Cobbleton;
using namespace Cobbleton::Combat;

using BenchSupport::Battle;
using BenchSupport::DeltaTime;
using BenchSupport::FixedRandomizer;
using BenchSupport::Minimum;

// One attacker's strike of the frame: its weapon's attachments, and whether it is a lucky one.
struct Strike {
    Entity attacker;
    const AttachmentList* attachments = nullptr;
    bool lucky = false;
};

// Makes the frame's strikes the way the melee weapons make them at their hit moment.
class StrikeSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    explicit StrikeSystem(const std::vector<Strike>& strikes) : strikes_(strikes) {}
    void OnAwake() override {}
    void OnUpdate(float) override {
        Kestrel::Ecs::World& world = *World();
        for (const Strike& strike : strikes_) {
            const Entity hit = MeleeWeaponModification::CreateHit(1.5f, 90, *strike.attachments, world, strike.attacker);
            if (strike.lucky) {
                world.GetStash<LuckyHit>().Set(hit, {50});
            }
        }
    }

private:
    const std::vector<Strike>& strikes_;
};

// Damage entities of the frame, counted before the damage is dealt.
class DamageCounterSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override { filter_ = &World()->Filter().With<Damage>().With<Hit>().Build(); }
    void OnUpdate(float) override {
        for ([[maybe_unused]] const Entity damage : *filter_) {
            ++count;
        }
    }
    std::size_t count = 0;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

void MakeWhole(Kestrel::Ecs::World& world, Entity unit) {
    world.GetStash<Units::StatModifierStorage>().Add(unit);
    world.GetStash<Units::MovementComponent>().Add(unit);
    world.GetStash<Units::RotationComponent>().Add(unit);
    Units::Stats stats;
    stats.health = 1'000'000'000;
    stats.movementSpeed = 3;
    world.GetStash<Units::UnitStatsComponent>().Set(unit, {stats, stats, stats});
}

// 100 attackers, each 10 apart facing three enemies in reach: every strike catches all three.
// A third of the strikes are lucky (on bosses, which take half), a third injure ("injury_bat"), a
// third slow (the archers' stacking slow); every tenth bursts over 2 units. The systems are the
// stats, the status effects, the lucky pipeline, hit creation, the fixed step's detection, the
// registries with the attachments' markers, the blasts, the damage and the cleanups, in the
// exploration stage's order.
struct Skirmish {
    // Without `effects` the strikes carry only their splash and the lucky, marker and effect systems
    // stay out: the rest of the frame (hit creation, detection, the other registries, damage).
    explicit Skirmish(bool striking, bool effects = true) {
        auto randomizer = std::make_shared<FixedRandomizer>();
        auto& world = *battle.world;
        auto stage = world.CreateSystemsGroup();
        stage->AddInitializer(std::make_shared<Ecs::Common::EntityRegistryDisposeSystem>());
        stage->AddInitializer(std::make_shared<Units::CollisionDisposeInitializer>());
        if (effects) {
            stage->AddSystem(std::make_shared<Units::UnitStatsSystem>());
        }
        if (effects) {
            stage->AddSystem(std::make_shared<ActionSlowEffectSystem>());
        }
        if (effects) {
            stage->AddSystem(std::make_shared<LuckyAttackPreparationSystem>(randomizer));
        }
        stage->AddSystem(std::make_shared<StrikeSystem>(strikes));
        if (effects) {
            stage->AddSystem(std::make_shared<ActionSlowAmmoGunRegistrySystem>());
        }
        stage->AddSystem(std::make_shared<HitCreationSystem>(randomizer));
        stage->AddSystem(std::make_shared<AttackerPositionInfoUpdateSystem>());
        stage->AddSystem(std::make_shared<HitDetectionSystem>());
        stage->AddSystem(std::make_shared<EnemyHitRegistrySystem>());
        stage->AddSystem(std::make_shared<AttackerPositionInfoRegistrySystem>());
        stage->AddSystem(std::make_shared<AttackerHitEffectRegistrySystem>());
        stage->AddSystem(std::make_shared<LuckyHitRegistrySystem>());
        if (effects) {
            stage->AddSystem(std::make_shared<InjuryHitRegistrySystem>());
        }
        if (effects) {
            stage->AddSystem(std::make_shared<AreaHitRegistrySystem>());
        }
        if (effects) {
            stage->AddSystem(std::make_shared<AreaHitEffectRegistrySystem>());
        }
        stage->AddSystem(std::make_shared<ExplosiveDeathHitRegistrySystem>());
        stage->AddSystem(std::make_shared<SingleTargetHitRegistrySystem>());
        stage->AddSystem(std::make_shared<SplashHitRegistrySystem>());
        stage->AddSystem(std::make_shared<BoomerangHitRegistrySystem>());
        stage->AddSystem(std::make_shared<CriticalHitRegistrySystem>());
        if (effects) {
            stage->AddSystem(std::make_shared<ActionSlowHitRegistrySystem>());
        }
        stage->AddSystem(counter);
        if (effects) {
            stage->AddSystem(std::make_shared<AreaEffectSystem>());
        }
        if (effects) {
            stage->AddSystem(std::make_shared<LuckyHitDamageSystem>());
        }
        stage->AddSystem(std::make_shared<EvasionSystem>(randomizer));
        stage->AddSystem(std::make_shared<DefenseSystem>());
        stage->AddSystem(std::make_shared<DamageSystem>());
        if (effects) {
            stage->AddSystem(std::make_shared<InjuryEffectSystem>());
        }
        if (effects) {
            stage->AddSystem(std::make_shared<ActionSlowHitEffectSystem>());
        }
        stage->AddSystem(std::make_shared<Units::FrameCollisionDetectionSystem>());
        if (effects) {
            stage->AddSystem(std::make_shared<LuckyShotCleanupSystem>());
        }
        stage->AddSystem(std::make_shared<HitDamageRegistryCleanupSystem>());
        stage->AddSystem(std::make_shared<HitCleanupSystem>());
        world.AddSystemsGroup(1, stage);
        auto post = world.CreateSystemsGroup();
        post->AddSystem(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>());
        post->AddSystem(std::make_shared<Units::CollisionCleanupSystem>());
        world.AddSystemsGroup(3, post);

        const Entity attackers = world.CreateEntity();
        const Entity defenders = world.CreateEntity();
        const Vector3 offsets[3] = {{-0.8f, 0, 1.0f}, {0, 0, 1.3f}, {0.8f, 0, 1.0f}};
        for (int i = 0; i < 100; ++i) {
            const Vector3 origin{10.0f * static_cast<float>(i % 10), 0, 10.0f * static_cast<float>(i / 10)};
            const Entity attacker = battle.MakeUnit(origin, Quaternion::Euler(0, 0, 0), attackers, false);
            world.GetStash<AttackComponent>().Get(attacker).damage = 3;
            const int kind = i % 3;
            for (const Vector3& offset : offsets) {
                const Entity target = battle.MakeUnit(origin + offset, Quaternion::Euler(0, 180, 0), defenders, false);
                MakeWhole(world, target);
                world.GetStash<Ecs::Common::Animations::AnimatorClipTimings>().Get(target).baseTimings["injury_bat"] = {
                    "injury_bat", 0.6f, 0.5f};
                if (kind == 0) {
                    world.GetStash<IsBossFlag>().Add(target);
                }
                targets.push_back(target);
            }
            if (striking) {
                strikes.push_back(effects ? Strike{attacker, &weapons[(i % 10 == 0 ? 3 : 0) + kind], kind == 0}
                                          : Strike{attacker, &weapons[0], false});
            }
        }
    }

    Battle battle;
    std::shared_ptr<DamageCounterSystem> counter = std::make_shared<DamageCounterSystem>();
    // Lucky, injuring and slowing weapons, then the same three bursting.
    const AttachmentList weapons[6] = {
        {std::make_shared<SplashHitAttachment>(false)},
        {std::make_shared<InjuryHitAttachment>(), std::make_shared<UniqueModificationAttachment>("bat", HitSourceType::Bat),
         std::make_shared<SplashHitAttachment>(false)},
        {std::make_shared<ActionSlowAttachment>(2.0f, 0.2f, true, 3), std::make_shared<SplashHitAttachment>(false)},
        {std::make_shared<SplashHitAttachment>(false), std::make_shared<AreaHitAttachment>(2.0f, true)},
        {std::make_shared<InjuryHitAttachment>(), std::make_shared<UniqueModificationAttachment>("bat", HitSourceType::Bat),
         std::make_shared<SplashHitAttachment>(false), std::make_shared<AreaHitAttachment>(2.0f, true)},
        {std::make_shared<ActionSlowAttachment>(2.0f, 0.2f, true, 3), std::make_shared<SplashHitAttachment>(false),
         std::make_shared<AreaHitAttachment>(2.0f, true)},
    };
    std::vector<Strike> strikes;
    std::vector<Entity> targets;
};

// A frame of 100 strikes making about 300 damage entities (a third lucky, injuring or slowing; ten
// blasts, whose second wave lands in the next frame). Arg 0: the same strikes as plain splashes
// without those systems; the difference is what the lucky hits, attachments and effects cost.
void BM_HitEffectsFrame(benchmark::State& state) {
    Skirmish skirmish(true, state.range(0) != 0);
    for (int i = 0; i < 240; ++i) {
        skirmish.battle.Frame();  // pools, pages, filters and lists reach their size; slows stack up
    }
    skirmish.counter->count = 0;
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        skirmish.battle.Frame();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(BenchSupport::Allocations() - before) / iterations;
    state.counters["damages/frame"] = static_cast<double>(skirmish.counter->count) / iterations;
    std::size_t slowed = 0;
    std::size_t injured = 0;
    for (const Entity target : skirmish.targets) {
        slowed += skirmish.battle.world->GetStash<ActionSlowEffect>().Has(target) ? 1 : 0;
        injured += skirmish.battle.world->GetStash<InjuryEffect>().Has(target) ? 1 : 0;
    }
    state.counters["slowed"] = static_cast<double>(slowed);
    state.counters["injured"] = static_cast<double>(injured);
}

// The same world and systems with no strike: every one of them returns at once.
void BM_HitEffectsWithoutHits(benchmark::State& state) {
    Skirmish skirmish(false);
    for (int i = 0; i < 10; ++i) {
        skirmish.battle.Frame();
    }
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        skirmish.battle.Frame();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
}

// Gives a slowing, injuring damage to every unit whose slow ran out this frame (it has just asked
// the stats to drop the modifier), so that the count-down goes on.
class RearmSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override { ended_ = &World()->Filter().With<Units::RemoveStatModifierRequest>().Build(); }
    void OnUpdate(float) override {
        Kestrel::Ecs::World& world = *World();
        auto& removes = world.GetStash<Units::RemoveStatModifierRequest>();
        for (const Entity request : *ended_) {
            const Entity damage = Ecs::Extensions::CreateOneFrameEntity(world);
            world.GetStash<Damage>().Set(damage, {removes.Get(request).unit, 0});
            Hit hit;
            hit.sourceId = "bat";
            hit.sourceType = HitSourceType::Bat;
            world.GetStash<Hit>().Set(damage, std::move(hit));
            world.GetStash<InjuryHit>().Add(damage);
            world.GetStash<ActionSlowHit>().Set(damage, {2.0f, 0.2f, true, 3});
            ++rearmed;
        }
    }
    std::size_t rearmed = 0;

private:
    Kestrel::Ecs::Filter* ended_ = nullptr;
};

// 1,000 injured and slowed units counting down, their ends spread over two seconds (about eight a
// frame): each end asks the stats to drop the slow, and a new slowing strike lands on the unit.
void BM_StatusEffectsCountdown(benchmark::State& state) {
    Battle battle;
    auto& world = *battle.world;
    std::vector<Entity> units;
    auto rearm = std::make_shared<RearmSystem>();
    auto stage = world.CreateSystemsGroup();
    stage->AddSystem(std::make_shared<Units::UnitStatsSystem>());
    stage->AddSystem(std::make_shared<ActionSlowEffectSystem>());
    stage->AddSystem(rearm);
    stage->AddSystem(std::make_shared<InjuryEffectSystem>());
    stage->AddSystem(std::make_shared<ActionSlowHitEffectSystem>());
    world.AddSystemsGroup(1, stage);
    auto post = world.CreateSystemsGroup();
    post->AddSystem(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>());
    world.AddSystemsGroup(3, post);
    for (int i = 0; i < 1000; ++i) {
        const Entity unit = world.CreateEntity();
        MakeWhole(world, unit);
        world.GetStash<HealthComponent>().Set(unit, {1'000'000'000, 1'000'000'000});
        Ecs::Common::Animations::AnimatorClipTimings timings;
        timings.baseTimings["injury_bat"] = {"injury_bat", 2.0f, 1.0f};
        world.GetStash<Ecs::Common::Animations::AnimatorClipTimings>().Set(unit, std::move(timings));
        const float remain = 2.0f * static_cast<float>(i + 1) / 1000.0f;
        world.GetStash<ActionSlowEffect>().Set(unit, {remain, 1, 0.2f});
        world.GetStash<InjuryEffect>().Set(unit, {static_cast<int>(HitSourceType::Bat), remain});
        units.push_back(unit);
    }
    const auto frame = [&] {
        world.Update(DeltaTime);
        world.CleanupUpdate(DeltaTime);
    };
    for (int i = 0; i < 240; ++i) {
        frame();  // every unit's slow has ended and come back at least once
    }
    rearm->rearmed = 0;
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        frame();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(BenchSupport::Allocations() - before) / iterations;
    state.counters["ends/frame"] = static_cast<double>(rearm->rearmed) / iterations;
}

}  // namespace

BENCHMARK(BM_HitEffectsFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_HitEffectsWithoutHits)->Repetitions(5)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_StatusEffectsCountdown)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum);
BENCHMARK_MAIN();
