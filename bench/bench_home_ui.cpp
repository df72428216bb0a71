// links: cobbleton_player
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "home/carriages/CarriageComponents.h"
#include "home/carriages/CarriageTemplate.h"
#include "home/components/BaseCarriageComponent.h"
#include "home/locomotive/LocomotiveComponents.h"
#include "home/ui/CarriageScrollView.h"
#include "home/ui/CarriageStateView.h"
#include "home/ui/CarriageStateViewSystems.h"
#include "home/ui/CarriageWindow.h"
#include "home/ui/CurvedLayout.h"
#include "home/ui/VerticalWorldScroll.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "platform/ecs/World.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/WindowFlags.h"
#include "ui/home/CarriageScrollFocus.h"
#include "units/components/PlayerComponents.h"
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

constexpr int Lines = 8;
// Frames per benchmark run: the countdowns (50 min and more) show minutes and seconds all along.
constexpr int Frames = 30000;

// The train at home as the pack builds it: 8 lines of the pack's line template (two slots each, a
// warehouse skin in every slot) in the pack's curved layout under the elastic, inertial scroll; every
// carriage upgrading, its state view of the pack's template counting down; a carriage window open
// over 8 tabs of the pack's tab template; the focus idle.
struct HomeTrain : BenchSupport::HomeWorld {
    HomeTrain() {
        Push({std::make_shared<Ecs::Timers::TimerSystem>()},
             {std::make_shared<Home::RepairTimerCarriageViewSystem>(),
              std::make_shared<Home::CarriageScrollViewInitializeSystem>(),
              std::make_shared<Home::CarriageScrollViewSystem>(nullptr), std::make_shared<Home::FactoryScrollViewSystem>()},
             {std::make_shared<Home::CarriageScrollViewCleanupSystem>()});

        const Entity wood = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(wood, Items::ItemTemplate{"RES_WOOD"});
        BenchSupport::HomePlayer(*world, wood, 100);
        const Entity carriageTemplate = BenchSupport::CarriageTemplateEntity(*world, "CARRIAGE_WAREHOUSE", wood);
        const Entity locomotive = world->CreateEntity();
        world->GetStash<Home::LocomotiveComponent>().Set(locomotive, {});
        world->GetStash<Home::BaseCarriageComponent>().Set(
            locomotive, {BenchSupport::CarriageTemplateEntity(*world, "LOCOMOTIVE", wood), 2});

        GameObject& train = GameObject::Create("Train");
        GameObject& linesObject = GameObject::Create("Lines", &train.GetTransform());
        linesObject.GetTransform().SetLocalPosition({0, -3, 0});
        layout = &linesObject.AddComponent<Home::CurvedLayout>();
        layout->padding = 1;
        layout->forwardStrength = 3;
        layout->forwardUpperBound = 0;
        layout->forwardLowerBound = -10;
        carriages = BenchSupport::SpawnBuiltLines(engine, *world, linesObject.GetTransform(), Lines, carriageTemplate);
        auto& viewTemplate = engine.TemplateComponent<Home::CarriageStateView>("Ui/Home/CarriageStateView");
        auto& tabTemplate = engine.TemplateComponent<Home::CarriageScrollView>("Ui/Home/CarriageTab");
        auto* statusRoot = &GameObject::Create("CarriagesRoot").AddComponent<Kestrel::Engine::RectTransform>();
        Home::TemplateCarriageStateViewFactory views(
            [](Home::CarriageStateView& original) { return &Kestrel::Engine::Instantiate(original); });
        const Kestrel::Engine::LocalizedString title("Train", "WAREHOUSE_TITLE");
        for (std::size_t i = 0; i < carriages.size(); ++i) {
            const Entity slot = carriages[i];
            // Apart by a little over a third of a second, so that the countdowns turn over on
            // different frames.
            world->GetStash<Ecs::Timers::Timer>().Set(
                slot, Ecs::Timers::Timer(3000.0f + 0.37f * static_cast<float>(i), 3600.0f));
            const Entity view =
                views.Create(slot, &viewTemplate, "Carriage State View " + std::to_string(i), {slot, statusRoot});
            world->GetStash<Home::CarriageStateViewHolder>().Set(slot, {view});
            Home::CarriageStateViewComponent& component = world->GetStash<Home::CarriageStateViewComponent>().Get(view);
            component.SetData(1, title, nullptr);
            component.SetRepairState();
        }

        // An open carriage window with the first eight carriages' tabs.
        const Entity window = world->CreateEntity();
        world->GetStash<Home::CarriageWindowComponent>().Set(window, {});
        world->GetStash<Kestrel::Ui::WindowOpenedFlag>().Set(window, {});
        tabs.root = &GameObject::Create("Tabs").AddComponent<Kestrel::Engine::RectTransform>();
        Home::CarriageScrollController::Data tabData;
        tabData.carriageScrollViewFactory = std::make_shared<Home::TemplateCarriageScrollViewFactory>(
            [](Home::CarriageScrollView& original) { return &Kestrel::Engine::Instantiate(original); });
        tabData.selectedEntity = carriages[0];
        for (int i = 0; i < 8; ++i) {
            tabData.carriagesSpawnData.push_back(
                {carriages[static_cast<std::size_t>(i)], &tabTemplate, static_cast<float>(i + 1), "CARRIAGE_WAREHOUSE"});
        }
        tabs.Initialize(std::move(tabData));

        GameObject& area = GameObject::Create("DragArea");
        scroll = &area.AddComponent<Home::VerticalWorldScroll>();
        scroll->contentTransform = &train.GetTransform();
        scroll->contentLayout = layout;
        scroll->scrollSensitivity = 0.02f;
        scroll->elasticity = 0.2f;
        scroll->hasInertia = true;
        scroll->decelerationRate = 0.135f;
        scroll->movementType = Kestrel::Engine::MovementType::Elastic;
        scroll->Construct(nullptr, nullptr, nullptr);
        Ui::CarriageScrollFocus::ScrollFocusSettings settings;
        settings.easing = Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, 1);
        focus = std::make_unique<Ui::CarriageScrollFocus>(scroll, settings, nullptr, nullptr);
        focus->Initialize();
        scroll->SetContentPosition(10);
        world->Commit();
        for (int i = 0; i < 10; ++i) {
            Frame();
        }
    }
    ~HomeTrain() {
        focus->Dispose();
        tabs.Dispose();
    }

    // A home frame's share of the train's views: the scroll's step, the layout, the focus, then
    // the world's phases.
    void Frame() {
        scroll->Step(HomeFrameTime);
        layout->LateUpdate();
        focus->Step(HomeFrameTime);
        HomeWorld::Frame();
    }

    // A flick of 5 units over ten frames, away from the nearer end; the train glides on after it.
    void Flick() {
        const float bound = layout->OffscreenContentLength();
        const float direction = scroll->ContentPosition() > bound * 0.5f ? -1.0f : 1.0f;
        Kestrel::Engine::PointerEventData pointer;
        pointer.position = {0, 500};
        scroll->OnBeginDrag(pointer);
        for (int i = 1; i <= 10; ++i) {
            pointer.position = {0, 500 + direction * 25.0f * static_cast<float>(i)};
            scroll->OnDrag(pointer);
            Frame();
        }
        scroll->OnEndDrag(pointer);
    }

    Home::CurvedLayout* layout = nullptr;
    Home::VerticalWorldScroll* scroll = nullptr;
    std::unique_ptr<Ui::CarriageScrollFocus> focus;
    Home::CarriageScrollController tabs;
    std::vector<Entity> carriages;
};

// The train gliding after a flick: the layout reruns, the inertia decays, the focus ticks, the 16
// countdowns and the 8 tabs update (the target: under 20 us, nothing allocated). A new flick, not
// timed, comes before the glide would stop, so that every timed frame moves the train.
void BM_TrainGlidingFrame(benchmark::State& state) {
    BenchSupport::QuietLog log;
    HomeTrain home;
    home.Flick();
    std::size_t untimedAllocations = 0;
    std::size_t untimedLines = 0;
    int flicks = 0;
    const std::size_t before = BenchSupport::Allocations();
    const std::size_t linesBefore = log.counting->lines;
    for (auto _ : state) {
        if (std::fabs(home.scroll->Velocity()) < 3) {
            state.PauseTiming();
            const std::size_t allocations = BenchSupport::Allocations();
            const std::size_t lines = log.counting->lines;
            home.Flick();
            untimedAllocations += BenchSupport::Allocations() - allocations;
            untimedLines += log.counting->lines - lines;
            ++flicks;
            state.ResumeTiming();
        }
        home.Frame();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] =
        static_cast<double>(BenchSupport::Allocations() - before - untimedAllocations) / frames;
    state.counters["logs/frame"] = static_cast<double>(log.counting->lines - linesBefore - untimedLines) / frames;
    state.counters["flicks"] = flicks;
}

// The same train at rest, the countdowns running (the target: under 3 us, nothing allocated).
void BM_TrainIdleFrame(benchmark::State& state) {
    BenchSupport::QuietLog log;
    HomeTrain home;
    const std::size_t linesBefore = log.counting->lines;
    BenchSupport::TimeFrames(state, 60, [&] { home.Frame(); });
    state.counters["logs/frame"] =
        static_cast<double>(log.counting->lines - linesBefore) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_TrainGlidingFrame)->Unit(benchmark::kMicrosecond)->Iterations(Frames);
BENCHMARK(BM_TrainIdleFrame)->Unit(benchmark::kMicrosecond)->Iterations(Frames);

}  // namespace

BENCHMARK_MAIN();
