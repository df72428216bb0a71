// links: cobbleton_combat cobbleton_units cobbleton_world cobbleton_platform_engine cobbleton_platform_di cobbleton_app_helpers
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/helpers/ComponentPoolManager.h"
#include "combat/skills/SkillComponents.h"
#include "combat/skills/SkillKinds.h"
#include "combat/skills/SkillRequests.h"
#include "combat/skills/SkillSystems.h"
#include "combat/targeting/TargetingComponents.h"
#include "combat/telegraphs/AttackFillDrawers.h"
#include "combat/telegraphs/TelegraphComponents.h"
#include "combat/telegraphs/TelegraphSystems.h"
#include "platform/di/Container.h"
#include "platform/ecs/World.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/PlatformEvents.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/rendering/Renderer.h"
#include "world/common/TransformComponent.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/common/oneframe/OneFramePlugin.h"
#include "world/extensions/WorldExtensions.h"

#include "AllocationCounter.h"

namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Vector3;
using namespace Cobbleton;
using namespace Cobbleton::Combat;

// One step of 1/60 second, shared by the world updates and by the telegraph progress that is
// advanced by hand.
constexpr float DeltaTime = 1.0f / 60.0f;

// There is no frame driver here: the benchmarks call the world's update phases themselves. The
// runtime stays last because it holds the address of events and must be destroyed before it.
struct Engine {
    std::shared_ptr<Kestrel::Engine::ManualClock> clock = std::make_shared<Kestrel::Engine::ManualClock>();
    Kestrel::Engine::FrameLoop loop{clock};
    Kestrel::Engine::PlatformEvents events{loop};
    Kestrel::Engine::Runtime runtime{loop, {}, &events};
};

// Carries the common skill fields into the area skill's constructor and nothing more. Create
// returns null, so an object of this type should not be put in a unit's skill list itself.
struct Values final : SkillCreationData {
    using SkillCreationData::SkillCreationData;
    std::shared_ptr<BaseSkill> Create() override { return nullptr; }
};

// 200 units on a grid, each targeting its neighbour, with three area skills of different cooldowns
// and reaches: the cooldown pass ticks them, the status pass tests their reach. No unit is allowed
// to cast, so every frame runs all three passes of the skill system.
void BM_SkillSystemsFor200UnitsWithThreeSkills(benchmark::State& state) {
    Engine engine;
    // Set up before the world is constructed, as in the telegraph fixture below; the one-frame
    // request entities used here depend on this plugin.
    Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
    auto world = std::make_unique<Kestrel::Ecs::World>("Skills");
    auto group = world->CreateSystemsGroup();
    // Assignment comes first, so that requested skills can be attached before the two systems that
    // work on them run in the same frame.
    group->AddSystem(std::make_shared<SkillAssignmentSystem>());
    group->AddSystem(std::make_shared<SkillSystem>());
    group->AddSystem(std::make_shared<SkillProcessSystem>());
    world->AddSystemsGroup(1, group);
    auto post = world->CreateSystemsGroup();
    // One-frame entities are removed by this system in the cleanup phase, which is why each frame
    // below calls CleanupUpdate as well as Update. Without it the 200 request entities would stay
    // in the world.
    post->AddSystem(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>());
    world->AddSystemsGroup(3, post);

    SkillCreationList skills;
    for (int i = 0; i < 3; ++i) {
        const float reach = 1.0f + static_cast<float>(i);
        // The reaches come out as 1, 2 and 3, while neighbours in a row stand 2 apart: the first
        // falls short, the second lies right at the distance and the third covers it. The reach
        // test therefore sees different outcomes.
        skills.push_back(std::make_shared<AreaDamageSkillCreationData>(
            Values("SKILL_" + std::to_string(i), 10 - i, 2.0f + static_cast<float>(i), 1, 1, 0.5f,
                   static_cast<SkillSlot>(i), nullptr),
            reach, reach, 5));
    }
    std::vector<Entity> units;
    for (int i = 0; i < 200; ++i) {
        GameObject& object = GameObject::Create("Unit");
        // The integer division is intended: it picks the row, and the remainder picks the column.
        // Unit 45 lands in column 5 of row 2, at x 10 and z 4. The grid has 20 columns and 10
        // rows.
        object.GetTransform().SetPosition({2.0f * static_cast<float>(i % 20), 0, 2.0f * static_cast<float>(i / 20)});
        const Entity unit = world->CreateEntity();
        world->GetStash<Ecs::Common::TransformComponent>().Set(unit, {&object.GetTransform()});
        world->GetStash<TargetComponent>().Set(unit, {});
        units.push_back(unit);
        // Each request sits on an entity of its own, not on the unit. The 200 requests refer to
        // the same three creation objects, so changing one of those would affect every unit.
        world->GetStash<AddSkillsRequest>().Set(Ecs::Extensions::CreateOneFrameEntity(*world),
                                                AddSkillsRequest{unit, skills});
    }
    for (int i = 0; i < 200; ++i) {
        // A second loop is needed because a target must exist before it can be named. The
        // remainder wraps unit 199 round to unit 0. The last unit of a row targets the first of
        // the next, as 19 does 20, about 38 away and beyond all three reaches.
        TargetComponent::UpdateTarget(*world, units[i], units[(i + 1) % 200]);
    }
    // One simulated second passes before measuring, so attaching the skills and clearing the
    // requests stay out of the allocation count.
    for (int i = 0; i < 60; ++i) {
        world->Update(DeltaTime);
        world->CleanupUpdate(DeltaTime);
    }
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        world->Update(DeltaTime);
        world->CleanupUpdate(DeltaTime);
    }
    state.counters["allocations_per_frame"] = benchmark::Counter(
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations()));
    // 200 units with 3 skills each make 600 items, so the reported rate is in skills per second,
    // not frames.
    state.SetItemsProcessed(state.iterations() * 600);
    world->Dispose();
}
BENCHMARK(BM_SkillSystemsFor200UnitsWithThreeSkills)->Unit(benchmark::kMicrosecond);

// A sprite telegraph template made in code: the drawer, its fill and its mask.
std::shared_ptr<AttackFillDrawer> SpriteTemplate() {
    GameObject& root = GameObject::Create("SpriteFill");
    GameObject& fill = GameObject::Create("Fill");
    fill.GetTransform().SetParent(&root.GetTransform(), false);
    GameObject& mask = GameObject::Create("Mask");
    mask.GetTransform().SetParent(&root.GetTransform(), false);
    auto& drawer = root.AddComponent<SpriteAttackFillDrawer>();
    // The drawer keeps references to its children, so the hierarchy is wired completely before the
    // root is switched off. The inactive root then serves as the template the pool copies.
    drawer.fill = &fill.GetTransform();
    drawer.mask = &mask.AddComponent<Kestrel::Engine::SpriteMask>();
    drawer.additiveRadius = 0.5f;
    root.SetActive(false);
    // shared_from_this joins the ownership the component already has; a new shared pointer made
    // from its address would delete it a second time. The cast restores the drawer type, which the
    // returned pointer does not carry.
    return std::static_pointer_cast<AttackFillDrawer>(drawer.shared_from_this());
}

// Shared set-up for both telegraph benchmarks. Want writes what a casting unit carries, a commit
// publishes it, and Frame lets the visual system match units with pooled drawers. The constructor
// body builds the parts that depend on each other; the engine and container already exist when it
// starts.
struct Telegraphs {
    Telegraphs() {
        RegisterTelegraphComponents();
        Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
        container->SetObjectModel(engine.runtime.GetObjectModel());
        // The initial size equals the number of units, and each unit shows one telegraph at a
        // time, so the limit of 1,000 is not approached.
        pool = std::make_shared<AttackVisualSystem::DrawerPool>(container->Resolve<Kestrel::Di::Instantiator>(),
                                                               Kestrel::Di::MemoryPoolSettings{.InitialSize = 100,
                                                                                               .MaxSize = 1000},
                                                               &GameObject::Create("Pools").GetTransform());
        world = std::make_unique<Kestrel::Ecs::World>("Telegraphs");
        auto group = world->CreateSystemsGroup();
        group->AddSystem(std::make_shared<AttackVisualSystem>(pool));
        world->AddSystemsGroup(1, group);
        // The system is created without the template. It meets the drawer later, through the
        // AttackFillVisual that Want puts on a unit.
        drawer = SpriteTemplate();
        for (int i = 0; i < 100; ++i) {
            GameObject& object = GameObject::Create("Unit");
            const Entity unit = world->CreateEntity();
            world->GetStash<Ecs::Common::TransformComponent>().Set(unit, {&object.GetTransform()});
            units.push_back(unit);
        }
    }
    // The world goes first, while the pool its visual system was given still exists, then the
    // pool, then the container that supplied the pool's instantiator. The engine is the first
    // member, so it is destroyed after this body and after the other members.
    ~Telegraphs() {
        world->Dispose();
        pool->Dispose();
        container->Teardown();
    }
    // Uses Set, so calling it again for the same unit overwrites the earlier cast. It does not
    // commit: the caller does that once for the whole batch, before the next Frame. The index
    // becomes the x position, which spreads the telegraphs one unit apart.
    void Want(Entity unit, int i) {
        world->GetStash<SkillProcess>().Set(unit, {0, nullptr, 2, 1});
        world->GetStash<AttackFillVisual>().Set(
            unit, AttackFillVisual{drawer, 4, 30, {static_cast<float>(i), 0, 0}, {0, 0, 1}});
    }
    // The update joins the group on the first frame; the telegraph systems run in the late phase.
    void Frame() {
        world->Update(DeltaTime);
        world->LateUpdate(DeltaTime);
    }

    Engine engine;
    std::shared_ptr<Kestrel::Di::Container> container = Kestrel::Di::Container::Create();
    std::shared_ptr<AttackVisualSystem::DrawerPool> pool;
    std::unique_ptr<Kestrel::Ecs::World> world;
    std::shared_ptr<AttackFillDrawer> drawer;
    std::vector<Entity> units;
};

// 100 casts filling their telegraphs; the time advances every other frame, so half the frames
// write an unchanged fill, which touches no transform.
void BM_HundredTelegraphsFilling(benchmark::State& state) {
    Telegraphs telegraphs;
    for (int i = 0; i < 100; ++i) {
        telegraphs.Want(telegraphs.units[i], i);
    }
    telegraphs.world->Commit();
    telegraphs.Frame();
    auto& processes = telegraphs.world->GetStash<SkillProcess>();
    int frame = 0;
    const auto step = [&] {
        // The counter goes up before the test, so the first step leaves the time alone and the
        // second advances it. 120 steps make 60 advances.
        if (++frame % 2 == 0) {
            for (const Entity unit : telegraphs.units) {
                SkillProcess& process = processes.Get(unit);
                // The progress is changed in place through the reference. No component is added or
                // removed, so no commit is needed. Once it has reached 1, the next advance starts
                // it again at 0, which keeps the fills moving however long the benchmark runs.
                process.time01 = process.time01 >= 1 ? 0 : process.time01 + DeltaTime;
            }
        }
        telegraphs.Frame();
    };
    // The warm-up covers roughly one whole fill: 60 advances of 1/60 each.
    for (int i = 0; i < 120; ++i) {
        step();
    }
    // Counts the units that hold a drawer. A value of 100 confirms that the loop measures visible
    // telegraphs and not an empty pass.
    state.counters["shown"] = static_cast<double>(telegraphs.world->GetStash<AttackFillVisualDrawer>().Count());
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        step();
    }
    state.counters["allocations_per_frame"] = benchmark::Counter(
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_HundredTelegraphsFilling)->Unit(benchmark::kMicrosecond);

// 100 telegraphs shown, then dismissed by the skills' invoke, over and over: with warm pools no
// instance is made ("objects_made" stays 0).
void BM_HundredTelegraphsShownAndDismissed(benchmark::State& state) {
    Telegraphs telegraphs;
    auto& invoked = telegraphs.world->GetStash<InvokedSkillFlag>();
    // One cycle takes two frames: the first shows the telegraphs, the second sees the invoked flag
    // and dismisses them. The flag is then removed and committed, so that the next cycle can show
    // the same units again and add the flag afresh.
    const auto cycle = [&] {
        for (int i = 0; i < 100; ++i) {
            telegraphs.Want(telegraphs.units[i], i);
        }
        telegraphs.world->Commit();
        telegraphs.Frame();
        for (const Entity unit : telegraphs.units) {
            invoked.Add(unit);
        }
        telegraphs.world->Commit();
        telegraphs.Frame();
        for (const Entity unit : telegraphs.units) {
            invoked.Remove(unit);
        }
        telegraphs.world->Commit();
    };
    for (int i = 0; i < 10; ++i) {
        cycle();
    }
    // The pool is looked up by the template drawer, and its total covers instances in use as well
    // as idle ones. The same reading after the loop, less this one, gives the instances made while
    // timing: 100 before and 100 after give 0.
    const int made = telegraphs.pool->GetPool(telegraphs.drawer.get()).NumTotal();
    state.counters["pooled_instances"] = made;
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        cycle();
    }
    state.counters["objects_made"] = telegraphs.pool->GetPool(telegraphs.drawer.get()).NumTotal() - made;
    state.counters["allocations_per_cycle"] = benchmark::Counter(
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations()));
    // An item here is one telegraph both shown and dismissed, so it spans two frames, unlike the
    // items of the filling benchmark.
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_HundredTelegraphsShownAndDismissed)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
