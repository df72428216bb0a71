// links: cobbleton_combat_turrets cobbleton_combat cobbleton_units cobbleton_world cobbleton_platform_engine
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "combat/attack/AttackProcess.h"
#include "combat/health/HealthComponent.h"
#include "combat/turrets/TurretComponents.h"
#include "combat/turrets/TurretFlags.h"
#include "combat/turrets/TurretOperator.h"
#include "combat/turrets/TurretSeat.h"
#include "combat/turrets/TurretSystems.h"
#include "combat/turrets/seat/TurretCameraSystems.h"
#include "combat/turrets/seat/TurretSeatSystems.h"
#include "combat/turrets/seat/TurretUsageCondition.h"
#include "combat/turrets/seat/UnitTurretSystems.h"
#include "platform/ecs/World.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/entities/EntityProvider.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/vcam/VirtualCamera.h"
#include "units/collision/CollisionComponents.h"
#include "world/ControlledByPlayer.h"
#include "world/common/TransformComponent.h"
#include "world/common/oneframe/OneFramePlugin.h"

#include "AllocationCounter.h"

namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using namespace Cobbleton;
using namespace Cobbleton::Combat;

// Times the turret systems in two halves: clips and reloads, or seats, operators and cameras. A
// Turrets object registers the systems its flags ask for, builds the turrets and one player, and
// commits. Each benchmark then puts its turrets into the state it wants and passes the object to
// Run, which warms it up, times the frames and counts allocations. Shots and zone entries last for
// one frame, because Frame wipes them after the systems have run. The function below gives the
// fastest of the repeated runs.
double Minimum(const std::vector<double>& values) {
    // Starts from the first value, since a start of 0 would beat any positive time. An empty list
    // gives 0.
    double best = values.empty() ? 0 : values.front();
    for (double value : values) {
        best = std::min(best, value);
    }
    return best;
}

constexpr float DeltaTime = 1.0f / 60.0f;

// A zone object whose entity the operator's collisions report.
class Zone final : public Kestrel::Ecs::EntityProvider {};

// `count` repaired turrets with seats and cameras; the clip and reload systems (`clip`) or the seat,
// unit-side, camera and condition systems (`seat`).
struct Turrets {
    // The two flags are independent and only choose systems; the entities are the same either way.
    // A count of 0 leaves the turret and zone lists empty but still makes the player, whose
    // collision frame is fetched in each call of Frame.
    Turrets(int count, bool clip, bool seat) {
        Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
        world = std::make_unique<Kestrel::Ecs::World>("Turrets");
        auto update = world->CreateSystemsGroup();
        if (clip) {
            update->AddSystem(std::make_shared<TurretStartPriceReloadSystem>());
            update->AddSystem(std::make_shared<TurretRepairingSystem>());
            update->AddSystem(std::make_shared<TurretCompletePriceReloadSystem>());
            update->AddSystem(std::make_shared<TurretTimeReloadSystem>());
            update->AddSystem(std::make_shared<TurretClipSystem>());
            update->AddSystem(std::make_shared<TurretOutOfAmmoGetOutSystem>());
            update->AddSystem(std::make_shared<TurretInputSystem>());
            update->AddSystem(std::make_shared<TurretExitButtonViewSystem>());
            update->AddSystem(std::make_shared<TurretDamageSystem>(nullptr));
            update->AddSystem(std::make_shared<TurretAttackAnimationSystem>());
            update->AddSystem(std::make_shared<TurretTimeReloadViewSystem>());
            update->AddSystem(std::make_shared<TurretRepairingViewSystem>(nullptr));
            update->AddSystem(std::make_shared<TurretInputZoneViewSystem>());
        }
        if (seat) {
            update->AddSystem(std::make_shared<TurretSeatTimerSystem>());
            update->AddSystem(std::make_shared<TurretSeatTrackSystem>());
            update->AddSystem(std::make_shared<TurretSeatPreparationSystem>());
            update->AddSystem(std::make_shared<TurretSeatSystem>());
            update->AddSystem(std::make_shared<TurretJoystickLockSystem>(nullptr));
            update->AddSystem(std::make_shared<TurretOperatorSystem>());
            update->AddSystem(std::make_shared<UnitTurretOperatorSystem>());
            update->AddSystem(std::make_shared<UnitTurretHealthSystem>());
            update->AddSystem(std::make_shared<TurretSeatZoneSystem>());
            update->AddSystem(std::make_shared<TurretUsageConditionTrackSystem>());
            update->AddSystem(std::make_shared<TurretOperatorDeathSystem>());
            update->AddSystem(std::make_shared<TurretOperatorBattleStateSystem>());
            update->AddSystem(std::make_shared<TurretTransitionAnimationSystem>());
            update->AddSystem(std::make_shared<TurretOperatorAnimationSystem>());
            update->AddSystem(std::make_shared<TurretOperatorViewSystem>());
            update->AddSystem(std::make_shared<TurretCameraTrackingSystem>());
            update->AddSystem(std::make_shared<TurretCameraTransitionSystem>());
        }
        world->AddSystemsGroup(1, update);

        for (int i = 0; i < count; ++i) {
            GameObject& object = GameObject::Create("Turret");
            GameObject& zone = GameObject::Create("EntryZone");
            // The zone is inactive while its provider component is added and is switched on
            // afterwards. The provider's entity is read further down, once the zone is active.
            zone.SetActive(false);
            auto& provider = zone.AddComponent<Zone>();
            zone.SetActive(true);
            GameObject& cameraObject = GameObject::Create("Camera");
            auto& camera = cameraObject.AddComponent<Kestrel::VCam::VirtualCamera>();
            camera.SetBody(Kestrel::VCam::FramingTransposer{});
            camera.SetEnabled(false);
            TurretCameraSettings framing;
            framing.delay = 0;
            framing.velocity = 1e-6f;  // a move that lasts the whole run
            framing.moveCurve = Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, 1);
            framing.bottomPos = {0.5f, 0.8f};
            const Entity turret = world->CreateEntity();
            world->GetStash<Ecs::Common::TransformComponent>().Set(turret, {&object.GetTransform()});
            world->GetStash<TurretComponent>().Set(turret, TurretComponent{"TURRET_1", {}});
            world->GetStash<TurretRepairedFlag>().Set(turret, {});
            // A clip this large does not run dry during a run: at one round a frame and 60 frames
            // a second, a billion rounds would last about 193 days.
            world->GetStash<TurretClipComponent>().Set(turret, TurretClipComponent{1'000'000'000, 1'000'000'000});
            world->GetStash<TurretTimeReloadComponent>().Set(turret, TurretTimeReloadComponent{1e9f, 0});
            Ecs::Common::CurvedAnimation jump;
            // The same long animation fills both animation slots of the seat, so neither comes to
            // its end within a run.
            jump.length = 1e9f;
            world->GetStash<TurretSeat>().Set(turret, TurretSeat{&provider, &zone, &object.GetTransform(), nullptr, 1e9f,
                                                                 jump, jump});
            world->GetStash<TurretCamera>().Set(turret, TurretCamera{&cameraObject, framing});
            // The two lists grow together: zones[i] is the entry zone of turrets[i]. Enter and the
            // seat benchmark rely on this when both take the first element.
            turrets.push_back(turret);
            zones.push_back(provider.GetEntity());
        }
        GameObject& unitObject = GameObject::Create("Player");
        player = world->CreateEntity();
        world->GetStash<Ecs::Common::TransformComponent>().Set(player, {&unitObject.GetTransform()});
        // Starts with an empty operator component, so the player sits in no turret until a
        // benchmark says otherwise.
        world->GetStash<TurretOperator>().Set(player, {});
        world->GetStash<Units::ControlledByPlayer>().Set(player, {});
        world->GetStash<HealthComponent>().Set(player, {100, 100});
        // Has to be present before the first frame, because Enter and Frame fetch it from the
        // player without asking whether it exists.
        world->GetStash<Units::CollisionUpdateFrame>().Set(player, Units::CollisionUpdateFrame::Create());
        world->Commit();
    }
    // Disposes of the world in the destructor's body, while the runtime, loop and clock members
    // still exist.
    ~Turrets() { world->Dispose(); }

    // 20 turrets fire every frame (their operators stand in), 10 wait on a long time reload.
    void FireAndReload() {
        // The second bound lets this run with fewer than 30 turrets, or none. With 100, turrets 0
        // to 19 get a gunner, 20 to 29 are marked out of ammo and 30 to 99 stay as built.
        for (int i = 0; i < 30 && i < static_cast<int>(turrets.size()); ++i) {
            const Entity turret = turrets[static_cast<std::size_t>(i)];
            if (i < 20) {
                // The link is written from both ends: the gunner names its turret and the turret
                // names its gunner. Setting just one would leave the two sides in disagreement.
                const Entity gunner = world->CreateEntity();
                world->GetStash<TurretOperator>().Set(gunner, TurretOperator{turret});
                world->GetStash<TurretHasOperator>().Set(turret, TurretHasOperator{gunner});
            } else {
                world->GetStash<TurretOutOfAmmoFlag>().Set(turret, {});
            }
        }
        world->Commit();
    }
    // Marks the first 20 turrets, the ones given gunners, as attacking. Call it before each Frame,
    // since Frame removes the marks again.
    void Shoot() {
        for (int i = 0; i < 20 && i < static_cast<int>(turrets.size()); ++i) {
            world->GetStash<DoAttackFrame>().Set(turrets[static_cast<std::size_t>(i)], {});
        }
    }
    // The player enters the first turret's zone once.
    void Enter() {
        // Needs at least one turret, as front() of an empty list is undefined; the caller checks
        // the count. The entry waits in the list until the next Frame has shown it to the systems.
        world->GetStash<Units::CollisionUpdateFrame>().Get(player).collisionEnter->push_back(zones.front());
    }
    void Frame() {
        world->Update(DeltaTime);
        world->LateUpdate(DeltaTime);
        // Attack marks and zone entries are removed by hand, after update and late update have
        // seen them and before cleanup. Moved ahead of the updates, this would hide them from the
        // systems; left out, one entry would count again in each later frame.
        world->GetStash<DoAttackFrame>().RemoveAll();
        world->GetStash<Units::CollisionUpdateFrame>().Get(player).collisionEnter->clear();
        world->CleanupUpdate(DeltaTime);
    }

    // The order of these members matters: the loop takes the clock and the runtime takes the loop.
    // The world comes after them and is made in the constructor's body.
    std::shared_ptr<Kestrel::Engine::ManualClock> clock = std::make_shared<Kestrel::Engine::ManualClock>();
    Kestrel::Engine::FrameLoop loop{clock};
    Kestrel::Engine::Runtime runtime{loop};
    std::unique_ptr<Kestrel::Ecs::World> world;
    std::vector<Entity> turrets;
    std::vector<Entity> zones;
    Entity player;
};

// Runs 120 untimed frames first, so buffers that grow early on do so outside the measurement. The
// callback comes before each frame, warm-up included, and so prepares the input that frame will
// use.
template <class Setup>
void Run(benchmark::State& state, Turrets& turrets, Setup&& perFrame) {
    for (int i = 0; i < 120; ++i) {
        perFrame();
        turrets.Frame();
    }
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        perFrame();
        turrets.Frame();
    }
    // Both counts become doubles before the division, so rare allocations stay visible: 30 over
    // 1000 frames give 0.03 and not 0.
    state.counters["allocs/frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
}

// 100 repaired turrets, 20 firing, 10 reloading: the clip, reload, zone and pulse systems.
void BM_TurretClipsAndReloads(benchmark::State& state) {
    Turrets turrets(static_cast<int>(state.range(0)), true, false);
    turrets.FireAndReload();
    Run(state, turrets, [&] { turrets.Shoot(); });
}

// 100 turrets with the player preparing at the first one (range 1 = 0), then seated there with a
// framing move under way (range 1 = 1): the seat, unit-side, camera and condition systems.
void BM_TurretSeat(benchmark::State& state) {
    Turrets turrets(static_cast<int>(state.range(0)), false, true);
    if (state.range(0) > 0) {
        turrets.Enter();
    }
    // Writes the seated state directly instead of playing it out, because the seat's times of 1e9
    // seconds would not pass within a run. Player and turret must name each other here, just as
    // with the gunners.
    if (state.range(1) == 1 && state.range(0) > 0) {
        auto& world = *turrets.world;
        const Entity turret = turrets.turrets.front();
        world.GetStash<PreparationProgress>().Remove(turrets.player);
        world.GetStash<TurretOperator>().Get(turrets.player).seat = turret;
        world.GetStash<OperatorInTurretFlag>().Set(turrets.player, {});
        world.GetStash<TurretHasOperator>().Set(turret, TurretHasOperator{turrets.player});
        world.GetStash<TimerComponent>().Set(turret, {});
        world.GetStash<CameraTransition>().Set(turret, CameraTransition{});
        world.Commit();
    }
    // Nothing is fed in per frame. The zone entry queued above is used up by the first warm-up
    // frame.
    Run(state, turrets, [] {});
}

}  // namespace

// The run with 0 turrets shows what the systems cost with nothing to work on. The minimum is taken
// across repetitions, so it needs the benchmark to be repeated.
BENCHMARK(BM_TurretClipsAndReloads)->Arg(100)->Arg(0)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Minimum);
// The pairs are turret count and seated state: 100 turrets while preparing, 100 with the player
// seated, and none at all.
BENCHMARK(BM_TurretSeat)
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Minimum);
BENCHMARK_MAIN();
