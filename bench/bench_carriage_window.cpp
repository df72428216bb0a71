// links: cobbleton_player
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "buildings/repair/RepairComponents.h"
#include "core/IInputLocker.h"
#include "core/assets/IPrefabFactory.h"
#include "home/carriages/CarriageTemplate.h"
#include "home/components/BaseCarriageComponent.h"
#include "home/locomotive/LocomotiveComponents.h"
#include "home/ui/CarriageScrollView.h"
#include "home/ui/CarriageWindow.h"
#include "home/ui/CarriageWindowModules.h"
#include "home/ui/UpgradeCarriageView.h"
#include "home/ui/UpgradeCarriageWindowSystem.h"
#include "home/ui/UpgradeDescriptionPanel.h"
#include "home/warehouse/WarehouseComponents.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "platform/di/Container.h"
#include "platform/ecs/World.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/Transform.h"
#include "ui/IWindowPathResolver.h"
#include "ui/WindowFactory.h"
#include "ui/routing/IRouterManager.h"
#include "ui/WindowFlags.h"
#include "ui/common/PriceView.h"
#include "world/timers/Timer.h"
#include "world/timers/TimerSystem.h"

#include "AllocationCounter.h"
#include "FrameTiming.h"
#include "HomeUiRig.h"

namespace {

using namespace Cobbleton;
using BenchSupport::HomeFrameTime;
using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;

// What the window's container of subwindows would open with; it opens none here.
struct NoPaths final : Kestrel::Ui::IWindowPathResolver {
    std::string GetPath(const std::string&) const override { return {}; }
};
struct NoTemplates final : Kestrel::IPrefabFactory {
protected:
    // Hands back a task that is already complete and holds null, so a caller gets its answer
    // without waiting for a frame.
    Kestrel::Task<Kestrel::Di::ObjectPtr> CreateObjectAsync(std::string, Kestrel::Di::ObjectPtr, const IComponentKind&,
                                                            Kestrel::CancellationToken) override {
        return Kestrel::Task<Kestrel::Di::ObjectPtr>::FromResult(nullptr);
    }
};
struct NoRoutes final : Ui::IRouterManager {
    // The co_return makes this a coroutine with nothing to wait for, so it finishes without
    // changing any page.
    Kestrel::Task<void> RouteTo(std::optional<Ui::RouterData>, Kestrel::CancellationToken) override { co_return; }
    void Cancel() override {}
    void RemoveRouter(Ui::IRouter&) override {}
    void AddRouter(Ui::IRouter&) override {}
    void StackPage(Ui::IPage&) override {}
    void PopPage(Ui::IPage&) override {}
    void RenameTopPage(Ui::IPage&) override {}
    std::string CurrentPageName() const override { return {}; }
};
struct NoLocks final : Kestrel::IInputLocker {
    // There is no lock to release, so the caller gets a null handle.
    std::shared_ptr<Kestrel::IDisposable> LockInput() override { return nullptr; }
};

// The pack's "CarriageWindow" (its installer's pools, its tab row) opened through the container on
// the warehouse of a train of 4 lines and the locomotive (9 tabs), with the pack's warehouse module:
// its capacity rows for wood, stone, iron and gold, its next level priced in wood, stone and iron.
// The warehouse is upgrading (an hour's construction running) or not.
struct OpenWindow : BenchSupport::HomeWorld {
    // Builds things in the order they depend on each other: systems, items and player, templates,
    // train, container, and last the window, which is given the finished train. The ten frames at
    // the end keep first-time work out of the measurements.
    explicit OpenWindow(bool upgrading) {
        // The timer system is among these because the construction's timer, set further down, has
        // to advance while the window shows it.
        Push({std::make_shared<Ecs::Timers::TimerSystem>()},
             {std::make_shared<Home::WorkshopViewSystem>(),
              std::make_shared<Home::UpgradeCarriageWindowSystem>(nullptr, nullptr, nullptr),
              std::make_shared<Home::CarriageScrollViewInitializeSystem>(),
              std::make_shared<Home::CarriageScrollViewSystem>(nullptr), std::make_shared<Home::FactoryScrollViewSystem>()},
             {std::make_shared<Home::CarriageScrollViewCleanupSystem>()});

        std::vector<Entity> items;
        // The order matters: prices and capacities below pick the items by index, 0 for wood, 1
        // for stone, 2 for iron and 3 for gold.
        for (const char* id : {"RES_WOOD", "RES_STONE", "RES_IRON", "RES_GOLD"}) {
            const Entity item = world->CreateEntity();
            world->GetStash<Items::ItemTemplate>().Set(item, Items::ItemTemplate{id});
            items.push_back(item);
        }
        // Kept as a member because StorageChangeFrame varies the amount of this item and leaves
        // the others as they are.
        wood = items[0];
        player = BenchSupport::HomePlayer(*world, wood, 100);
        world->GetStash<Items::ItemStorage>().Get(player).AddItem(items[1], 100);

        const Entity warehouseTemplate = BenchSupport::CarriageTemplateEntity(*world, "CARRIAGE_WAREHOUSE", wood);
        auto& model = world->GetStash<Home::CarriageTemplate>().Get(warehouseTemplate);
        // shared_from_this gives a pointer to a base type, hence the cast. The carriage template
        // then shares ownership of the prefab with the engine's side.
        model.windowModulePrefab =
            std::static_pointer_cast<GameObject>(engine.Template("Ui/Home/WarehouseModule").shared_from_this());
        model.tabViewPrefab = std::static_pointer_cast<GameObject>(engine.Template("Ui/Home/CarriageTab").shared_from_this());
        for (auto& level : model.levels) {
            // The same price for each level. Its 30 wood lies between the 10 and the 100 that
            // StorageChangeFrame switches between, so each change turns the wood price from
            // covered to not covered or back.
            level.upgradePrice = {{items[0], 30}, {items[1], 20}, {items[2], 10}};
        }
        Home::WarehouseTemplate capacities;
        for (int level = 1; level <= 3; ++level) {
            // Capacities grow in step with the level: level 1 holds 50 wood, 20 stone, 10 iron and
            // 5 gold, level 2 holds 100, 40, 20 and 10. With the warehouse at level index 0, its
            // wood row goes from 50 to 100.
            capacities.levels.push_back({{{items[0], 50 * level}, {items[1], 20 * level}, {items[2], 10 * level},
                                          {items[3], 5 * level}}});
        }
        world->GetStash<Home::WarehouseTemplate>().Set(warehouseTemplate, capacities);
        const Entity locomotiveTemplate = BenchSupport::CarriageTemplateEntity(*world, "LOCOMOTIVE", wood);
        world->GetStash<Home::CarriageTemplate>().Get(locomotiveTemplate).tabViewPrefab = model.tabViewPrefab;
        locomotive = world->CreateEntity();
        world->GetStash<Home::LocomotiveComponent>().Set(locomotive, {});
        world->GetStash<Home::BaseCarriageComponent>().Set(locomotive, {locomotiveTemplate, 2});

        GameObject& lines = GameObject::Create("Lines");
        // The locomotive goes in first, so the built carriages start at index 1. Four lines of two
        // carriages and the locomotive make the 9 tabs.
        std::vector<Entity> carriages{locomotive};
        for (const Entity slot : BenchSupport::SpawnBuiltLines(engine, *world, lines.GetTransform(), 4, warehouseTemplate)) {
            carriages.push_back(slot);
        }
        // The first built carriage, as index 0 is the locomotive. The window is opened on this
        // one.
        warehouse = carriages[1];
        // Level index 0: the next level is priced, the warehouse's rows go from now to next.
        world->GetStash<Home::BaseCarriageComponent>().Get(warehouse).currentLevelIndex = 0;
        if (upgrading) {
            // Set on this one warehouse, and together with the timer. The other carriages share
            // its template but have no construction running.
            world->GetStash<Buildings::BrokenObjectComponent>().Set(warehouse, {});
            // 3000 of 3600 seconds are left, so the construction begins a sixth of the way through
            // and the slider has progress to show from the first frame.
            world->GetStash<Ecs::Timers::Timer>().Set(warehouse, Ecs::Timers::Timer(3000.0f, 3600.0f));
        }

        container = Kestrel::Di::Container::Create();
        // Comes before the prefab is instantiated below, since the container creates engine
        // objects through this model.
        container->SetObjectModel(engine.runtime.GetObjectModel());
        // The window's own container of subwindows opens none here.
        container->Bind<Kestrel::Ui::WindowFactory>()
            .FromInstance(std::make_shared<Kestrel::Ui::WindowFactory>(std::make_shared<NoPaths>(), nullptr,
                                                                        std::make_shared<NoTemplates>(), nullptr))
            .AsSingle();
        container->Bind<Kestrel::IInputLocker>().FromInstance(std::make_shared<NoLocks>()).AsSingle();
        container->Bind<Ui::IRouterManager>().FromInstance(std::make_shared<NoRoutes>()).AsSingle();
        window = container
                     ->InstantiatePrefabForComponent<Home::CarriageWindow>(
                         Kestrel::Engine::EngineObjectModel::ObjectPtrOf(engine.Template("Windows/CarriageWindow")),
                         nullptr)
                     .get();
        // The data handed over next is made of entities, which have meaning only within their
        // world, so the window gets the world first.
        window->InjectWorld(*world);
        // Passes all the tabs' carriages, then the one to show, which has to be among them. The
        // closeup container is an empty reference.
        window->HandleData(std::make_shared<Home::CarriageWindow::Data>(
            carriages, warehouse, player, locomotive, Kestrel::Engine::Ref<Home::CarriageCloseupContainer>{}));
        const auto* provider = window->GetGameObject().GetComponent<Home::CarriageWindowComponentProvider>();
        // The window was made straight from its prefab and no router opened it, so the flag that
        // marks it as open is set by hand on its entity.
        world->GetStash<Kestrel::Ui::WindowOpenedFlag>().Set(provider->GetEntity(), {});
        world->Commit();
        for (int i = 0; i < 10; ++i) {
            Frame();
        }
    }
    // A destructor's body runs before the members and the base are destroyed, so the container is
    // torn down while the world and the engine still exist.
    ~OpenWindow() { container->Teardown(); }

    void StorageChangeFrame() {
        // Starts at 100, so the first call gives 10, the next 100 again. The amount differs from
        // the previous one on each call, which makes each measured frame a real change.
        held = held == 100 ? 10 : 100;
        HomeWorld::StorageChangeFrame(player, wood, held);
    }

    // The cells and price views that exist, in pools or shown.
    static std::size_t PooledViews() {
        // The true argument takes in inactive objects too. A view that goes back to its pool
        // leaves the sum as it was, and one newly made raises it.
        std::vector<Ui::PriceView*> prices;
        GameObject::FindObjectsOfType(prices, true);
        std::vector<Home::CarriageUpgradeValue*> values;
        GameObject::FindObjectsOfType(values, true);
        std::vector<Home::CarriageUpgradeDescription*> descriptions;
        GameObject::FindObjectsOfType(descriptions, true);
        return prices.size() + values.size() + descriptions.size();
    }

    std::shared_ptr<Kestrel::Di::Container> container;
    // Borrowed, not owned: the smart pointer returned by the container is not kept.
    Home::CarriageWindow* window = nullptr;
    Entity wood;
    Entity player;
    Entity locomotive;
    Entity warehouse;
    // Mirrors the player's wood and has to start at the amount given to HomePlayer, or the first
    // switch might change nothing.
    int held = 100;
};

// The window open on the warehouse's running construction: the workshop view and the window
// system (the timer and slider), the tab systems over 9 tabs (the target: under 10 us, nothing
// allocated).
void BM_WindowOnARunningConstruction(benchmark::State& state) {
    // Declared before the window, so it is destroyed after it and still stands while the window
    // and its world are taken down.
    BenchSupport::QuietLog log;
    OpenWindow open(true);
    // Read once the window is open and warmed up, so lines logged during setup are not charged to
    // the frames.
    const std::size_t lines = log.counting->lines;
    BenchSupport::TimeFrames(state, 60, [&] { open.Frame(); });
    state.counters["logs/frame"] =
        static_cast<double>(log.counting->lines - lines) / static_cast<double>(state.iterations());
    state.counters["tabs"] = static_cast<double>(open.window->scrollController.Carriages().size());
    const auto* module = open.window->Module();
    // Shows 1 when the module is in its progress state, and 0 when it is in another state or there
    // is no module. A 0 means the timing was not that of a running construction.
    state.counters["progress shown"] =
        module != nullptr && module->upgradeView.Get()->CurrentState() == Home::UpgradeCarriageView::State::Progress;
}

// A storage change under the open window: the warehouse module refreshed, 4 capacity rows and the
// 3 price views of its upgrade (the target: under 150 us, every view and cell from the pools).
void BM_StorageChangeRefreshesTheModule(benchmark::State& state) {
    BenchSupport::QuietLog log;
    OpenWindow open(false);
    // Counted after the ten warm-up frames have filled the pools. "views made" then stays at 0 as
    // long as refreshing reuses what is there.
    const std::size_t views = OpenWindow::PooledViews();
    const std::size_t lines = log.counting->lines;
    BenchSupport::TimeFramesWithEngine(state, open.engine, 10, [&] { open.StorageChangeFrame(); });
    const auto frames = static_cast<double>(state.iterations());
    state.counters["logs/frame"] = static_cast<double>(log.counting->lines - lines) / frames;
    state.counters["views made"] = static_cast<double>(OpenWindow::PooledViews() - views);
    const auto* module = open.window->Module();
    // Expected to be 4, one row for each stored item, and 3 prices on the next line. Without a
    // module both show 0, which tells an empty refresh from a fast one.
    state.counters["rows"] = module != nullptr ? static_cast<double>(module->upgradeDescriptionPanel.Get()->Rows().size()) : 0;
    state.counters["prices"] = module != nullptr ? static_cast<double>(module->upgradeView.Get()->PriceViews().size()) : 0;
}

// 30000 frames: the hour's construction (50 min left) runs all along.
BENCHMARK(BM_WindowOnARunningConstruction)->Unit(benchmark::kMicrosecond)->Iterations(30000);
// No fixed number of iterations here: no construction is running, so there is no timer that a long
// run could use up.
BENCHMARK(BM_StorageChangeRefreshesTheModule)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
