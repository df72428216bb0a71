// links: cobbleton_units cobbleton_world
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "platform/ecs/World.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "stages/components/TileViewFinder.h"
#include "units/CollisionCleanupSystem.h"
#include "units/collision/CollisionComponents.h"
#include "units/collision/CollisionSystems.h"
#include "units/components/MovementAgentAspect.h"
#include "units/movement/MovementSystems.h"
#include "world/ControlledByPlayer.h"
#include "world/common/oneframe/OneFramePlugin.h"

#include "AllocationCounter.h"

namespace {

using Kestrel::Ecs::Entity;
using namespace Cobbleton;
using namespace Kestrel::Engine;

// 100 units steered in circles on a 60 x 60 m ground among 1,000 targets (pickups, zones), each unit
// with one all-around box area of radius 1, as the player's detector.
struct MotionWorld {
    // Members are built in this order and destroyed in reverse: the loop needs the clock and the
    // runtime needs the loop, while the world, declared after them, is gone before any of the
    // three.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    FrameLoop loop{clock};
    Runtime runtime{loop};
    std::unique_ptr<Kestrel::Ecs::World> world;
    std::vector<Entity> units;
    // Runs parallel to `units`: transforms[i] belongs to units[i]. The pointers do not own the
    // transforms, so the game objects have to outlive their use in Frame.
    std::vector<Transform*> transforms;
    int frame = 0;

    MotionWorld() {
        Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
        world = std::make_unique<Kestrel::Ecs::World>("Bench");
        // The fixed seed yields the same random sequence in every run, so targets and units start
        // in the same places and results can be compared.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> place(-30, 30);
        for (int i = 0; i < 1000; ++i) {
            GameObject& object = GameObject::Create("Target");
            // The target is switched off while it is put together and switched on last, so it
            // becomes active with its position, trigger collider and provider already in place.
            object.SetActive(false);
            object.GetTransform().SetPosition({place(random), 0.5f, place(random)});
            object.AddComponent<BoxCollider>().SetIsTrigger(true);
            object.AddComponent<Units::CollisionTargetProvider>();
            object.SetActive(true);
        }
        auto group = world->CreateSystemsGroup();
        group->AddInitializer(std::make_shared<Units::CollisionDisposeInitializer>());
        group->AddInitializer(std::make_shared<Units::MovementInitializeSystem>());
        group->AddSystem(std::make_shared<Units::PlayerMovementProcessSystem>());
        group->AddSystem(
            std::make_shared<Units::CurrentTileSystem>(std::make_shared<Stages::TileViewFinder>(), nullptr));
        // The order of registration follows the data: contacts are detected, then filtered, then
        // announced, and the cleanup system comes at the end of the group.
        group->AddSystem(std::make_shared<Units::FrameCollisionDetectionSystem>());
        group->AddSystem(std::make_shared<Units::ActivationZoneCollisionFilterSystem>());
        group->AddSystem(std::make_shared<Units::CollisionNotificationSystem>());
        group->AddSystem(std::make_shared<Units::MovementAnimationSystem>());
        group->AddSystem(std::make_shared<Units::CollisionCleanupSystem>());
        world->AddSystemsGroup(0, group);
        // One settings object serves all 100 detectors, each created below around its own unit's
        // transform.
        const Units::CollisionDetectorSettings area(Units::CollisionDetection::RestrictedBox, 1,
                                                    LayerMask::Everything(), 180);
        for (int i = 0; i < 100; ++i) {
            GameObject& object = GameObject::Create("Unit");
            object.GetTransform().SetPosition({place(random), 0, place(random)});
            const Entity unit = world->CreateEntity();
            world->GetStash<Units::ControlledByPlayer>().Set(unit, {});
            world->GetStash<Ecs::Common::UnitAgent>().Set(unit, {});
            world->GetStash<Units::MovementComponent>().Set(unit, {{1, 0, 0}, 4, true});
            world->GetStash<Ecs::Common::TransformComponent>().Set(unit, {&object.GetTransform()});
            world->GetStash<Ecs::Common::PhysicsComponent>().Set(unit, {});
            world->GetStash<Units::CurrentTileComponent>().Set(unit, {});
            world->GetStash<Units::CollisionUpdateFrame>().Set(unit, Units::CollisionUpdateFrame::Create());
            world->GetStash<Units::CollisionDetector>().Set(
                unit, Units::CollisionDetector::Create(&object.GetTransform(), area));
            // Both lists grow together in the same pass, which keeps the shared index that Frame
            // relies on.
            units.push_back(unit);
            transforms.push_back(&object.GetTransform());
        }
        // Warm up: every unit meets enough targets for its lists to reach their steady capacity.
        for (int i = 0; i < 2000; ++i) {
            Frame();
        }
    }
    // Disposing in the destructor body means the world shuts down while the runtime, loop and
    // clock members still exist.
    ~MotionWorld() { world->Dispose(); }

    // The joystick turns each unit a little; the units walk (their path followers would move them).
    void Frame() {
        ++frame;
        const float angle = static_cast<float>(frame) * 0.05f;
        auto& movements = world->GetStash<Units::MovementComponent>();
        for (std::size_t i = 0; i < units.size(); ++i) {
            // The index shifts each unit by one radian, so the units do not all head the same way.
            // In frame 1, unit 2 gets 0.05 + 2 = 2.05 radians.
            const float a = angle + static_cast<float>(i);
            Units::MovementComponent& movement = movements.Get(units[i]);
            movement.point = {std::cos(a), std::sin(a), 0};
            // The steering vector lies in x and y, while the ground lies in x and z, so point.y
            // becomes the z step and the height stays as it was. Each step is 0.06 long; with a
            // turn of 0.05 radians per frame the path is a circle of radius about 0.06 / 0.05 =
            // 1.2.
            transforms[i]->SetPosition(transforms[i]->Position() +
                                       Vector3(movement.point.x, 0, movement.point.y) * 0.06f);
        }
        // One fixed step goes with every frame, ahead of the other phases, so the work per frame
        // does not vary as it would with a fixed-step accumulator.
        world->FixedUpdate(0.02f);
        world->Update(0.016f);
        world->LateUpdate(0.016f);
        world->CleanupUpdate(0.016f);
    }
};

void BM_SteeredUnitsWithCollision(benchmark::State& state) {
    MotionWorld motion;
    // Read after the fixture is complete, so neither the setup nor the 2,000 warm-up frames count
    // towards the result.
    const std::size_t before = BenchSupport::Allocations();
    std::size_t frames = 0;
    for (auto _ : state) {
        motion.Frame();
        ++frames;
    }
    // Frames are counted by hand, and a count of 0 is replaced by 1 so that the division stays
    // defined if the loop body never ran.
    state.counters["allocs_per_frame"] = static_cast<double>(BenchSupport::Allocations() - before) /
                                         static_cast<double>(frames == 0 ? 1 : frames);
}
BENCHMARK(BM_SteeredUnitsWithCollision)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
