// links: cobbleton_combat cobbleton_units cobbleton_world cobbleton_platform_engine
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "combat/health/HealthComponent.h"
#include "combat/weapons/AmmoRegistrySystems.h"
#include "combat/weapons/BoomerangSystems.h"
#include "combat/weapons/GunComponents.h"
#include "combat/weapons/GunSystems.h"
#include "combat/weapons/RangeWeaponModification.h"
#include "combat/weapons/RangedAttachments.h"
#include "combat/weapons/ShotEffects.h"
#include "platform/ecs/World.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/TagsAndLayers.h"
#include "platform/engine/physics/Collider.h"
#include "units/CollisionCleanupSystem.h"
#include "units/collision/CollisionComponents.h"
#include "units/collision/CollisionSystems.h"
#include "world/common/EntityRegistryDisposeSystem.h"
#include "world/common/PhysicsComponent.h"
#include "world/common/TransformComponent.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/common/oneframe/OneFramePlugin.h"

#include "AllocationCounter.h"

namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::LayerMask;
using Kestrel::Engine::Quaternion;
using Kestrel::Engine::Vector3;
using namespace Cobbleton;
using namespace Cobbleton::Combat;

// Reported as the "min" statistic over the five repetitions, because the fastest one is the least
// disturbed by other load on the machine. The values {5.2, 4.9, 5.0} give 4.9, and an empty list
// gives 0 instead of reading front() of nothing.
double Minimum(const std::vector<double>& values) {
    double best = values.empty() ? 0 : values.front();
    for (double value : values) {
        best = std::min(best, value);
    }
    return best;
}

// An arrow of speed 12 covers 12 / 60 = 0.2 units in one step.
constexpr float DeltaTime = 1.0f / 60.0f;
// The units' objects and the shots' layer masks must name the same layer, or the arrows would look
// for targets where there are none.
constexpr int UnitLayer = 9;

// 100 units on a 10 × 10 grid, 3 apart, with colliders the ammo can meet. The systems groups are
// the caller's: each benchmark runs only the systems it measures.
struct Field {
    // The clock, loop and runtime are members with initializers, so they already exist when this
    // body names the layer and creates the template. The world is made here rather than in an
    // initializer so that it comes after InitAfter.
    Field() {
        runtime.GetTagsAndLayers().SetLayerName(UnitLayer, "Unit");
        Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
        world = std::make_unique<Kestrel::Ecs::World>("Guns");
        // Create returns a reference, while a shot carries shared ownership of its template, so
        // the owning pointer is fetched from the object and cast back to its own type.
        arrow = std::static_pointer_cast<GameObject>(GameObject::Create("Arrow").shared_from_this());
    }
    // Runs before any member is destroyed, so the world is disposed while the runtime and the game
    // objects its components point to are still there.
    ~Field() { world->Dispose(); }

    void AddUnits() {
        for (int i = 0; i < 100; ++i) {
            GameObject& object = GameObject::Create("Unit");
            // The object stays inactive until its layer, position, collider and provider are in
            // place. The entity is asked for only after the object is switched on again.
            object.SetActive(false);
            object.SetLayer(UnitLayer);
            // The remainder picks the column and the quotient the row: unit 37 stands at x = 21, z
            // = 9. The last row and column are at 27, which is also the upper bound for the
            // arrows' start positions.
            object.GetTransform().SetPosition(
                {3.0f * static_cast<float>(i % 10), 0, 3.0f * static_cast<float>(i / 10)});
            object.AddComponent<Kestrel::Engine::CapsuleCollider>().SetRadius(0.35f);
            auto& provider = object.AddComponent<Units::CollisionTargetProvider>();
            object.SetActive(true);
            const Entity unit = provider.GetEntity();
            // The component gets the address of the transform, so the object has to outlive the
            // entity's use of it.
            world->GetStash<Ecs::Common::TransformComponent>().Set(unit, {&object.GetTransform()});
            // 0.35 repeats the capsule radius above; change the two together.
            world->GetStash<Ecs::Common::PhysicsComponent>().Set(unit, {{}, 1.8f, 0.35f});
            world->GetStash<HealthComponent>().Set(unit, {100, 100});
            units.push_back(unit);
        }
    }

    // 1,000 arrows inside the grid in all directions, made as the shooting system makes them, with
    // the collision frame the hit creation gives them.
    void AddAmmo() {
        // The fixed seed gives every repetition the same arrows, so differences in time do not
        // come from a different layout.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> place(0.0f, 27.0f);
        // A full turn in radians.
        std::uniform_real_distribution<float> turn(0.0f, 6.2831853f);
        for (int i = 0; i < 1000; ++i) {
            const float angle = turn(random);
            // Values in braces are evaluated from left to right, so x is drawn before z and the
            // sequence is repeatable. The direction has length 1 (sine and cosine of one angle)
            // and no vertical part, so the arrows fly level at height 1; angle 0 points along z.
            GunClip::Shot shot{{place(random), 1.0f, place(random)},
                               {std::sin(angle), 0, std::cos(angle)},
                               {arrow, 12, 0.15f, ShootingRange, LayerMask::Single(UnitLayer)}};
            // Owners are dealt out in turn, ten arrows to each of the 100 units. AddUnits must
            // have run first, since the remainder by an empty list's size is undefined.
            const Entity ammo =
                ShootingSystem::CreateAmmo(*world, shot, units[static_cast<std::size_t>(i) % units.size()]);
            // CreateAmmo is called directly here, without the step that creates hits, so the frame
            // is added by hand. BM_AmmoFlightFrame reads its contact samples from it.
            world->GetStash<Units::CollisionUpdateFrame>().Set(ammo, Units::CollisionUpdateFrame::Create());
            ammo_.push_back(ammo);
            // Kept at the same index as the arrow in ammo_, which RewindAmmo relies on.
            starts_.push_back(shot.start);
        }
    }

    // Every arrow back where it was fired, so all stay in flight among the units.
    void RewindAmmo() {
        // Both stashes are looked up once, outside the loop over the arrows. The loop does not ask
        // whether an arrow is alive, so it counts on each one still having its transform and
        // detector.
        auto& transforms = world->GetStash<Ecs::Common::TransformComponent>();
        auto& detectors = world->GetStash<Units::CollisionDetector>();
        for (std::size_t i = 0; i < ammo_.size(); ++i) {
            transforms.Get(ammo_[i]).Transform()->SetPosition(starts_[i]);
            // The previous position has to move along with the transform. Otherwise the next sweep
            // would run from the end of the old flight back to the start, up to 12 units instead
            // of 0.2, and meet units the arrow never flew past.
            detectors.Get(ammo_[i]).previousPosition = starts_[i];
        }
    }

    // Reported as "in flight" by BM_AmmoFlightFrame. A result below 1,000 means arrows were
    // destroyed on the way, and the frame time then covers less work than the benchmark is meant
    // to measure.
    std::size_t AmmoAlive() const {
        std::size_t alive = 0;
        for (const Entity ammo : ammo_) {
            alive += ammo.IsAlive() ? 1 : 0;
        }
        return alive;
    }

    // Far more than the 12 units an arrow flies between two rewinds.
    static constexpr float ShootingRange = 100;

    // Declaration order matters from here on: the loop is built from the clock and the runtime
    // from the loop, and they are destroyed in reverse.
    std::shared_ptr<Kestrel::Engine::ManualClock> clock = std::make_shared<Kestrel::Engine::ManualClock>();
    Kestrel::Engine::FrameLoop loop{clock};
    Kestrel::Engine::Runtime runtime{loop};
    // Null until the constructor body creates it.
    std::unique_ptr<Kestrel::Ecs::World> world;
    std::shared_ptr<GameObject> arrow;
    std::vector<Entity> units;
    std::vector<Entity> ammo_;
    std::vector<Vector3> starts_;
};

// 1,000 arrows at speed 12 among 100 units: the flight and one fixed collision step (the swept
// sphere of every arrow against the units), with the cleanup of the collision lists. Every 60
// frames (12 units of flight) the arrows are put back untimed, so none leaves the grid for long.
void BM_AmmoFlightFrame(benchmark::State& state) {
    // The library may call this function several times, to settle the iteration count and for each
    // repetition, so every call builds its own field. Nothing is timed before the loop over the
    // state begins.
    Field field;
    auto fixed = field.world->CreateSystemsGroup();
    fixed->AddInitializer(std::make_shared<Ecs::Common::EntityRegistryDisposeSystem>());
    fixed->AddInitializer(std::make_shared<Units::CollisionDisposeInitializer>());
    // Flight is added ahead of detection, so that there is a movement to sweep in the same step.
    fixed->AddSystem(std::make_shared<AmmoFlightSystem>());
    fixed->AddSystem(std::make_shared<Units::FrameCollisionDetectionSystem>());
    field.world->AddSystemsGroup(1, fixed);
    auto post = field.world->CreateSystemsGroup();
    post->AddSystem(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>());
    post->AddSystem(std::make_shared<Units::CollisionCleanupSystem>());
    field.world->AddSystemsGroup(3, post);
    field.AddUnits();
    field.AddAmmo();
    field.world->Update(DeltaTime);  // the groups join the world in an update
    // Only the fixed and cleanup phases run, as the systems above need no others. Warm-up and
    // measurement share this function, so they do the same work.
    const auto frame = [&] {
        field.world->FixedUpdate(DeltaTime);
        field.world->CleanupUpdate(DeltaTime);
    };
    // Two full cycles of flight let lists and buffers grow before anything is counted. The rewinds
    // fall at i = 59 and i = 119, so the timed loop starts with every arrow at its start position.
    for (int i = 0; i < 120; ++i) {
        frame();
        if (i % 60 == 59) {
            field.RewindAmmo();
        }
    }
    auto& frames = field.world->GetStash<Units::CollisionUpdateFrame>();
    std::size_t contacts = 0;
    std::size_t allocations = 0;
    int count = 0;
    for (auto _ : state) {
        // Counted around each frame and not around the whole loop, so allocations made while
        // sampling and rewinding stay out of the result.
        const std::size_t before = BenchSupport::Allocations();
        frame();
        allocations += BenchSupport::Allocations() - before;
        // The count goes up after the frame, so the first sample is taken after frame 60, when the
        // arrows are at the far end of their flight, and before they are put back.
        if (++count % 60 == 0) {
            // Pausing has a cost of its own, which is spread over 60 frames here.
            state.PauseTiming();
            for (const Entity ammo : field.ammo_) {
                contacts += frames.Get(ammo).activeCollision->size();
            }
            field.RewindAmmo();
            state.ResumeTiming();
        }
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(allocations) / iterations;
    state.counters["in flight"] = static_cast<double>(field.AmmoAlive());
    // Arrows touching a unit, sampled every 60 frames: the detection does find the units.
    state.counters["contacts/sample"] = static_cast<double>(contacts) / std::max(1.0, iterations / 60);
}

// The other systems (triggers, volleys, clips, shooting, the gun-to-ammo copiers, the
// registries, homing, the boomerang, the shot effects and the cleanups) while 1,000 arrows are in
// flight and no gun fires: each returns at once.
void BM_GunSystemsIdle(benchmark::State& state) {
    Field field;
    auto stage = field.world->CreateSystemsGroup();
    stage->AddInitializer(std::make_shared<Ecs::Common::EntityRegistryDisposeSystem>());
    // No flight or collision system is in this group, so the arrows hang where they were created
    // and add only their presence in the stashes.
    stage->AddSystem(std::make_shared<OneShotSystem>());
    stage->AddSystem(std::make_shared<RapidFireSystem>());
    stage->AddSystem(std::make_shared<DelayedShotSystem>());
    stage->AddSystem(std::make_shared<ShotsLoadingSystem>());
    stage->AddSystem(std::make_shared<StraightShotClipSystem>());
    stage->AddSystem(std::make_shared<UniformSpreadShotClipSystem>());
    stage->AddSystem(std::make_shared<LuckyGunClipSystem>());
    stage->AddSystem(std::make_shared<ShootingSystem>());
    stage->AddSystem(std::make_shared<PiercingAmmoGunRegistrySystem>());
    stage->AddSystem(std::make_shared<BoomerangAmmoGunRegistrySystem>());
    stage->AddSystem(std::make_shared<OneHitAmmoGunRegistrySystem>());
    stage->AddSystem(std::make_shared<HitVisualsAmmoGunRegistrySystem>());
    stage->AddSystem(std::make_shared<SplashHitAmmoGunRegistrySystem>());
    stage->AddSystem(std::make_shared<AreaHitAmmoGunRegistrySystem>());
    stage->AddSystem(std::make_shared<InjuryAmmoGunRegistrySystem>());
    stage->AddSystem(std::make_shared<HitSourceAmmoGunRegistrySystem>());
    stage->AddSystem(std::make_shared<ExplosiveDeathAmmoGunRegistrySystem>());
    stage->AddSystem(std::make_shared<AmmoDestroyEffectRegistrySystem>());
    stage->AddSystem(std::make_shared<SingleTargetHitAmmoGunRegistrySystem>());
    stage->AddSystem(std::make_shared<OverrideDamageAmmoGunRegistrySystem>());
    stage->AddSystem(std::make_shared<LuckyAmmoGunRegistrySystem>());
    stage->AddSystem(std::make_shared<HomingAmmoGunRegistrySystem>());
    stage->AddSystem(std::make_shared<AmmoOverrideEffectsRegistrySystem>());
    stage->AddSystem(std::make_shared<OneHitAmmoRegistrySystem>());
    stage->AddSystem(std::make_shared<HomingAmmoRegistrySystem>());
    stage->AddSystem(std::make_shared<AmmoHomingSystem>());
    stage->AddSystem(std::make_shared<BoomerangSystem>());
    stage->AddSystem(std::make_shared<BoomerangReturnSystem>(nullptr));
    stage->AddSystem(std::make_shared<ShootingAnimationSystem>(nullptr));
    stage->AddSystem(std::make_shared<AmmoOverrideEffectsSystem>());
    stage->AddSystem(std::make_shared<AmmoDestroyEffectSystem>(nullptr));
    // The two registry cleanups are added last, behind the systems that work with the registries.
    stage->AddSystem(std::make_shared<GunRegistryCleanupSystem>());
    stage->AddSystem(std::make_shared<AmmoRegistryCleanupSystem>());
    field.world->AddSystemsGroup(1, stage);
    field.AddUnits();
    field.AddAmmo();
    // The group mixes systems of several phases, so all three of these have to run for each to get
    // its turn.
    const auto frame = [&] {
        field.world->Update(DeltaTime);
        field.world->LateUpdate(DeltaTime);
        field.world->CleanupUpdate(DeltaTime);
    };
    // One frame outside the measurement lets the group join the world and deals with what is new
    // about the arrows just created.
    frame();
    // One reading before the loop is enough here, since the loop holds nothing but the frame.
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        frame();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
}

// 100 units each firing a fan of five over 30° every frame, through the whole volley path (the
// one-shot trigger, loading, the fan clip, shooting, the cleanups); the arrows have no template, so
// the frame is the guns' own work. Once the pool is warm no shot array is made.
void BM_FanVolleys(benchmark::State& state) {
    Field field;
    auto stage = field.world->CreateSystemsGroup();
    stage->AddInitializer(std::make_shared<Ecs::Common::EntityRegistryDisposeSystem>());
    stage->AddSystem(std::make_shared<OneShotSystem>());
    stage->AddSystem(std::make_shared<RapidFireSystem>());
    stage->AddSystem(std::make_shared<DelayedShotSystem>());
    stage->AddSystem(std::make_shared<ShotsLoadingSystem>());
    stage->AddSystem(std::make_shared<StraightShotClipSystem>());
    stage->AddSystem(std::make_shared<UniformSpreadShotClipSystem>());
    stage->AddSystem(std::make_shared<LuckyGunClipSystem>());
    stage->AddSystem(std::make_shared<ShootingSystem>());
    stage->AddSystem(std::make_shared<GunRegistryCleanupSystem>());
    field.world->AddSystemsGroup(1, stage);
    auto post = field.world->CreateSystemsGroup();
    post->AddSystem(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>());
    field.world->AddSystemsGroup(3, post);
    field.AddUnits();
    // Built once and shared by every gun, so making the attachments is not part of the frame. Five
    // shots from each of 100 guns make 500 shots per frame.
    const AttachmentList fan{std::make_shared<BuckshotAttachment>(5),
                             std::make_shared<UniformSpreadAttachment>(30)};
    ShootPointData muzzle;
    muzzle.point = {0, 1.2f, 0.4f};
    // The guns are created inside the frame, so their creation is part of the measured time. With
    // 100 new guns per frame, the cleanup has to run every time too, or entities would pile up and
    // later frames would be slower.
    const auto frame = [&] {
        for (const Entity unit : field.units) {
            RangeWeaponModification::CreateGun(nullptr, 0.15f, 12, 6, LayerMask::Single(UnitLayer), muzzle,
                                               fan, *field.world, unit);
        }
        field.world->Update(DeltaTime);
        field.world->CleanupUpdate(DeltaTime);
    };
    // 60 frames, or 6,000 guns, fill the array pool and the stashes before the baselines are read.
    for (int i = 0; i < 60; ++i) {
        frame();
    }
    // The pool's counters are static, so they also hold what earlier runs in this process created.
    // Only the difference from this reading belongs to the measured frames.
    const std::size_t arraysBefore = GunClip::ArrayPool::Created();
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        frame();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(BenchSupport::Allocations() - before) / iterations;
    // Stays at 0 as long as every volley finds its array in the pool.
    state.counters["arrays made"] = static_cast<double>(GunClip::ArrayPool::Created() - arraysBefore);
    // Arrays taken from the pool and not yet given back when the run ends; a number that grows
    // with the iterations means that some are not returned.
    state.counters["arrays out"] = static_cast<double>(GunClip::ArrayPool::Outstanding());
    state.counters["pool size"] = static_cast<double>(GunClip::ArrayPool::Created());
}

}  // namespace

// The "min" line is printed in addition to the library's own mean, median and deviation.
BENCHMARK(BM_AmmoFlightFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum);
// Without a unit the time is reported in nanoseconds, unlike the two benchmarks around it.
BENCHMARK(BM_GunSystemsIdle)->Repetitions(5)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_FanVolleys)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ComputeStatistics("min", Minimum);
// Defines main, so each bench file has to be linked into a program of its own.
BENCHMARK_MAIN();
