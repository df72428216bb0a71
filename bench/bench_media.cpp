// links: cobbleton_platform_engine
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "platform/engine/FrameDriver.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/PlatformEvents.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/input/InputActions.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"

#include "AllocationCounter.h"
#include "ButtonScreen.h"

using namespace Kestrel::Engine;

namespace {

// Members are built from top to bottom, and each later one takes a reference, pointer or handle to
// an earlier one, so their order must stay. Destruction runs in reverse, so the runtime ends while
// the loop and the event queue it was given still exist. The benchmarks create an Engine before
// any game object, since GameObject::Create takes no engine argument.
struct Engine {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    FrameLoop loop{clock};
    FrameDriver driver{loop, clock, 1.0f / 60.0f};
    PlatformEvents events{loop};
    Runtime runtime{loop, {}, &events};
};

// Runs the benchmark's frames (each `frame` first) and reports the allocations of a frame.
template <class F>
void Measure(benchmark::State& state, Engine& engine, F&& frame) {
    // The frame number runs from 0 to 119 here and starts again at 0 in the timed loop, so a
    // callback must accept the jump back. 120 frames at 1/60 s are two seconds of engine time.
    for (int i = 0; i < 120; ++i) {  // warm up: lists and buffers reach their sizes
        frame(i);
        engine.driver.RunFrame();
    }
    // Read after the warm-up, so that setup and first-use growth stay out of the count. Whatever
    // `frame` itself allocates is counted, and its time is measured too.
    const std::size_t before = BenchSupport::Allocations();
    int i = 0;
    for (auto _ : state) {
        frame(i++);
        engine.driver.RunFrame();
    }
    // Computed after the loop, when the iteration count is final: 300 allocations over 100
    // iterations report 3.
    state.counters["allocations_per_frame"] = benchmark::Counter(
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations()));
}

// The attack state lasts 0.5 s, or 30 frames, while BM_Animators triggers a unit every 10 frames.
// Triggers therefore arrive during an attack, and canTransitionToSelf is false so that they do not
// restart it.
constexpr const char* Controller = R"({
  "parameters": [{"name": "Attack", "type": "Trigger"}, {"name": "Speed", "type": "Float", "default": 1}],
  "layers": [{"name": "Base Layer", "states": [
      {"name": "Idle", "length": 1.0, "loop": true, "speedParameter": "Speed"},
      {"name": "Attack", "length": 0.5, "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0.1}]}],
    "anyStateTransitions": [{"to": "Attack", "canTransitionToSelf": false, "conditions": [{"parameter": "Attack", "mode": "If"}]}]}]})";

void BM_Animators(benchmark::State& state) {
    Engine engine;
    auto controller = RuntimeAnimatorController::FromJson(Controller, "bench", "Unit");
    std::vector<Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        auto& animator = GameObject::Create("unit").AddComponent<Animator>();
        animator.SetRuntimeAnimatorController(controller);
        animators.push_back(&animator);
    }
    // Hashed once here, so that the timed frames set the trigger by number and do no string work.
    const int attack = Animator::StringToHash("Attack");
    // The start index is the last digit of the frame number: with 100 animators, frame 23 triggers
    // 3, 13, 23 and so on up to 93. After ten frames every animator has had one trigger.
    Measure(state, engine, [&](int frame) {
        // A tenth of them attack every frame.
        for (std::size_t a = static_cast<std::size_t>(frame % 10); a < animators.size(); a += 10) {
            animators[a]->SetTrigger(attack);
        }
    });
}
BENCHMARK(BM_Animators)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ParticlesAndAudio(benchmark::State& state) {
    Engine engine;
    // 44100 samples at 44100 per second last one second, less than the two-second warm-up. Without
    // SetLoop below, the sources would have run out before the measurement.
    auto clip = AudioClip::Create("loop", 44100, 1, 44100);
    for (int i = 0; i < state.range(0); ++i) {
        auto& object = GameObject::Create("fx");
        auto& system = object.AddComponent<ParticleSystem>();
        system.Main().loop = true;
        // The second argument parents the sparks to the fx object, so an argument of 100 gives 200
        // particle systems and 100 audio sources.
        auto& child = GameObject::Create("sparks", &object.GetTransform());
        child.AddComponent<ParticleSystem>();
        auto& source = object.AddComponent<AudioSource>();
        source.SetClip(clip);
        source.SetLoop(true);
        source.Play();
    }
    // The callback is empty because the work measured is what RunFrame does for the playing
    // systems and sources.
    Measure(state, engine, [](int) {});
}
BENCHMARK(BM_ParticlesAndAudio)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A screen of 20 lists of 10 buttons each, laid out every frame, with a finger dragging over it.
void BM_UiFrameWithADraggingFinger(benchmark::State& state) {
    Engine engine;
    Bench::CreateButtonScreen();
    // The finger goes down once, before the first frame, and no Ended event follows. Every Moved
    // event with the same id 1 therefore continues one drag.
    engine.events.Enqueue(TouchEvent{1, TouchPhase::Began, 100, 500});
    Measure(state, engine, [&](int frame) {
        // x runs from 100 to 1799 and then wraps: frame 1699 gives 1799, frame 1700 gives 100
        // again.
        const float x = 100 + static_cast<float>(frame % 1700);
        engine.events.Enqueue(TouchEvent{1, TouchPhase::Moved, x, 500});
    });
}
BENCHMARK(BM_UiFrameWithADraggingFinger)->Unit(benchmark::kMicrosecond);

void BM_InputActionsWithAMovingFinger(benchmark::State& state) {
    Engine engine;
    std::string bindings;
    for (int slot = 0; slot < 5; ++slot) {
        const std::string touch = "<Touchscreen>/touch" + std::to_string(slot) + "/";
        // The comma goes in front of every slot but the first, which keeps the joined list valid
        // JSON. Five slots with a position and a press binding each make ten bindings on two
        // actions.
        bindings += std::string(bindings.empty() ? "" : ",") + R"({"path": ")" + touch +
                    R"(position", "action": "Position"},)" + R"({"path": ")" + touch +
                    R"(press", "action": "Press"})";
    }
    auto asset = InputActionAsset::FromJson(R"({"maps": [{"name": "Pointer", "actions": [
        {"name": "Position", "type": "PassThrough"}, {"name": "Press", "type": "Button"}], "bindings": [)" +
                                                bindings + "]}]}",
                                            "bench");
    int calls = 0;
    // Subscribed before the asset is enabled and the first touch is queued, so no change is
    // missed. The queued touches have x of 100 or more, so their callbacks raise the count.
    asset->FindAction("Position")->PerformedEvent().Add([&](InputActionCallbackContext& context) {
        calls += context.ReadValue<Vector2>().x > 0 ? 1 : 0;
    });
    asset->Enable();
    engine.events.Enqueue(TouchEvent{1, TouchPhase::Began, 100, 500});
    Measure(state, engine, [&](int frame) {
        engine.events.Enqueue(TouchEvent{1, TouchPhase::Moved, 100 + static_cast<float>(frame % 1700), 500});
    });
    // Uses the count, so that the compiler cannot drop the callback's work as unused.
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_InputActionsWithAMovingFinger)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
