// links: cobbleton_input cobbleton_platform_engine
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "input/controls/ControlsMap.h"
#include "input/gestures/InteractionDispatcher.h"
#include "input/gestures/PointerInputManager.h"
#include "input/handlers/GestureHandlers.h"
#include "platform/engine/Clock.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/PlatformEvents.h"
#include "platform/engine/app/Runtime.h"

using namespace Kestrel;
using namespace Kestrel::Input;

namespace {

// Measures the cost of pointer input, in time and in allocations per iteration. Rig puts an engine
// on a manual clock together with six gesture handlers. Two benchmarks call its dispatcher
// directly through Move and advance the time by hand; the third enqueues touch events and lets the
// frame driver carry them. Each of them puts its fingers down first and then hands a per-frame
// lambda to Measure.
struct Rig {
    // Members are initialised in the order written, and the loop, driver, events and runtime are
    // each built from ones above them, so this order must stay.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::FrameLoop loop{clock};
    Engine::FrameDriver driver{loop, clock, 1.0f / 60.0f};
    Engine::PlatformEvents events{loop};
    Engine::Runtime runtime{loop, {}, &events};
    std::shared_ptr<TouchInputSettings> settings = std::make_shared<TouchInputSettings>();
    std::vector<std::shared_ptr<IGestureHandler>> handlers{
        std::make_shared<UITouchHandler>(settings),      std::make_shared<LongTapGestureHandler>(settings),
        std::make_shared<SwipeGestureHandler>(settings), std::make_shared<PinchGestureHandler>(settings),
        std::make_shared<DragGestureHandler>(settings),  std::make_shared<TapGestureHandler>(settings)};
    // There is no pointer manager here, so input reaches this dispatcher through direct OnPressed
    // calls.
    InteractionDispatcher dispatcher{nullptr, handlers, nullptr};
    double time = 0;

    // The first touch and later moves use the same call. A finger keeps its own y, such as 400 for
    // finger 2, so repeated calls change x alone.
    void Move(int finger, float x) {
        dispatcher.OnPressed(
            PointerInput{finger, true, {x, 200.0f + 100.0f * static_cast<float>(finger)}, {}, {}}, time);
    }
};

// Runs `frame` as one timed iteration after a warm-up, and reports what an iteration allocates.
template <class F>
void Measure(benchmark::State& state, F&& frame) {
    // The last warm-up index, 119, is odd and the timed count restarts at 0, so callers that
    // alternate on parity still see a change at the seam.
    for (int i = 0; i < 120; ++i) {
        frame(i);
    }
    // Read after the warm-up, so allocations made while containers first grow stay out of the
    // result.
    const std::size_t before = BenchSupport::Allocations();
    int i = 0;
    for (auto _ : state) {
        frame(i++);
    }
    state.counters["allocations_per_frame"] = benchmark::Counter(
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations()));
}

// Five fingers down (the second made it a pinch), each moving once a frame.
void BM_FiveFingersMoving(benchmark::State& state) {
    Rig rig;
    for (int finger = 0; finger < 5; ++finger) {
        rig.Move(finger, 100);
    }
    Measure(state, [&](int frame) {
        rig.time += 1.0 / 60.0;
        for (int finger = 0; finger < 5; ++finger) {
            // Neighbouring fingers move in opposite directions: in frame 0 finger 0 is at 100 and
            // finger 1 at 140, and in frame 1 they swap.
            rig.Move(finger, 100.0f + static_cast<float>((frame + finger) % 2 == 0 ? 0 : 40));
        }
    });
}
BENCHMARK(BM_FiveFingersMoving)->Unit(benchmark::kMicrosecond);

// One finger trembling in place: no handler takes its moves, so each is offered to all six.
void BM_OneFingerOfferedToEveryHandler(benchmark::State& state) {
    Rig rig;
    rig.Move(0, 100);
    Measure(state, [&](int frame) {
        rig.time += 1.0 / 60.0;
        rig.Move(0, frame % 2 == 0 ? 101.0f : 100.0f);
    });
}
BENCHMARK(BM_OneFingerOfferedToEveryHandler)->Unit(benchmark::kMicrosecond);

// The whole way: touch events into the input system, the controls map's pointer composites, the
// pointer manager, the dispatcher and the handlers, in a full engine frame.
void BM_EngineFrameWithFiveFingersMoving(benchmark::State& state) {
    Rig rig;
    auto controls = std::make_shared<ControlsMap>();
    auto manager = std::make_shared<PointerInputManager>(controls);
    // A second dispatcher over the rig's handlers, this one fed by the manager; the rig's own gets
    // no input here.
    InteractionDispatcher dispatcher{manager, rig.handlers, nullptr};
    manager->Initialize();
    dispatcher.Initialize();
    for (int finger = 0; finger < 5; ++finger) {
        rig.events.Enqueue(Engine::TouchEvent{finger, Engine::TouchPhase::Began, 100,
                                              200.0f + 100.0f * static_cast<float>(finger)});
    }
    // Gives the Began events a frame of their own, before any Moved event is queued.
    rig.driver.RunFrame();
    Measure(state, [&](int frame) {
        for (int finger = 0; finger < 5; ++finger) {
            rig.events.Enqueue(
                Engine::TouchEvent{finger, Engine::TouchPhase::Moved,
                                   100.0f + static_cast<float>((frame + finger) % 2 == 0 ? 0 : 40),
                                   200.0f + 100.0f * static_cast<float>(finger)});
        }
        rig.driver.RunFrame();
    });
    // Teardown reverses the set-up: the dispatcher goes before the manager it was built on.
    dispatcher.Dispose();
    manager->Dispose();
}
BENCHMARK(BM_EngineFrameWithFiveFingersMoving)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
