// links: cobbleton_units_equipment cobbleton_units_leveling cobbleton_combat cobbleton_platform_engine
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "combat/health/HealthComponent.h"
#include "combat/modifications/AddModifications.h"
#include "combat/modifications/ConditionalModification.h"
#include "combat/modifications/ModificationStorage.h"
#include "combat/modifications/ModificationSystem.h"
#include "combat/modifications/StatsModifications.h"
#include "platform/ecs/World.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/app/Runtime.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "units/equipment/UnitEquipmentSystems.h"
#include "units/leveling/PlayerLeveling.h"
#include "units/movement/MovementComponents.h"
#include "units/stats/StatsComponents.h"
#include "units/stats/UnitStatsSystem.h"
#include "units/wearables/UnitWearableComponent.h"
#include "units/wearables/UnitWearableSystem.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/common/oneframe/OneFramePlugin.h"
#include "world/extensions/WorldExtensions.h"

#include "AllocationCounter.h"

namespace {

using Kestrel::Ecs::Entity;
using namespace Cobbleton;
using namespace Cobbleton::Combat;

double Minimum(const std::vector<double>& values) {
    double best = values.empty() ? 0 : values.front();
    for (double value : values) {
        best = std::min(best, value);
    }
    return best;
}

constexpr float DeltaTime = 1.0f / 60.0f;

// The level array a unit kind hands to every unit of it: +3 defense below 30 % health, and two
// plain stat bonuses (+2 attack, +5 % critical chance). One array shared by all units, as templates share
// theirs.
ModificationArray LevelArray() {
    auto lowHealth = std::make_shared<UnitHealthCondition>();
    // The range is in percent of the maximum health. Frame moves a unit between 20 and 100 of 100
    // health, so one value lies inside the range and the other outside.
    lowHealth->minHealthPercentage = 0;
    lowHealth->maxHealthPercentage = 30;
    auto conditions = std::make_shared<std::vector<ConditionalModification::Condition>>();
    conditions->push_back({true, lowHealth->Load()});
    // One Stats object per bonus with a single field set, so that each modification changes one
    // stat and the conditional one can switch defense without touching the other two.
    Units::Stats defense;
    defense.defense = 3;
    Units::Stats attack;
    attack.attack = 2;
    Units::Stats critical;
    critical.criticalChance = 5;
    // The elements are shared pointers, so a copy of the array still refers to the same
    // modification objects. The defense bonus sits inside the conditional's own array; the other
    // two stand beside it and apply without a condition.
    return {std::make_shared<ConditionalModification>(
                conditions, ModificationArray{std::make_shared<StatsModification>(defense)}),
            std::make_shared<StatsModification>(attack), std::make_shared<StatsModification>(critical)};
}

// A world of units that carry the level array, with the engine objects it runs on. The constructor
// body fills the world after the clock, loop and runtime members exist, and Frame then advances it
// by one step. The modifications are only requested during construction; the systems apply them in
// the first frames.
struct Leveled {
    explicit Leveled(int count) {
        Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
        world = std::make_unique<Kestrel::Ecs::World>("Leveled");
        auto stage = world->CreateSystemsGroup();
        // Added ahead of UnitStatsSystem, because that one serves the requests this one sends.
        stage->AddSystem(std::make_shared<ModificationSystem>());
        stage->AddSystem(std::make_shared<Units::UnitStatsSystem>());
        world->AddSystemsGroup(1, stage);
        auto post = world->CreateSystemsGroup();
        // Sits in a later group than the two systems, so that the one-frame request entities are
        // removed after they have been read.
        post->AddSystem(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>());
        world->AddSystemsGroup(3, post);

        // Built once outside the loop; calling LevelArray for each unit would give every unit its
        // own objects and measure a different case.
        const ModificationArray level = LevelArray();
        for (int i = 0; i < count; ++i) {
            const Entity unit = world->CreateEntity();
            world->GetStash<HealthComponent>().Set(unit, {100, 100});
            Units::Stats base;
            base.health = 100;
            world->GetStash<Units::UnitStatsComponent>().Set(unit, {base, base, base});
            world->GetStash<Units::StatModifierStorage>().Add(unit);
            world->GetStash<Units::MovementComponent>().Add(unit);
            world->GetStash<Units::RotationComponent>().Add(unit);
            world->GetStash<ModificationStorage>().Add(unit);
            // The request lives on an entity of its own that lasts one frame, not on the unit. It
            // names the unit twice and carries the shared array.
            const Entity request = Ecs::Extensions::CreateOneFrameEntity(*world);
            world->GetStash<AddModifications>().Set(request, {unit, unit, level});
            units.push_back(unit);
        }
    }
    // Disposes of the world explicitly, while the runtime and loop members are still alive.
    ~Leveled() { world->Dispose(); }

    // The first ten units cross the 30 % line every frame, so their conditional switches each time.
    void Frame() {
        ++frame;
        auto& health = world->GetStash<HealthComponent>();
        // The min keeps the loop within the list when the benchmark is run with fewer than ten
        // units.
        for (std::size_t i = 0; i < std::min<std::size_t>(10, units.size()); ++i) {
            HealthComponent& value = health.Get(units[i]);
            // On even frames health is 100 / 5 = 20, under the 30 % line, and on odd frames it is
            // the full 100. As the counter is raised first, the first call is frame 1, at full
            // health.
            value.currentHealth = frame % 2 == 0 ? value.maxHealth / 5 : value.maxHealth;
        }
        // Health is written before the update, so the systems see the change in the same frame.
        // The cleanup update has to follow, or the cleanup group would not get its turn.
        world->Update(DeltaTime);
        world->CleanupUpdate(DeltaTime);
    }

    std::shared_ptr<Kestrel::Engine::ManualClock> clock = std::make_shared<Kestrel::Engine::ManualClock>();
    Kestrel::Engine::FrameLoop loop{clock};
    Kestrel::Engine::Runtime runtime{loop};
    std::unique_ptr<Kestrel::Ecs::World> world;
    std::vector<Entity> units;
    int frame = 0;
};

// 100 units on one level array; ten of them switch their low-health bonus on or off each frame.
// The frame is the modification system with the stats system serving the bonus requests it sends.
void BM_ModificationFrame(benchmark::State& state) {
    Leveled leveled(static_cast<int>(state.range(0)));
    // Covers the first frames, in which the units receive their modifications, and many switches
    // in both directions, so that buffers have grown before allocations are counted.
    for (int i = 0; i < 240; ++i) {
        leveled.Frame();
    }
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        leveled.Frame();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(BenchSupport::Allocations() - before) / iterations;
    // The bonus really switches: two more frames see the first unit's defense at 3 once and 0 once.
    const auto defense = [&] {
        leveled.Frame();
        return leveled.world->GetStash<Units::UnitStatsComponent>()
            .Get(leveled.units.front())
            .modifiedStats.defense;
    };
    const int first = defense();
    const int second = defense();
    // "Low" and "high" refer to the unit's health, not to the defense: low health has the bonus,
    // so it takes the larger value. Two frames in a row have one even and one odd number, so max
    // and min sort them whatever number the loop stopped at.
    state.counters["defense low"] = std::max(first, second);
    state.counters["defense high"] = std::min(first, second);
    // The attack bonus has no condition, so its value does not depend on which of the two frames
    // ran last.
    state.counters["attack"] =
        leveled.world->GetStash<Units::UnitStatsComponent>().Get(leveled.units.front()).modifiedStats.attack;
}

// The equipment, wearable and leveling systems over 100 units that wear and level, with no request
// or frame: each returns at once.
void BM_EquipmentSystemsIdle(benchmark::State& state) {
    std::shared_ptr<Kestrel::Engine::ManualClock> clock = std::make_shared<Kestrel::Engine::ManualClock>();
    Kestrel::Engine::FrameLoop loop{clock};
    Kestrel::Engine::Runtime runtime{loop};
    Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
    auto world = std::make_unique<Kestrel::Ecs::World>("Idle");
    auto stage = world->CreateSystemsGroup();
    // Null services do here because no pickup is ever requested. A variant of this benchmark that
    // sends requests would have to pass real ones.
    stage->AddSystem(std::make_shared<Units::UnitEquipmentPickupSystem>(nullptr, nullptr, nullptr, nullptr));
    stage->AddSystem(std::make_shared<Units::PlayerEquipmentChangeSystem>());
    stage->AddSystem(std::make_shared<Units::UnitEquipmentWearableSystem>());
    stage->AddSystem(std::make_shared<Units::UnitEquipmentSystem>());
    stage->AddSystem(std::make_shared<Units::UnitWearableSystem>());
    stage->AddSystem(std::make_shared<Units::PlayerLevelingTrackSystem>());
    stage->AddSystem(std::make_shared<Units::PlayerLevelingSystem>());
    stage->AddSystem(std::make_shared<Units::PlayerChangeLevelSystem>());
    stage->AddSystem(std::make_shared<Units::PlayerEquipmentAnalyticsSystem>(nullptr, nullptr));
    stage->AddSystem(std::make_shared<Units::PlayerLevelingViewSystem>());
    world->AddSystemsGroup(1, stage);
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
        const Entity unit = world->CreateEntity();
        // The components give the systems' queries entities to match, so the idle cost is that of
        // a populated world and not of an empty one.
        world->GetStash<Units::UnitEquipmentComponent>().Add(unit);
        world->GetStash<Units::UnitWearableComponent>().Add(unit);
        world->GetStash<HealthComponent>().Set(unit, {100, 100});
    }
    const auto frame = [&] {
        world->Update(DeltaTime);
        world->LateUpdate(DeltaTime);
        world->CleanupUpdate(DeltaTime);
    };
    // One untimed frame first, so that allocations made on first use are not counted against the
    // idle frames.
    frame();
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        frame();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
    // The world goes before the runtime, loop and clock, which end with the scope.
    world->Dispose();
}

}  // namespace

// Five repetitions, with their minimum reported as an extra "min" row beside the library's usual
// statistics.
BENCHMARK(BM_ModificationFrame)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum);
BENCHMARK(BM_EquipmentSystemsIdle)->Arg(100)->Repetitions(5)->ComputeStatistics("min", Minimum);
BENCHMARK_MAIN();
