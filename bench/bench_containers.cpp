// links: cobbleton_items cobbleton_analytics cobbleton_app
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "items/containers/ResourceContainer.h"
#include "items/containers/ResourceContainerComponents.h"
#include "items/containers/ResourceContainerSystems.h"
#include "items/containers/ResourceContainerViewSystems.h"
#include "platform/ecs/World.h"
#include "units/interaction/InteractableComponent.h"
#include "world/CobbleWorld.h"
#include "world/common/oneframe/OneFramePlugin.h"
#include "world/systems/WorldSystemGroup.h"

#include "AllocationCounter.h"

namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;
using namespace Cobbleton;

// Containers standing still: no stroke, no respawn, no lock change.
struct ContainerStage {
    // Everything the timed loop needs is made here, in order: the world, the entities with their
    // components, the system group, then the warm-up frames. The benchmark body is left with
    // nothing but late updates.
    explicit ContainerStage(int count) {
        Cobbleton::Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
        world = std::make_shared<World>("Bench");
        cobble = std::make_unique<Cobbleton::Ecs::CobbleWorld>(world);
        for (int i = 0; i < count; ++i) {
            const Entity entity = world->CreateEntity();
            Items::ResourceContainerComponent container;
            container.id = "RC_TREE";
            container.stages.resize(3);
            // Even indices are locked and odd ones are not, so 500 containers give 250 of each.
            container.isLocked = i % 2 == 0;
            world->GetStash<Items::ResourceContainerComponent>().Set(entity, container);
            world->GetStash<Units::InteractableComponent>().Set(entity, {true, Items::ToolPerformType::Chop, 0});
            Items::ResourceContainerView view;
            // The visual flag starts equal to the component's flag. A mismatch would be a lock
            // change, which this scene must not contain.
            view.isLockedVisual = container.isLocked;
            world->GetStash<Items::ResourceContainerView>().Set(entity, std::move(view));
            world->GetStash<Items::ResourceContainerAnimator>().Set(entity, {});
            world->GetStash<Items::ShouldShowRespawnProgressBar>().Set(entity, {});
        }
        // The three systems go into the group's late list alone and the other lists stay empty.
        std::vector<std::shared_ptr<Kestrel::Ecs::ILateSystem>> late{
            std::make_shared<Items::ResourceContainerAnimationSystem>(nullptr, Kestrel::CancellationToken{}),
            std::make_shared<Items::ResourceContainerLockSystem>(), std::make_shared<Items::ResourceContainerViewSystem>()};
        cobble->PushSystems(std::make_shared<Cobbleton::Ecs::Systems::WorldSystemGroup>(
            std::vector<std::shared_ptr<Kestrel::Ecs::IInitializer>>{}, std::vector<std::shared_ptr<Kestrel::Ecs::ISystem>>{},
            std::vector<std::shared_ptr<Kestrel::Ecs::IFixedSystem>>{}, late,
            std::vector<std::shared_ptr<Kestrel::Ecs::ICleanupSystem>>{}, Cobbleton::Ecs::SystemGroupIds::Stage));
        // Three full frames run before any timing, so that first-use work is not charged to the
        // measured loop.
        for (int i = 0; i < 3; ++i) {
            world->Update(0.02f);
            world->LateUpdate(0.02f);
            world->CleanupUpdate(0.02f);
        }
    }
    // The systems are popped while the world still exists. Only then is the world disposed, and
    // the members are destroyed after this body.
    ~ContainerStage() {
        cobble->PopSystems();
        world->Dispose();
    }

    // Declared before cobble, which is built from it, so cobble is destroyed first.
    std::shared_ptr<World> world;
    std::unique_ptr<Cobbleton::Ecs::CobbleWorld> cobble;
};

// One late frame over 500 unchanged containers (animation, lock and view systems).
void BM_ContainerLateFrame(benchmark::State& state) {
    ContainerStage stage(static_cast<int>(state.range(0)));
    // Read after the stage is built, so set-up and warm-up allocations stay out of the count.
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        stage.world->LateUpdate(0.02f);
    }
    // An average: 2,000 allocations over 1,000 iterations are reported as 2.
    state.counters["allocs/frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ContainerLateFrame)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
