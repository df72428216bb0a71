// links: cobbleton_home cobbleton_home_ui cobbleton_app
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fx/NullVFXPlayer.h"
#include "home/carriages/CarriageComponents.h"
#include "home/components/BaseCarriageComponent.h"
#include "home/components/FactoryTemplate.h"
#include "home/factory/FactoryComponents.h"
#include "home/inhabitants/InhabitantHomeComponents.h"
#include "home/ui/CarriageStateView.h"
#include "home/ui/CarriageWindow.h"
#include "home/ui/FactoryModule.h"
#include "home/ui/HomeHUDStorage.h"
#include "home/ui/ReceptionWindow.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "items/receivers/ItemReceiver.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "stages/StageTokenSource.h"
#include "ui/WindowFlags.h"
#include "ui/home/HomeHUDResourceAnimatorSettings.h"
#include "ui/home/HomeHudStorageRequest.h"
#include "world/CobbleWorld.h"
#include "world/SystemGroupIds.h"
#include "world/common/oneframe/OneFramePlugin.h"
#include "world/systems/WorldSystemGroup.h"
#include "world/timers/Timer.h"
#include "world/timers/TimerSystem.h"

#include "AllocationCounter.h"
#include "EngineRig.h"
#include "FrameTiming.h"

namespace {

using namespace Cobbleton;
using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;
using Kestrel::Engine::GameObject;

using BenchSupport::EngineRig;
using BenchSupport::FrameTime;

// The systems' lines are counted, not printed.
struct CountingLog final : Kestrel::Engine::ILogHandler {
    // Both overrides raise the same counter and drop their arguments, so an exception counts as
    // one line like any message.
    void LogFormat(Kestrel::Engine::LogType, std::string_view) override { ++lines; }
    void LogException(std::exception_ptr) override { ++lines; }
    std::size_t lines = 0;
};

// Nothing here cancels the source, so the token handed to the flight system stays uncancelled for
// the life of the fixture.
struct StageToken final : Stages::IStageTokenProvider {
    Kestrel::CancellationToken Token() const override { return source.Token(); }
    Kestrel::CancellationTokenSource source;
};

// The home's wood factory (a 60 s cycle half run, 3 of 10 stored, one worker) with its state view
// and balloons over the HUD, the home HUD's animator (the wood counter under its root) and the
// flights' pool; the timer system and the five late systems of the reception window, the factory
// balloons and module, and the HUD storage and its flights, in the home's order.
struct FactoryHome {
    // The log handler is swapped before anything else, so lines logged during setup are counted
    // too. The settings are filled before the systems that receive them are built. The scene
    // follows: templates, factory, state view, HUD, then one frame.
    explicit FactoryHome(float flightSeconds) {
        previousLog = Kestrel::Engine::Debug::SetHandler(log);
        Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
        world = std::make_shared<World>("FactoryHome");
        cobble = std::make_shared<Ecs::CobbleWorld>(world);
        settings->delay = 0.1f;
        Ui::HomeHUDResourceAnimatorSettings::Settings woodFlights;
        woodFlights.id = "RES_WOOD";
        // A collection is split into at most four groups, each of them one flight. The collection
        // benchmark lowers this to three after construction.
        woodFlights.maxGroupCount = 4;
        woodFlights.animationFollowComponent.duration = flightSeconds;
        settings->settings.push_back(woodFlights);
        // The timer system runs in Update, so the late systems see the factory's timer already
        // advanced for the frame. The last two late systems share one settings object with the
        // fixture, which is how a benchmark can still change it afterwards.
        cobble->PushSystems(std::make_shared<Ecs::Systems::WorldSystemGroup>(
            std::vector<std::shared_ptr<Kestrel::Ecs::IInitializer>>{},
            std::vector<std::shared_ptr<Kestrel::Ecs::ISystem>>{std::make_shared<Ecs::Timers::TimerSystem>()},
            std::vector<std::shared_ptr<Kestrel::Ecs::IFixedSystem>>{},
            std::vector<std::shared_ptr<Kestrel::Ecs::ILateSystem>>{
                std::make_shared<Home::ReceptionWindowSystem>(), std::make_shared<Home::FactoryBalloonSystem>(),
                std::make_shared<Home::FactoryModuleSystem>(), std::make_shared<Home::HomeHUDStorageSystem>(settings),
                std::make_shared<Home::HomeHUDStorageAnimationSystem>(settings, vfx, pool, token)},
            std::vector<std::shared_ptr<Kestrel::Ecs::ICleanupSystem>>{}, Ecs::SystemGroupIds::Stage));

        wood = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(wood, Items::ItemTemplate{"RES_WOOD"});
        world->GetStash<Items::ResourceTemplate>().Set(wood, Items::ResourceTemplate{false, false});
        const Entity factoryTemplate = world->CreateEntity();
        Home::FactoryTemplate levels;
        // The factory below uses level index 0, so this row applies: a 60 s cycle and room for 10
        // wood. The timer, the factory component and the receiver repeat these numbers by hand, so
        // a change here has to be made there as well.
        levels.levels.push_back({{wood, 1}, 60, 10, 1, {}});
        levels.levels.push_back({{wood, 2}, 30, 20, 1, {}});
        world->GetStash<Home::FactoryTemplate>().Set(factoryTemplate, levels);

        factory = world->CreateEntity();
        world->GetStash<Home::BaseCarriageComponent>().Set(factory, {factoryTemplate, 0});
        world->GetStash<Home::IsBuilt>().Set(factory, {});
        const Entity timer = world->CreateEntity();
        // 30 of 60 seconds, so the cycle starts half run.
        world->GetStash<Ecs::Timers::Timer>().Set(timer, Ecs::Timers::Timer(30, 60));
        world->GetStash<Home::FactoryComponent>().Set(factory, Home::FactoryComponent{timer, 60});
        Items::ItemReceiver receiver;
        receiver.items.push_back(Items::CountedEntityItem(wood, 10));
        world->GetStash<Items::ItemReceiver>().Set(factory, std::move(receiver));
        world->GetStash<Items::ItemStorage>().Set(factory, Items::ItemStorage::Create(nullptr));
        // With the receiver's 10, storing 3 leaves room for 7 more, so the factory is neither
        // empty nor full when a benchmark starts.
        world->GetStash<Items::ItemStorage>().Get(factory).AddItem({wood, 3});
        // The placement has room for a worker but starts with none. AddWorker() fills it, and the
        // idle benchmark leaves it empty to keep the balloons hidden.
        world->GetStash<Home::WorkerPlacementComponent>().Set(
            factory, Home::WorkerPlacementComponent::Create(1, Home::InhabitantRole::Any));

        GameObject& view = GameObject::Create("FactoryStateView");
        view.AddComponent<Kestrel::Engine::RectTransform>();
        stateView = &view.AddComponent<Home::FactoryStateView>();
        stateView->completeBalloon = &GameObject::Create("Complete", &view.GetTransform());
        stateView->progressBalloon = &GameObject::Create("Progress", &view.GetTransform());
        stateView->completeIcon =
            &GameObject::Create("CompleteIcon", &view.GetTransform()).AddComponent<Kestrel::Engine::Image>();
        stateView->progressIcon =
            &GameObject::Create("ProgressIcon", &view.GetTransform()).AddComponent<Kestrel::Engine::Image>();
        stateView->counter = &GameObject::Create("Count", &view.GetTransform()).AddComponent<Kestrel::Engine::Text>();
        // Both balloons start inactive, so one found active later was switched on by a system and
        // not by this setup.
        stateView->completeBalloon->SetActive(false);
        stateView->progressBalloon->SetActive(false);
        const Entity viewEntity = world->CreateEntity();
        // The view's entity is given the factory, and the holder on the next line gives the
        // factory the view's entity, so each side can be reached from the other.
        stateView->InitializeEntity(viewEntity, {factory, nullptr});
        world->GetStash<Home::CarriageStateViewHolder>().Set(factory, {viewEntity});

        GameObject& hudRoot = GameObject::Create("FlightRoot");
        GameObject& counter = GameObject::Create("WoodCounter", &hudRoot.GetTransform());
        // The flights end at this counter, so its position sets where they head.
        counter.GetTransform().SetPosition({800, 500, 0});
        Home::HomeHUDResourceAnimator animator;
        animator.root = &hudRoot.GetTransform();
        // The id has to be the same string as in the flight settings and in the wood template,
        // since it ties the counter to the resource.
        animator.settings = {{"RES_WOOD", &counter.GetTransform()}};
        world->GetStash<Home::HomeHUDResourceAnimator>().Set(world->CreateEntity(), animator);
        // Setup is committed and run through one frame, so no benchmark starts on a world that has
        // never been updated.
        world->Commit();
        Frame();
    }
    ~FactoryHome() {
        // The module was constructed with a raw pointer to the world, so it goes before the world
        // is disposed. It is null when ShowModule() was never called, as in the idle benchmark.
        if (module != nullptr) {
            GameObject::DestroyImmediate(&module->GetGameObject());
        }
        // The systems are popped while the world they work on still exists.
        cobble->PopSystems();
        world->Dispose();
        // Restored last, so lines logged by the steps above still go to the counter and not to the
        // previous handler.
        Kestrel::Engine::Debug::SetHandler(previousLog);
    }

    // INH_HOME_1 at work: the progress balloon shows from the next refresh.
    void AddWorker() {
        const Entity inhabitantTemplate = world->CreateEntity();
        Home::InhabitantHomeTemplate data;
        data.id = "INH_HOME_1";
        data.icon = portrait;
        // Two levels, of which the worker below uses index 0.
        data.levels = {{1, 0, {}}, {2, 0, {}}};
        world->GetStash<Home::InhabitantHomeTemplate>().Set(inhabitantTemplate, data);
        const Entity worker = world->CreateEntity();
        world->GetStash<Home::InhabitantHomeComponent>().Set(worker, {"INH_HOME_1_A", 0, inhabitantTemplate});
        // The worker is put straight into the placement list, which raises no change flag of its
        // own; that is why one is set by hand below.
        world->GetStash<Home::WorkerPlacementComponent>().Get(factory).workers.push_back(worker);
        // A storage change as the assignment makes it; its cleanup is not among these systems.
        world->GetStash<Items::ItemStorageChangedFrame>().Set(factory, {});
        Frame();
        // If the flag stayed, every later frame would look as if the storage had just changed, and
        // the timed frames would include that extra work.
        world->GetStash<Items::ItemStorageChangedFrame>().Remove(factory);
    }

    // The factory's carriage window open on its module: the popup with its parts, four worker views
    // and the window point the flights start from.
    void ShowModule() {
        // The parts are created and wired first, then the module is constructed and updated, and
        // only then is the window entity marked as open. The closing frame lets the late systems
        // meet the window and module before any collection is stored.
        GameObject& object = GameObject::Create("FactoryModule");
        module = &object.AddComponent<Home::FactoryModule>();
        // Puts each part directly under the module's object. Names may repeat, as Box and Worker
        // do, because the parts are wired by pointer and not looked up by name.
        auto child = [&](const char* name) -> GameObject& { return GameObject::Create(name, &object.GetTransform()); };
        auto* popup = &child("Popup").AddComponent<Home::FactoryActionPopup>();
        popup->pauseDescription = &child("Notice");
        popup->itemIcon = &child("Icon").AddComponent<Kestrel::Engine::Image>();
        popup->itemCounter = &child("Counter").AddComponent<Kestrel::Engine::Text>();
        popup->collectText = &child("CollectText");
        popup->collectButton = &child("Collect").AddComponent<Kestrel::Engine::Button>();
        popup->pauseBackground = &child("PauseBack");
        popup->productionBackground = &child("ProductionBack");
        popup->productionProgress = &child("ProductionBar").AddComponent<Kestrel::Engine::Image>();
        popup->pauseProgress = &child("PauseBar").AddComponent<Kestrel::Engine::Image>();
        popup->collectButtonColors = {Kestrel::Engine::Color::Green(), Kestrel::Engine::Color::Red()};
        for (int i = 0; i < 3; ++i) {
            popup->timers.push_back({&child("Box"), &child("BoxIcon").AddComponent<Kestrel::Engine::Image>()});
        }
        auto& animation = child("CollectAnimation").AddComponent<Kestrel::Engine::Animation>();
        animation.SetClip(std::make_shared<Kestrel::Engine::AnimationClip>("Collect", 1.0f, true));
        // Without this the looping clip could start by itself and add animation work to frames in
        // which nothing was collected.
        animation.SetPlayAutomatically(false);
        popup->collectAnimation = &animation;
        // Four slots for a single worker, so the module also has empty slots to deal with. Each
        // slot carries its own portrait and empty icon.
        for (int i = 0; i < 4; ++i) {
            GameObject& slot = child("Worker");
            auto& worker = slot.AddComponent<Home::WorkerView>();
            worker.icon = &GameObject::Create("Portrait", &slot.GetTransform()).AddComponent<Kestrel::Engine::Image>();
            worker.emptyIcon = &GameObject::Create("Empty", &slot.GetTransform());
            module->workerViews.push_back(&worker);
        }
        module->popup = popup;
        module->resourceAnimationOrigin = &child("Origin").GetTransform();
        Home::UpgradeCarriageView::Data data;
        data.CarriageEntity = factory;
        // Construct() hands over the world before UpdateView() fills the view, and both get the
        // same data naming the factory. The two remaining arguments are null.
        module->Construct(data, world.get(), nullptr, nullptr);
        module->UpdateView(data);

        GameObject& windowObject = GameObject::Create("CarriageWindow");
        // The canvas is disabled, so the window is there for the systems to find without adding
        // its drawing to the frame.
        windowObject.AddComponent<Kestrel::Engine::Canvas>().SetEnabled(false);
        auto& window = windowObject.AddComponent<Home::CarriageWindow>();
        window.SetCarriageEntity(factory);
        const Entity windowEntity = world->CreateEntity();
        Home::CarriageWindowComponent component;
        // The component holds only the window's address. The window object has to outlive the
        // entity, and nothing in the fixture destroys it earlier.
        component.Window = &window;
        world->GetStash<Home::CarriageWindowComponent>().Set(windowEntity, component);
        // No window manager runs here, so the opened flag is set by hand.
        world->GetStash<Kestrel::Ui::WindowOpenedFlag>().Set(windowEntity, {});
        // The popup is published on an entity of its own, separate from the window's, for the
        // systems to find.
        world->GetStash<Home::FactoryModuleComponent>().Set(world->CreateEntity(), {popup});
        Frame();
    }

    // What the warehouse puts down when it stores a collection.
    void Store(int count) {
        // Each call makes a new entity, so several collections stored before one frame stay
        // separate requests instead of overwriting each other.
        world->GetStash<Ui::HomeHudStorageRequest>().Set(world->CreateEntity(), {factory, {{wood, count}}});
    }

    // The engine frame comes first, then the world's updates in their usual order. There is no
    // fixed update because no fixed system was pushed.
    void Frame() {
        rig.driver.RunFrame();
        world->Update(FrameTime);
        world->LateUpdate(FrameTime);
        world->CleanupUpdate(FrameTime);
    }

    std::shared_ptr<CountingLog> log = std::make_shared<CountingLog>();
    std::shared_ptr<Kestrel::Engine::ILogHandler> previousLog;
    // Declared ahead of the pool, the sprite and the world, so the engine is ready when they are
    // made and is destroyed after them.
    EngineRig rig;
    std::shared_ptr<Ui::HomeHUDResourceAnimatorSettings> settings = std::make_shared<Ui::HomeHUDResourceAnimatorSettings>();
    std::shared_ptr<Fx::NullVFXPlayer> vfx = std::make_shared<Fx::NullVFXPlayer>();
    std::shared_ptr<StageToken> token = std::make_shared<StageToken>();
    // The lambda builds one pooled view: an object with the view component and a child image wired
    // as its icon.
    std::shared_ptr<Ui::HUDResourceAnimationViewPool> pool =
        std::make_shared<Ui::HUDResourceAnimationViewPool>(Kestrel::Di::MemoryPoolSettings{6}, [] {
            GameObject& object = GameObject::Create("CarriageResourceAnimation");
            auto& view = object.AddComponent<Ui::HUDResourceAnimationView>();
            view.icon = &GameObject::Create("Icon", &object.GetTransform()).AddComponent<Kestrel::Engine::Image>();
            // shared_from_this() shares the component's existing ownership instead of starting a
            // second count, which would delete the view twice. The cast restores the type the pool
            // stores.
            return std::static_pointer_cast<Ui::HUDResourceAnimationView>(view.shared_from_this());
        });
    std::shared_ptr<Kestrel::Engine::Sprite> portrait = std::make_shared<Kestrel::Engine::Sprite>();
    std::shared_ptr<World> world;
    std::shared_ptr<Ecs::CobbleWorld> cobble;
    Entity wood;
    Entity factory;
    // Neither pointer owns its object. The module stays null until ShowModule(), and the
    // destructor relies on that.
    Home::FactoryStateView* stateView = nullptr;
    Home::FactoryModule* module = nullptr;
};

// 20 flights in the air from the module's window point to the wood counter (five collections of 8
// wood, four groups each, launched 0.1 s apart), the factory producing under its open module and its
// progress balloon shown: the frames between launches (the target: under 20 us, no allocation).
void BM_TwentyFlightsOverAShownFactory(benchmark::State& state) {
    // Flights longer than any run: all 20 stay in the air.
    FactoryHome home(1.0e6f);
    // The worker comes before the module, so the factory is already producing when its popup first
    // shows.
    home.AddWorker();
    home.ShowModule();
    // All five requests are stored before the next frame: 5 collections of 4 groups make the 20
    // flights.
    for (int i = 0; i < 5; ++i) {
        home.Store(8);
    }
    BenchSupport::TimeFrames(state, 60, [&] { home.Frame(); });
    // These counters check the scene as much as they report it: 20 flights, and 1 for each of the
    // next two. Any other value means the timing belongs to a different scene.
    state.counters["flights"] = static_cast<double>(home.pool->NumActive());
    state.counters["progress balloon"] = home.stateView->progressBalloon->ActiveSelf() ? 1 : 0;
    // Wrapping the name in a string_view compares its characters, not its address.
    state.counters["popup producing"] = std::string_view(home.module->popup->StateName()) == "production" ? 1 : 0;
}

// A collection every second from the shown module, each three flights of 0.5 s: the launches and
// landings counted in (what they allocate shows as allocs/frame).
void BM_CollectionEverySecondOverAShownFactory(benchmark::State& state) {
    FactoryHome home(0.5f);
    // Replaces the constructor's 4 before anything is stored, so Store(6) makes three flights. The
    // factor 3 in the allocs/flight counter must match this number.
    home.settings->settings.front().maxGroupCount = 3;
    home.AddWorker();
    home.ShowModule();
    int frame = 0;
    int collections = 0;
    // Stores on frames 0, 60, 120 and so on, before running the frame. Both counters are captured
    // by reference, so the rhythm carries over from the warm-up into the timed part.
    auto cycle = [&] {
        if (frame++ % 60 == 0) {
            home.Store(6);
            ++collections;
        }
        home.Frame();
    };
    // 120 frames hold the collections of frames 0 and 60, so launches and landings have happened
    // before timing. The frame counter then stands at 120, and the first timed frame opens with a
    // collection.
    for (int i = 0; i < 120; ++i) {
        cycle();
    }
    const int before = collections;
    const std::size_t allocations = BenchSupport::Allocations();
    // The warm-up has been run above, so 0 is passed here where the flights benchmark passes 60.
    BenchSupport::TimeFrames(state, 0, cycle);
    // At least 1, so a run without a collection cannot divide by zero. 600 timed frames hold 10
    // collections, and the allocations are divided by 30 flights.
    const int timed = std::max(collections - before, 1);
    // The count covers everything allocated between the two readings, including the frames in
    // which nothing launches.
    state.counters["allocs/flight"] =
        static_cast<double>(BenchSupport::Allocations() - allocations) / static_cast<double>(3 * timed);
}

// No window, no module, no collection and no flight; the factory has no worker, so its balloons stay
// hidden: the five late systems alone (the target: each returns at once).
void BM_FiveSystemsIdle(benchmark::State& state) {
    FactoryHome home(0.5f);
    // These frames run the whole loop, so the systems have settled before the baseline is read.
    for (int i = 0; i < 60; ++i) {
        home.Frame();
    }
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        // Only LateUpdate is called, which leaves the engine frame and the timer system out of the
        // measurement. The factory's timer therefore stands still while this is timed.
        home.world->LateUpdate(FrameTime);
    }
    state.counters["allocs/frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_TwentyFlightsOverAShownFactory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CollectionEverySecondOverAShownFactory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FiveSystemsIdle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
