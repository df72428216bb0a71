// links: cobbleton_content_treasure cobbleton_content_chest cobbleton_app
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "content/chest/ChestComponents.h"
#include "content/chest/ChestSystems.h"
#include "content/treasure/NavigatorSystems.h"
#include "content/treasure/TreasureComponents.h"
#include "content/treasure/TreasureSystems.h"
#include "platform/ecs/World.h"
#include "platform/engine/Clock.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "units/collision/CollisionComponents.h"
#include "units/interaction/InteractableComponent.h"
#include "world/CobbleWorld.h"
#include "world/ControlledByPlayer.h"
#include "world/actions/UnlockComponents.h"
#include "world/common/CommonTags.h"
#include "world/common/TransformComponent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/common/oneframe/OneFramePlugin.h"
#include "world/database/IsDirtyFlag.h"
#include "world/systems/WorldSystemGroup.h"

#include "AllocationCounter.h"

namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;
using Kestrel::Engine::GameObject;
using namespace Cobbleton;

// Times frames of a treasure hunt in which nothing moves, and reports two counters beside the
// time. The stage fills a world with marks, chests, a navigator and a player, pushes the discovery
// and chest systems in the update phase and the navigator system in the late phase, and runs four
// passes to settle. The player's collision list is written once and no cleanup phase runs, so each
// frame sees the same contacts. The benchmark checks the settled state first, then counts
// allocations and dirty navigators over the timed frames.
constexpr int Treasures = 10;
constexpr int MarksPerTreasure = 5;
constexpr int Chests = 20;

// 50 marks in 10 treasures (the first treasure's first mark hunted, the navigator facing it), 20
// locked chests, and the player standing at two marks and two chests: nothing changes frame to frame.
struct HuntStage {
    HuntStage() {
        Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
        world = std::make_shared<World>("Bench");
        cobble = std::make_unique<Ecs::CobbleWorld>(world);
        const Entity loaded = world->CreateEntity();
        world->GetStash<Ecs::Initialization::LoadingCompleteFlag>().Set(loaded, {});
        std::vector<Entity> touched;
        for (int t = 0; t < Treasures; ++t) {
            for (int m = 0; m < MarksPerTreasure; ++m) {
                GameObject& object = GameObject::Create("Mark");
                // Marks stand on a grid, the treasure's index along x and the mark's index along
                // z: mark 3 of treasure 7 has the id TM_7_3 and stands at (7, 0, 3).
                object.GetTransform().SetPosition({static_cast<float>(t), 0, static_cast<float>(m)});
                const Entity mark = world->CreateEntity();
                Content::TreasureMarkComponent component;
                component.id = "TM_" + std::to_string(t) + "_" + std::to_string(m);
                // With five marks, index 0 is First, 1 to 3 are Intermediate and 4 is Final. The
                // test for First comes first, so a treasure of a single mark would get First and
                // no Final.
                component.markType = m == 0 ? Content::MarkType::First
                                            : (m == MarksPerTreasure - 1 ? Content::MarkType::Final
                                                                         : Content::MarkType::Intermediate);
                component.ticks.resize(2);
                world->GetStash<Content::TreasureMarkComponent>().Set(mark, std::move(component));
                world->GetStash<Units::InteractableComponent>().Set(mark, {true, Items::ToolPerformType::Dig, 0});
                world->GetStash<Units::CollisionTarget>().Set(mark, {});
                world->GetStash<Ecs::Common::Activation::IsActive>().Set(mark, {});
                // Holds the address of the object's transform, not a position, so the object has
                // to live as long as the mark entity uses it.
                world->GetStash<Ecs::Common::TransformComponent>().Set(mark, {&object.GetTransform()});
                // The first two marks of treasure 0 go into the player's contacts; the second lies
                // on the same treasure but is not the one hunted.
                if (t == 0 && m < 2) {
                    touched.push_back(mark);
                }
                if (t == 0 && m == 0) {
                    world->GetStash<Content::NavigatorTarget>().Set(mark, {});
                }
            }
        }
        // The chests share one id and stay locked. The first two join the two marks, which makes
        // four contacts for the player.
        for (int c = 0; c < Chests; ++c) {
            const Entity chest = world->CreateEntity();
            world->GetStash<Content::ChestComponent>().Set(chest, Content::ChestComponent{"CHS_CAMP", {}, 1});
            world->GetStash<Ecs::Actions::IsLocked>().Set(chest, {});
            world->GetStash<Units::CollisionTarget>().Set(chest, {});
            if (c < 2) {
                touched.push_back(chest);
            }
        }
        GameObject& arrow = GameObject::Create("Navigator");
        const Entity navigator = world->CreateEntity();
        world->GetStash<Content::Navigator>().Set(navigator, Content::Navigator{&arrow.GetTransform()});
        player = world->CreateEntity();
        world->GetStash<Units::ControlledByPlayer>().Set(player, {});
        // Filled only after both loops, when the contact list is complete, and then moved into the
        // player's stash.
        auto frame = Units::CollisionUpdateFrame::Create();
        frame.SetCollisions(touched);
        world->GetStash<Units::CollisionUpdateFrame>().Set(player, std::move(frame));
        world->GetStash<Units::CollisionDataReady>().Set(player, {});

        std::vector<std::shared_ptr<Kestrel::Ecs::ISystem>> update{std::make_shared<Content::TreasureDiscoverSystem>(),
                                                                  std::make_shared<Content::ChestTrackSystem>()};
        std::vector<std::shared_ptr<Kestrel::Ecs::ILateSystem>> late{std::make_shared<Content::NavigatorPickupSystem>()};
        // The navigator system sits in the late list, so it runs after the discovery system has
        // had its turn in the same frame. The cleanup list is empty.
        cobble->PushSystems(std::make_shared<Ecs::Systems::WorldSystemGroup>(
            std::vector<std::shared_ptr<Kestrel::Ecs::IInitializer>>{}, update,
            std::vector<std::shared_ptr<Kestrel::Ecs::IFixedSystem>>{}, late,
            std::vector<std::shared_ptr<Kestrel::Ecs::ICleanupSystem>>{}, Ecs::SystemGroupIds::Stage));
        // The first passes sort, order and make the first treasure's first mark current.
        for (int i = 0; i < 4; ++i) {
            Frame();
        }
        // Built once and kept by address, so the timed loop can count matches without building the
        // filter again. It matches entities that carry both the pickup and the dirty flag.
        dirtyNavigators = &world->Filter().With<Content::NavigatorPickup>().With<Ecs::Database::IsDirtyFlag>().Build();
    }
    ~HuntStage() {
        cobble->PopSystems();
        world->Dispose();
    }

    // No cleanup phase: the player's collision lists stay as they are.
    void Frame() {
        world->Update(0.02f);
        world->LateUpdate(0.02f);
    }

    // These three are built in this order, since each takes the one before it. As default member
    // initializers they are ready before the constructor's body creates its first GameObject.
    std::shared_ptr<Kestrel::Engine::ManualClock> clock = std::make_shared<Kestrel::Engine::ManualClock>();
    Kestrel::Engine::FrameLoop loop{clock};
    Kestrel::Engine::Runtime runtime{loop};
    std::shared_ptr<World> world;
    std::unique_ptr<Ecs::CobbleWorld> cobble;
    Entity player;
    Kestrel::Ecs::Filter* dirtyNavigators = nullptr;
};

// One frame of the chest tracking, the treasure discovery and the navigator with nothing changing.
void BM_TreasureHuntFrame(benchmark::State& state) {
    HuntStage stage;
    // Exactly one current mark must exist after the settling passes. With none, the frames would
    // time a world without a hunt, so the run is reported as an error and left before the loop.
    if (stage.world->Filter().With<Content::CurrentMarkFlag>().Build().Count() != 1) {
        state.SkipWithError("no treasure is being hunted");
        return;
    }
    std::size_t writes = 0;
    // Read after the stage is built and checked, so setup allocations stay out of the figure.
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        stage.Frame();
        // Adds up the navigators found dirty after each frame. A navigator that stayed dirty for
        // 1000 frames would give 1000, so the counter is a total and not a rate, unlike the
        // allocation counter.
        writes += stage.dirtyNavigators->Count();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
    state.counters["navigator writes"] = static_cast<double>(writes);
}
BENCHMARK(BM_TreasureHuntFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
