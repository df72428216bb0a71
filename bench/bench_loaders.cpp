// links: cobbleton_platform_engine cobbleton_platform_json
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/FrameDriver.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/PlatformEvents.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/input/InputActions.h"
#include "platform/engine/localization/StringTable.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/scenes/AsyncOperation.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/json/ContentJson.h"

// Content loaders against the size of their input: each runs at 10,000 and 100,000 elements, and the
// "per_element" counter stays level when a loader grows linearly.
using namespace Kestrel::Engine;

namespace {

// Times the parsing of generated content, the start of a runtime from its settings and the loading
// of scenes. Join and Cat build JSON text whose size follows the benchmark's argument, mostly
// before the timed loop, and PerElement turns the measured time into a cost per element. Engine
// bundles the clock, loop, driver, events and runtime that most of the benchmarks keep alive while
// they work. The scene and settings benchmarks also write their input to a temporary folder, which
// must exist before an Engine is pointed at it and is removed at the end.
struct Engine {
    // The runtime takes the loop and the address of `events`, so it is declared last: it is built
    // after both and destroyed before them.
    explicit Engine(RuntimeOptions options = {}) : runtime(loop, std::move(options), &events) {}
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    FrameLoop loop{clock};
    FrameDriver driver{loop, clock, 1.0f / 60.0f};
    PlatformEvents events{loop};
    Runtime runtime;
};

// The rate multiplies the element count by the iterations and divides by the time, and the
// inversion turns that into seconds per element. With 10,000 elements and 2 ms an iteration, that
// is 5,000,000 a second, shown as 200 ns.
void PerElement(benchmark::State& state) {
    state.counters["per_element"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The comma goes before every item but the first, so no trailing comma spoils the JSON: three
// items give "a,b,c". For n of 0 the result is empty, and the caller's brackets then close an
// empty list.
template <class F>
std::string Join(std::int64_t n, F&& item) {
    std::string text;
    for (std::int64_t i = 0; i < n; ++i) {
        if (i > 0) {
            text += ',';
        }
        text += item(i);
    }
    return text;
}

std::string Number(std::int64_t i) {
    return std::to_string(i);
}

// Appends, since g++ 12 warns wrongly (-Wrestrict) about a literal + std::string at -O3.
template <class... Parts>
std::string Cat(const Parts&... parts) {
    // The fold appends the parts from left to right. Each must convert to a string_view, which is
    // why integers go through Number first.
    std::string text;
    (text.append(std::string_view(parts)), ...);
    return text;
}

// {"k0": [0], "k1": [1], ...}
std::string Members(std::int64_t n) {
    return Cat("{", Join(n, [](auto i) { return Cat("\"k", Number(i), "\": [", Number(i), "]"); }), "}");
}

// The text is built before the loop and so isn't timed. The parsed result is a temporary, so its
// destruction counts in each iteration.
void BM_ContentJson(benchmark::State& state) {
    const std::string text = Members(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Kestrel::Json::ParseContent(text, "a.json"));
    }
    PerElement(state);
}

// Parses the same text as BM_ContentJson, so the two results can be compared directly.
void BM_ContentJsonOrdered(benchmark::State& state) {
    const std::string text = Members(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Kestrel::Json::ParseOrderedContent(text, "a.json"));
    }
    PerElement(state);
}

void BM_StringTable(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    // Ids start at 1 while keys start at 0, so "k0" has id 1. The locale text below uses the same
    // keys, so each of its entries has a partner here.
    const std::string shared = Cat(
        R"({"name": "UI", "entries": [)",
        Join(n, [](auto i) { return Cat(R"({"id": )", Number(i + 1), R"(, "key": "k)", Number(i), "\"}"); }),
        "]}");
    const std::string locale =
        Cat(R"({"table": "UI", "locale": "en", "entries": {)",
            Join(n, [](auto i) { return Cat("\"k", Number(i), "\": \"text\""); }), "}}");
    for (auto _ : state) {
        // The shared data is parsed again in each iteration, so one pass reads 2n entries while
        // "per_element" divides by n.
        auto data = SharedTableData::FromJson(shared, "localization/UI.json");
        benchmark::DoNotOptimize(StringTable::FromJson(locale, "localization/UI_en.json", data, "en"));
    }
    PerElement(state);
}

// One map with n actions and n bindings. Binding i names action "Ai", so there are n names to
// resolve among n actions, and all the bindings share one key path.
void BM_InputActions(benchmark::State& state) {
    Engine engine;
    const std::int64_t n = state.range(0);
    const std::string text = Cat(
        R"({"maps": [{"name": "Big", "actions": [)",
        Join(n, [](auto i) { return Cat(R"({"name": "A)", Number(i), R"(", "type": "Button"})"); }),
        R"(], "bindings": [)",
        Join(n, [](auto i) { return Cat(R"({"path": "<Keyboard>/space", "action": "A)", Number(i), "\"}"); }),
        "]}]}");
    for (auto _ : state) {
        auto asset = InputActionAsset::FromJson(text, "input/Big.json", "Big");
        // Enabling belongs to the timed work, so the counter covers it as well as the parsing.
        asset->Enable();
        benchmark::DoNotOptimize(asset);
    }
    PerElement(state);
}

// The opposite shape to BM_InputActions: n maps holding one action and one binding each. The
// action name "Go" repeats in every map, while the map names differ.
void BM_InputActionMaps(benchmark::State& state) {
    Engine engine;
    const std::string text = Cat(
        R"({"maps": [)",
        Join(
            state.range(0),
            [](auto i) {
                return Cat(
                    R"({"name": "M)", Number(i),
                    R"(", "actions": [{"name": "Go"}], "bindings": [{"path": "<Keyboard>/space", "action": "Go"}]})");
            }),
        "]}");
    for (auto _ : state) {
        auto asset = InputActionAsset::FromJson(text, "input/Maps.json", "Maps");
        asset->Enable();
        benchmark::DoNotOptimize(asset);
    }
    PerElement(state);
}

void BM_AnimatorStates(benchmark::State& state) {
    // Built outside the loop, so the start of the runtime isn't part of the result.
    Engine engine;
    const std::int64_t n = state.range(0);
    const std::string text = Cat(
        R"({"parameters": [{"name": "Go", "type": "Trigger"}], "layers": [{"name": "Base", "defaultState": "S0", "states": [)",
        Join(n,
             [n](auto i) {
                 // The states form a ring: with n of 10,000, S0 leads to S1 and S9999 back to S0.
                 // Every target exists, but all except the last one name a state that comes later
                 // in the text.
                 return Cat(R"({"name": "S)", Number(i), R"(", "length": 1, "transitions": [{"to": "S)",
                            Number((i + 1) % n),
                            R"(", "conditions": [{"parameter": "Go", "mode": "If"}]}]})");
             }),
        "]}]}");
    for (auto _ : state) {
        benchmark::DoNotOptimize(RuntimeAnimatorController::FromJson(text, "animators/Big.json", "Big"));
    }
    PerElement(state);
}

// A single state carries n transitions back to itself, each testing a different parameter, so the
// n conditions name n distinct parameters.
void BM_AnimatorParameters(benchmark::State& state) {
    Engine engine;
    const std::int64_t n = state.range(0);
    const std::string text =
        Cat(R"({"parameters": [)",
            Join(n, [](auto i) { return Cat(R"({"name": "P)", Number(i), R"(", "type": "Float"})"); }),
            R"(], "layers": [{"name": "Base", "states": [{"name": "Idle", "transitions": [)",
            Join(n,
                 [](auto i) {
                     return Cat(R"({"to": "Idle", "conditions": [{"parameter": "P)", Number(i),
                                R"(", "mode": "Greater"}]})");
                 }),
            "]}]}]}");
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            RuntimeAnimatorController::FromJson(text, "animators/Params.json", "Params"));
    }
    PerElement(state);
}

void BM_Material(benchmark::State& state) {
    Engine engine;
    const std::int64_t n = state.range(0);
    // There are n keywords and n properties, so an element in the counter stands for one of each.
    const std::string text = Cat(R"({"shader": "Lit", "keywords": [)",
                                 Join(n, [](auto i) { return Cat("\"_K", Number(i), "\""); }),
                                 R"(], "properties": {)",
                                 Join(n, [](auto i) { return Cat("\"_P", Number(i), "\": 0.5"); }), "}}");
    for (auto _ : state) {
        benchmark::DoNotOptimize(Material::FromJson(text, "materials/Big.json", "Big"));
    }
    PerElement(state);
}

void BM_AudioMixer(benchmark::State& state) {
    Engine engine;
    const std::int64_t n = state.range(0);
    const std::string text =
        Cat(R"({"groups": {"name": "Master", "children": [)",
            Join(n, [](auto i) { return Cat(R"({"name": "G)", Number(i), "\"}"); }), R"(]}, "exposed": [)",
            Join(n, [](auto i) { return Cat(R"({"name": "V)", Number(i), R"(", "group": "Master/G)", Number(i), "\"}"); }),
            "]}");
    for (auto _ : state) {
        benchmark::DoNotOptimize(AudioMixer::FromJson(text, "mixers/Big.json", "Big"));
    }
    PerElement(state);
}

// Project settings with n tags and n locales, read as a runtime starts.
void BM_ProjectSettings(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    // The size is part of the folder name, so the runs at 10,000 and 100,000 don't share a folder.
    const auto folder = std::filesystem::temp_directory_path() / Cat("cobbleton-bench-settings-", Number(n));
    std::filesystem::create_directories(folder);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the first engine reads it.
    std::ofstream(folder / "ProjectSettings.json")
        << Cat(R"({"tags": [)", Join(n, [](auto i) { return Cat("\"T", Number(i), "\""); }),
               R"(], "localization": {"projectLocale": "l0", "locales": [)",
               Join(n, [](auto i) { return Cat(R"({"code": "l)", Number(i), "\"}"); }), "]}}");
    for (auto _ : state) {
        // The engine is local to the iteration, so the time covers its whole life: reading the
        // settings, starting up and shutting down.
        Engine engine({folder});
        benchmark::DoNotOptimize(engine.runtime);
    }
    std::error_code error;
    // The overload with an error code is used so that a failed deletion doesn't throw and end the
    // run.
    std::filesystem::remove_all(folder, error);
    PerElement(state);
}

// A scene of n roots with a collider each: loading it, and tearing it down (loading an empty scene
// in its place).
struct ScenePack {
    explicit ScenePack(std::int64_t n) {
        folder = std::filesystem::temp_directory_path() / Cat("cobbleton-bench-loaders-", Number(n));
        std::filesystem::create_directories(folder / "scenes");
        std::ofstream(folder / "scenes" / "Big.json") << Cat(
            R"({"objects": [)",
            Join(n,
                 [](auto i) {
                     // Roots lie on a grid 100 wide, one unit apart, so no two share a position:
                     // root 250 is at 50, 0, 2.
                     return Cat(R"({"name": "R)", Number(i), R"(", "position": [)", Number(i % 100), ", 0, ",
                                Number(i / 100), R"(], "components": [{"type": "BoxCollider"}]})");
                 }),
            "]}");
        std::ofstream(folder / "scenes" / "Empty.json") << R"({"objects": []})";
    }
    // Passing an error code keeps a failed deletion from throwing out of the destructor. The
    // benchmarks declare the pack before the engine, so the engine is gone by the time the folder
    // is removed.
    ~ScenePack() {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    std::filesystem::path folder;
};

// Starts the load, runs one frame to drive it and then rethrows any error it recorded, so that a
// failed load ends the benchmark instead of being timed as a quick one.
void Load(Engine& engine, const char* name) {
    auto operation = engine.runtime.GetSceneManager().LoadScene(name);
    engine.driver.RunFrame();
    if (operation->Error()) {
        std::rethrow_exception(operation->Error());
    }
}

void BM_SceneLoad(benchmark::State& state) {
    const ScenePack pack(state.range(0));
    Engine engine({pack.folder});
    for (auto _ : state) {
        Load(engine, "Big");
        // Swapping in the empty scene stays untimed. It also means that later iterations load the
        // big scene over an empty one, not over another big one.
        state.PauseTiming();
        Load(engine, "Empty");
        state.ResumeTiming();
    }
    PerElement(state);
}

void BM_SceneTeardown(benchmark::State& state) {
    const ScenePack pack(state.range(0));
    Engine engine({pack.folder});
    for (auto _ : state) {
        // The mirror of BM_SceneLoad: the big scene is loaded with the timer stopped, and the
        // timed load of the empty one bears the cost of tearing it down.
        state.PauseTiming();
        Load(engine, "Big");
        state.ResumeTiming();
        Load(engine, "Empty");
    }
    PerElement(state);
}

}  // namespace

BENCHMARK(BM_ContentJson)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContentJsonOrdered)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringTable)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InputActions)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InputActionMaps)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnimatorStates)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnimatorParameters)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Material)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AudioMixer)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectSettings)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// The library may call a benchmark function several times while it settles on an iteration count,
// so each call writes its own scene files and removes them again.
BENCHMARK(BM_SceneLoad)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneTeardown)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
