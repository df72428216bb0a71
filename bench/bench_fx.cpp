// links: cobbleton_fx cobbleton_platform_engine cobbleton_platform_di
#include <benchmark/benchmark.h>

#include <memory>

#include "fx/VFX.h"
#include "fx/VFXPlayer.h"
#include "fx/pools/VFXPools.h"
#include "platform/di/Container.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/PlatformEvents.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/particles/ParticleSystem.h"

#include "AllocationCounter.h"

using namespace Kestrel::Engine;

namespace {

// The members are declared in the order they need each other: the loop takes the clock, the driver
// takes both, and the runtime takes the loop and the address of the events. Destruction runs the
// other way, so nothing outlives what it refers to.
struct Engine {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    FrameLoop loop{clock};
    FrameDriver driver{loop, clock, 1.0f / 60.0f};
    PlatformEvents events{loop};
    Runtime runtime{loop, {}, &events};
};

// 200 plays a frame, half plain particle bursts at a pose and half customizable effects of a
// tenth of a second, each waiting for its end: after the warm-up every instance comes from its
// pool, so the pools make no new object ("objects_made" stays 0).
void BM_EffectPlaysFromWarmPools(benchmark::State& state) {
    Kestrel::Engine::RegisterComponent<Cobbleton::Fx::VFX>("VFX");
    Engine engine;
    auto container = Kestrel::Di::Container::Create();
    // The object model is set before the instantiator is resolved, so the instantiator comes from
    // a container that already has it.
    container->SetObjectModel(engine.runtime.GetObjectModel());
    auto instantiator = container->Resolve<Kestrel::Di::Instantiator>();
    GameObject& root = GameObject::Create("Pools");
    // The pools start empty and grow during the warm-up to what the scene needs. The limit of
    // 1048576 is far above that, so it does not affect the result.
    const Kestrel::Di::MemoryPoolSettings settings{.InitialSize = 0, .MaxSize = 1 << 20};
    auto effects = std::make_shared<Cobbleton::Fx::VFXPoolManager>(instantiator, settings, &root.GetTransform());
    auto bursts = std::make_shared<Cobbleton::Fx::ParticleSystemPoolManager>(instantiator, settings, &root.GetTransform());
    Cobbleton::Fx::VFXPlayer player(effects, bursts);

    GameObject& burstObject = GameObject::Create("Burst");
    auto& burst = burstObject.AddComponent<ParticleSystem>();
    // Emission and particle lifetime of 0.05 s each end a burst after about 0.1 s, the same as the
    // effect below. At 60 frames a second, about six frames of plays overlap, or some 600
    // instances of each kind.
    burst.Main().duration = 0.05f;
    burst.Main().loop = false;
    burst.Main().startLifetime = 0.05f;
    burst.Main().playOnAwake = false;
    // The template is inactive and does not play on awake, so only the copies played from the pool
    // do any work.
    burstObject.SetActive(false);
    GameObject& effectObject = GameObject::Create("Effect");
    auto& effect = effectObject.AddComponent<Cobbleton::Fx::VFX>();
    effect.destroyType = Cobbleton::Fx::DestroyType::TimeScaled;
    effect.time = 0.1f;
    GameObject& sparks = GameObject::Create("Sparks");
    sparks.GetTransform().SetParent(&effectObject.GetTransform(), false);
    sparks.AddComponent<ParticleSystem>().Main().playOnAwake = false;
    effectObject.SetActive(false);

    // 100 bursts along x and 100 effects along z make the 200 plays, and then the engine advances
    // one frame so that older ones can end and return to their pools.
    const auto frame = [&] {
        for (int i = 0; i < 100; ++i) {
            player.PlayVfx(&burst, Vector3{static_cast<float>(i), 0, 0}, Quaternion::Identity(), 1, {}).Forget();
            player.PlayVfx(&effect, Vector3{0, 0, static_cast<float>(i)}, 1, {});
        }
        engine.driver.RunFrame();
    };
    // 120 frames are two seconds, about twenty times the length of a play, so returns have long
    // kept pace with new plays when the totals are read.
    for (int i = 0; i < 120; ++i) {
        frame();
    }
    // NumTotal() is read for both pools before and after the timed loop; the difference shows
    // whether timed plays had to make new objects.
    const int made = effects->GetPool(&effect).NumTotal() + bursts->GetPool(&burst).NumTotal();
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        frame();
    }
    const int after = effects->GetPool(&effect).NumTotal() + bursts->GetPool(&burst).NumTotal();
    state.counters["objects_made"] = after - made;
    state.counters["pooled_instances"] = after;
    state.counters["allocations_per_frame"] = benchmark::Counter(
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations()));
    // 200 is the two plays for each of the 100 passes in the frame lambda, and must change with
    // that loop.
    state.SetItemsProcessed(state.iterations() * 200);
    // The pools are disposed before the container they were built through is torn down, and while
    // the engine is still alive.
    effects->Dispose();
    bursts->Dispose();
    container->Teardown();
}
BENCHMARK(BM_EffectPlaysFromWarmPools)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
