// links: cobbleton_ui
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/DoorKeeper.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/PlatformEvents.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "ui/UIFilter.h"
#include "ui/UIInputLocker.h"
#include "ui/WindowContainer.h"
#include "ui/WindowManager.h"

#include "AllocationCounter.h"
#include "ButtonScreen.h"

using namespace Kestrel::Engine;

namespace {

// Each member is built from those declared above it, so the order of declaration must stay: the
// clock feeds the loop, the loop feeds the driver and the events, and the runtime takes the loop
// and a pointer to the events.
struct Engine {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    FrameLoop loop{clock};
    FrameDriver driver{loop, clock, 1.0f / 60.0f};
    PlatformEvents events{loop};
    Runtime runtime{loop, {}, &events};
};

// 200 buttons in 20 laid-out lists with a finger on them; with Arg(1), also 10 idle window managers
// and the UI filter locked over them (every tap filtered away). The difference of the two is what
// the window system adds to a frame.
void BM_ButtonsUnderALockedFilter(benchmark::State& state) {
    Engine engine;
    Bench::CreateButtonScreen();
    auto doorKeeper = std::make_shared<Kestrel::DoorKeeper>();
    // Declared outside the branch so that the handle returned by LockInput lasts through the
    // measured frames, although the locker itself ends with the block. It stays null with Arg(0).
    std::shared_ptr<Kestrel::IDisposable> hold;
    if (state.range(0) != 0) {
        for (int i = 0; i < 10; ++i) {
            auto& root = GameObject::Create("UI Root");
            root.AddComponent<Kestrel::Ui::WindowContainer>();
            root.AddComponent<Kestrel::Ui::WindowManager>();
        }
        // The locker takes a shared pointer to the filter, so one is obtained from the component
        // itself and cast back to its concrete type.
        auto filter = std::dynamic_pointer_cast<Kestrel::Ui::UIFilter>(
            GameObject::Create("UI Filter").AddComponent<Kestrel::Ui::UIFilter>().shared_from_this());
        Kestrel::Ui::UIInputLocker locker(doorKeeper, filter);
        hold = locker.LockInput();
    }
    // The finger goes down once and no event ever lifts it, so every later Moved event with id 1
    // belongs to the same touch.
    engine.events.Enqueue(TouchEvent{1, TouchPhase::Began, 100, 500});
    for (int i = 0; i < 120; ++i) {  // warm up: lists and buffers reach their sizes
        engine.events.Enqueue(TouchEvent{1, TouchPhase::Moved, 100 + static_cast<float>(i % 2), 500});
        engine.driver.RunFrame();
    }
    const std::size_t before = BenchSupport::Allocations();
    int frame = 0;
    for (auto _ : state) {
        // x alternates between 100 and 101, so each frame brings a real movement. The warm-up ends
        // on i = 119, which gives 101, and the first measured frame gives 100, so the change
        // carries across the boundary.
        engine.events.Enqueue(TouchEvent{1, TouchPhase::Moved, 100 + static_cast<float>(frame++ % 2), 500});
        engine.driver.RunFrame();
    }
    state.counters["allocations_per_frame"] = benchmark::Counter(
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations()));
    // Releases the lock while the engine and its objects are still alive; there is nothing to
    // release with Arg(0).
    if (hold) {
        hold->Dispose();
    }
}
BENCHMARK(BM_ButtonsUnderALockedFilter)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
