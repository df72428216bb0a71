// links: cobbleton_buildings_construction cobbleton_items cobbleton_platform_tween cobbleton_app
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/construction/ConstructionModel.h"
#include "items/animation/ResourceDynamicPickupAnimator.h"
#include "items/components/InventoryModel.h"
#include "items/components/ItemDataModels.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "items/loaders/ItemTemplateRequestSystem.h"
#include "items/views/ResourceAnimationView.h"
#include "platform/async/CancellationToken.h"
#include "platform/ecs/World.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/tween/TweenManager.h"
#include "units/player/PlayerComponents.h"
#include "world/ICobbleWorld.h"

#include "AllocationCounter.h"

namespace {

using namespace Cobbleton;
using Kestrel::Engine::GameObject;

constexpr int SiteCount = 20;
// The simulated time of one frame. The driver moves a manual clock by it, so timers and flights
// advance equally however long a frame really takes.
constexpr float Step = Kestrel::Engine::FrameDriver::DefaultDeltaTime;

// Gives the animators and models a real ECS world through Get, with the rest of the interface
// reduced to fixed answers. Dispose does nothing, so the owner has to dispose the inner world
// itself, as the destructor of Sites does.
class BenchWorld final : public Ecs::ICobbleWorld {
public:
    void PushSystems(const std::shared_ptr<Ecs::Systems::WorldSystemGroup>&) override {}
    void PopSystems() override {}
    void RemoveSystems(const std::shared_ptr<Ecs::Systems::WorldSystemGroup>&) override {}
    Kestrel::Ecs::World& Get() override { return world; }
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> GetPlayerTransform() override { return {}; }
    // The world counts as ready from the start, so nothing has to wait for a loading step that
    // never happens here.
    bool IsWorldReady() override { return true; }
    void Dispose() override {}

    Kestrel::Ecs::World world{"bench"};
};

// 20 sites of two items each, a player holding plenty, flights of a quarter second from one pool.
struct Sites {
    // The order of these members matters: the loop is built from the clock, then the runtime,
    // driver and tweens from the loop. Destruction runs the other way round, so the loop outlives
    // its users.
    std::shared_ptr<Kestrel::Engine::ManualClock> clock = std::make_shared<Kestrel::Engine::ManualClock>();
    Kestrel::Engine::FrameLoop loop{clock};
    Kestrel::Engine::Runtime runtime{loop};
    Kestrel::Engine::FrameDriver driver{loop, clock, Step};
    Kestrel::Tween::TweenManager tweens{loop};
    std::shared_ptr<BenchWorld> world = std::make_shared<BenchWorld>();
    std::shared_ptr<Items::ResourceAnimationView::Pool> viewPool = std::make_shared<Items::ResourceAnimationView::Pool>();
    std::shared_ptr<Items::InventoryModel> inventory = std::make_shared<Items::InventoryModel>();
    std::vector<std::shared_ptr<Items::ResourceDynamicPickupAnimator>> animators;
    std::vector<std::shared_ptr<Buildings::ConstructionModel>> models;
    // The session token goes to both the animators and the models, the stage token to the
    // animators alone. The destructor cancels both.
    Kestrel::CancellationTokenSource session;
    Kestrel::CancellationTokenSource stage;
    Kestrel::Ecs::Entity player;
    // Raised by the pool's factory below, so it grows only when a view is really created, not when
    // one is reused.
    int viewsMade = 0;

    explicit Sites(bool paying) {
        viewPool->SetObjects(std::make_shared<Kestrel::Engine::EngineObjectModel>(runtime), nullptr);
        // Called by the pool for each new view. It captures this, so the Sites object must stay
        // where it is for as long as the pool can create views.
        viewPool->Setup(Kestrel::Di::MemoryPoolSettings{}, [this] {
            ++viewsMade;
            auto& view = GameObject::Create("View").AddComponent<Items::ResourceAnimationView>();
            // A view stays out of the pool for this long, so a longer flight needs a larger pool.
            // The size below, 20 * 2 * 20 = 800 views, covers flights of up to 20 frames at 40
            // payments a frame.
            view.resourceAnimationFollowComponent.duration = 0.25f;
            return std::static_pointer_cast<Items::ResourceAnimationView>(view.shared_from_this());
        });
        // Two payments a site every frame for a quarter second, and some to spare.
        viewPool->Resize(SiteCount * 2 * 20);
        auto& output = GameObject::Create("Output").GetTransform();
        output.SetPosition({3, 0, 0});
        Kestrel::Ecs::World& ecs = world->world;
        player = ecs.CreateEntity();
        ecs.GetStash<Units::PlayerUnit>().Set(player, {});
        ecs.GetStash<Items::PickupTransformComponent>().Set(player, {&output, &output});

        // A flat rate of one per item and step: the sites pay for as long as the benchmark runs.
        auto settings = std::make_shared<Buildings::ConstructionSettings>();
        settings->animationCurve = Kestrel::Engine::AnimationCurve::Constant(0, 1, 0);
        settings->multiplier = 0;
        // Shorter than a frame: a step every frame.
        settings->stepTime = 0.01f;
        std::vector<Items::CountedEntityItem> held;
        for (const char* id : {"RES_WOOD", "RES_GOLD"}) {
            auto model = std::make_shared<Items::ResourceDataModel>();
            model->SetName(id);
            // At one wood a frame, a site would need a billion frames to finish paying. The
            // 2,000,000,000 held below are shared by 20 sites and last about 100 million frames.
            // That number still fits a signed 32-bit integer, whose limit is 2,147,483,647.
            settings->buildCostData.push_back({model, 1'000'000'000});
            const auto item = ecs.CreateEntity();
            // Uses the same id as the data model's name, because the requests are matched to the
            // held items by id further down.
            ecs.GetStash<Items::ItemTemplate>().Add(item).id = id;
            held.emplace_back(item, 2'000'000'000);
        }
        inventory->Initialize(held);
        for (int i = 0; i < SiteCount; ++i) {
            auto& site = GameObject::Create("Site_" + std::to_string(i));
            site.GetTransform().SetPosition({static_cast<float>(i), 0, 5});
            auto animator = std::static_pointer_cast<Items::ResourceDynamicPickupAnimator>(
                site.AddComponent<Items::ResourceDynamicPickupAnimator>().shared_from_this());
            // The animator gets its pool, world and tokens before the model receives it, so it is
            // complete by the time the first payment has to fly.
            animator->Construct(viewPool, world, nullptr, session.Token(), stage.Token());
            animators.push_back(animator);
            auto model = std::make_shared<Buildings::ConstructionModel>(
                Kestrel::Di::InjectionConstructor{}, site.Name(), settings, inventory, nullptr, world,
                Kestrel::Engine::Ref<Kestrel::Engine::Transform>(), animator, nullptr, session.Token());
            models.push_back(model);
        }
        // The item template request system's part: every price entry gets its template.
        auto& requests = ecs.GetEvent<Items::ItemTemplateRequestEvent>();
        // The requests were raised while the models were being built, so this block has to come
        // after that loop and before Initialize and Activate, which rely on the prices having
        // their templates.
        requests.BeginFrame();
        for (const auto& request : requests) {
            for (const auto& item : held) {
                if (item.Id() == request.model->Id()) {
                    // The request is const in this loop, so the promise is copied to a local
                    // variable before it is completed.
                    auto promise = request.itemPromise;
                    promise.TrySetResult(item.item);
                }
            }
        }
        // Gives work waiting on the promises a frame to resume before the models are initialized.
        driver.RunFrame();
        for (const auto& model : models) {
            model->Initialize();
            if (paying) {
                // The one difference between the paying and the idle benchmark. The task is not
                // awaited: paying goes on over the frames that follow, until the destructor
                // cancels it.
                model->Activate(player).Forget();
            }
        }
        // Warm-up: the flights reach their steady number.
        driver.RunFrames(60);
    }
    ~Sites() {
        // Cancelling comes first so that payments and flights stop before their models are
        // disposed. Two more frames then let the cancelled work wind down while the world still
        // exists, and the world goes last.
        session.Cancel();
        stage.Cancel();
        for (const auto& model : models) {
            model->Dispose();
        }
        driver.RunFrames(2);
        world->world.Dispose();
    }
};

// Counts the scene's objects by their transforms, inactive ones included, so pooled views are in
// the number as well.
int SceneObjects() {
    std::vector<Kestrel::Engine::Transform*> all;
    GameObject::FindObjectsOfType(all, true);
    return static_cast<int>(all.size());
}

// Every site pays both items every frame and flies each payment in.
void BM_TwentySitesPaying(benchmark::State& state) {
    Sites sites(true);
    // These starting values are read after the constructor's 60 warm-up frames, so the counters
    // below show only what the measured frames added.
    const int objects = SceneObjects();
    const int made = sites.viewsMade;
    const int wood = sites.inventory->GetItemCount("RES_WOOD");
    std::size_t allocations = 0;
    for (auto _ : state) {
        // Read right around the frame, so allocations of the benchmark loop itself are left out.
        const std::size_t before = BenchSupport::Allocations();
        sites.driver.RunFrame();
        allocations += BenchSupport::Allocations() - before;
    }
    // The stock of wood only goes down here, so the drop is the number of wood payments of all
    // sites together.
    const int paid = wood - sites.inventory->GetItemCount("RES_WOOD");
    // At least one wood per site and frame is required: 1000 frames must take 20,000 or more.
    // Otherwise the run is reported as an error and not as a fast result.
    if (paid < static_cast<int>(state.iterations()) * SiteCount) {
        state.SkipWithError(("the sites paid " + std::to_string(paid) + " in " + std::to_string(state.iterations()) +
                             " frames")
                                .c_str());
    }
    // Doubled because gold is paid alongside wood and only wood was counted. At one of each per
    // site and frame this gives 2 * 20 = 40.
    state.counters["payments/frame"] = 2.0 * paid / static_cast<double>(state.iterations());
    state.counters["views in flight"] = sites.viewPool->NumActive();
    // Stays at 0 while the pool's prepared views are enough, and a higher number means flights had
    // to create more.
    state.counters["views made"] = sites.viewsMade - made;
    state.counters["objects made"] = SceneObjects() - objects;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TwentySitesPaying)->Unit(benchmark::kMicrosecond);

// The same sites with nobody in their zones: a frame of the loop does nothing for them.
void BM_TwentySitesIdle(benchmark::State& state) {
    // Same objects, prices and warm-up as the paying run, but no model is activated, so what
    // remains is the cost of sites that merely exist.
    Sites sites(false);
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = BenchSupport::Allocations();
        sites.driver.RunFrame();
        allocations += BenchSupport::Allocations() - before;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TwentySitesIdle)->Unit(benchmark::kMicrosecond);

// The frame loop alone, for comparison with the idle sites.
void BM_EmptyFrame(benchmark::State& state) {
    // Builds the same clock, loop, runtime, driver and tweens as Sites, in the same order, but
    // without world, pool or sites. The idle time minus this one is what the 20 waiting sites
    // cost.
    std::shared_ptr<Kestrel::Engine::ManualClock> clock = std::make_shared<Kestrel::Engine::ManualClock>();
    Kestrel::Engine::FrameLoop loop{clock};
    Kestrel::Engine::Runtime runtime{loop};
    Kestrel::Engine::FrameDriver driver{loop, clock, Step};
    Kestrel::Tween::TweenManager tweens{loop};
    for (auto _ : state) {
        driver.RunFrame();
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
