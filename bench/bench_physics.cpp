// links: cobbleton_platform_engine
#include <array>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/engine/FrameDriver.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsScene.h"

using namespace Kestrel::Engine;

namespace {

// A stage-sized world: colliders spread over 400 x 400 m of ground, a few metres high, as units,
// props and buildings would be; one in a hundred is a trigger zone.
struct World {
    // The clock, loop and runtime come first because the constructor body creates game objects,
    // which need them in place.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    FrameLoop loop{clock};
    Runtime runtime{loop};
    std::vector<Vector3> probes;

    explicit World(int colliders) {
        // The fixed seed makes every run build the same world. Adding or reordering a draw below
        // shifts all later positions and sizes, and results from before and after are then not
        // comparable.
        std::mt19937 random(11);
        std::uniform_real_distribution<float> place(-200, 200);
        std::uniform_real_distribution<float> height(0, 3);
        std::uniform_real_distribution<float> size(0.3f, 3.0f);
        for (int i = 0; i < colliders; ++i) {
            auto& object = GameObject::Create("c");
            object.GetTransform().SetPositionAndRotation({place(random), height(random), place(random)},
                                                         Quaternion::Euler(0, place(random), 0));
            // Spreads the colliders evenly over layers 0 to 3, so a query for one layer faces a
            // quarter of them.
            object.SetLayer(i % 4);
            switch (i % 3) {
                case 0:
                    object.AddComponent<BoxCollider>().SetSize({size(random), size(random), size(random)});
                    break;
                case 1:
                    object.AddComponent<SphereCollider>().SetRadius(size(random) * 0.5f);
                    break;
                default:
                    object.AddComponent<CapsuleCollider>().SetRadius(0.4f);
                    break;
            }
            if (i % 100 == 0) {
                // Asks for the base type, so it finds the collider whichever of the three shapes
                // was added. With 5000 colliders, i = 0, 100 and so on up to 4900 gives 50 zones.
                object.GetComponent<Collider>()->SetIsTrigger(true);
            }
        }
        // 1024 is a power of two, so the benchmarks can step through the probes with `& 1023`
        // instead of a division.
        for (int i = 0; i < 1024; ++i) {
            probes.push_back({place(random), 1.5f, place(random)});
        }
        // Settle the grid before measuring.
        Physics::Raycast({0, 10, 0}, Vector3::Down(), 20.0f);
    }
};

World& SharedWorld() {
    // Built at the first call and then shared, so the benchmarks must leave it as they found it.
    // Each one calls this before its timed loop, which keeps the construction out of the times.
    static World world(5000);
    return world;
}

void BM_RaycastDown(benchmark::State& state) {
    auto& world = SharedWorld();
    std::size_t i = 0;
    RaycastHit hit;
    for (auto _ : state) {
        // Probes lie at y = 1.5, so the ray starts at 2.5 and its length of 5 takes it down to
        // -2.5, through the ground level.
        const Vector3 origin = world.probes[i++ & 1023] + Vector3{0, 1, 0};
        benchmark::DoNotOptimize(Physics::Raycast(origin, Vector3::Down(), hit, 5.0f, Physics::AllLayers));
    }
}
BENCHMARK(BM_RaycastDown);

void BM_RaycastAcross100m(benchmark::State& state) {
    auto& world = SharedWorld();
    std::size_t i = 0;
    RaycastHit hit;
    for (auto _ : state) {
        const Vector3 origin = world.probes[i++ & 1023];
        // The mask 1 << 3 selects layer 3, which holds 1250 of the 5000 colliders. No trigger zone
        // is among them, since multiples of 100 fall on layer 0.
        benchmark::DoNotOptimize(Physics::Raycast(origin, Vector3{1, 0, 0.3f}, hit, 100.0f, 1 << 3));
    }
}
BENCHMARK(BM_RaycastAcross100m);

void BM_OverlapSphere(benchmark::State& state) {
    auto& world = SharedWorld();
    // Allocated outside the loop and reused, so the timed query writes into existing memory.
    std::array<Collider*, 1024> buffer{};
    std::size_t i = 0;
    // The two arguments, 2 and 6, show how the cost grows with the area covered.
    const float radius = static_cast<float>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Physics::OverlapSphereNonAlloc(world.probes[i++ & 1023], radius, buffer));
    }
}
BENCHMARK(BM_OverlapSphere)->Arg(2)->Arg(6);

void BM_OverlapBox(benchmark::State& state) {
    auto& world = SharedWorld();
    std::array<Collider*, 1024> buffer{};
    std::size_t i = 0;
    // A turn of 30 degrees makes the box oblique to the world axes, so the query cannot be
    // answered as a plain axis-aligned one.
    const Quaternion turn = Quaternion::Euler(0, 30, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            Physics::OverlapBoxNonAlloc(world.probes[i++ & 1023], {2, 2, 2}, buffer, turn));
    }
}
BENCHMARK(BM_OverlapBox);

void BM_OverlapCapsule(benchmark::State& state) {
    auto& world = SharedWorld();
    std::array<Collider*, 1024> buffer{};
    std::size_t i = 0;
    for (auto _ : state) {
        const Vector3 from = world.probes[i++ & 1023];
        benchmark::DoNotOptimize(
            Physics::OverlapCapsuleNonAlloc(from, from + Vector3{0.5f, 0, 0.2f}, 1.5f, buffer));
    }
}
BENCHMARK(BM_OverlapCapsule);

// One fixed step's trigger search over the 50 trigger zones.
void BM_TriggerStep(benchmark::State& state) {
    auto& world = SharedWorld();
    for (auto _ : state) {
        // Calls the physics step directly, without a frame around it, so no other engine work is
        // in the time.
        world.runtime.GetPhysicsScene().Simulate();
    }
}
BENCHMARK(BM_TriggerStep);

// A unit moving every frame: the grid follows it, then a query.
void BM_MoveThenQuery(benchmark::State& state) {
    // Called for its effect: when this benchmark is run alone, the runtime must exist before the
    // mover is created.
    SharedWorld();
    auto& mover = GameObject::Create("mover");
    mover.AddComponent<CapsuleCollider>();
    std::array<Collider*, 64> buffer{};
    float x = 0;
    for (auto _ : state) {
        x += 0.1f;
        // Returns to the start after about 1000 steps, so the mover stays inside the 400 x 400
        // area however many iterations run.
        if (x > 100) {
            x = 0;
        }
        mover.GetTransform().SetPosition({x, 1, 0});
        // Centered on the mover's new position, so the answer depends on the grid having followed
        // the move just made.
        benchmark::DoNotOptimize(Physics::OverlapSphereNonAlloc({x, 1, 0}, 1.5f, buffer));
    }
    // The library may call this function several times to settle the iteration count. Without this
    // line each call would leave one more collider in the shared world.
    Object::DestroyImmediate(&mover);
}
BENCHMARK(BM_MoveThenQuery);

}  // namespace

BENCHMARK_MAIN();
