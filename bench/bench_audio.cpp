// links: cobbleton_audio cobbleton_audio_feedback_systems cobbleton_fx_haptic cobbleton_world cobbleton_platform_engine cobbleton_platform_di
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ISettingsService.h"
#include "audio/AddressableMusicPlayer.h"
#include "audio/AmbienceController.h"
#include "audio/AudioCueSource.h"
#include "audio/AudioModuleInstaller.h"
#include "audio/AudioModuleSettings.h"
#include "audio/AudioRandom.h"
#include "audio/AudioReport.h"
#include "audio/AudioScheduler.h"
#include "audio/SpatialAudio2D.h"
#include "audio/feedback/PlayFeedbackEvent.h"
#include "audio/feedback/PlayFeedbackFrame.h"
#include "audio/feedback/UnitFeedback.h"
#include "audio/feedback/systems/FeedbackSystems.h"
#include "combat/attack/AttackProcess.h"
#include "core/assets/IAssetLoader.h"
#include "fx/haptic/HapticFeedback.h"
#include "platform/di/Container.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/PlatformEvents.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/feedback/FeedbackPlayer.h"
#include "world/CobbleWorld.h"
#include "world/ControlledByPlayer.h"
#include "world/common/TransformComponent.h"
#include "world/common/oneframe/OneFramePlugin.h"
#include "world/extensions/WorldExtensions.h"
#include "world/systems/WorldSystemGroup.h"

#include "AllocationCounter.h"

using namespace Cobbleton::Audio;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Vector2;
using Kestrel::Engine::Vector3;

namespace {

// The member order matters: members are built from top to bottom, and each takes those above it.
// The loop needs the clock, the driver needs both, and the runtime keeps to the loop and the
// platform events. Destruction runs the other way, so the clock and loop outlast their users. Each
// driver frame is given a step of 1/60 s, which the frame counts in the benchmarks below rely on.
struct Engine {
    std::shared_ptr<Kestrel::Engine::ManualClock> clock = std::make_shared<Kestrel::Engine::ManualClock>();
    Kestrel::Engine::FrameLoop loop{clock};
    Kestrel::Engine::FrameDriver driver{loop, clock, 1.0f / 60.0f};
    Kestrel::Engine::PlatformEvents events{loop};
    Kestrel::Engine::Runtime runtime{loop, {}, &events};
};

// Nothing is ever loaded: the music bench plays its themes directly.
class NoLoader final : public Kestrel::IAssetLoader {
protected:
    // Finishes without suspending and yields an empty value whatever is asked for.
    Kestrel::Task<std::any> LoadContentAsync(std::string, Kestrel::AssetType, Kestrel::CancellationToken) override {
        co_return std::any();
    }
};

// The audio module's services as its installer binds them, with a listener that moves.
struct Audio {
    // The engine member is complete before this body runs, so the runtime is there when the first
    // game object is created. The listener must exist before SpatialAudio2D is built, since that
    // takes the pointer at once.
    Audio() {
        container->SetObjectModel(engine.runtime.GetObjectModel());
        listener = &GameObject::Create("Listener").GetTransform();
        // One transition object serves both as the default and for unloading, so a change to its
        // duration affects both. Half a second is 30 frames at the driver's step.
        auto fade = std::make_shared<CrossfadeTransition>();
        fade->duration = 0.5F;
        settings->defaultTrackTransition = fade;
        settings->unloadTransition = fade;
        container->Bind<AudioModuleSettings>().FromInstance(settings).AsSingle();
        container->Bind<IAudioRandom>().FromInstance(std::make_shared<SeededAudioRandom>()).AsSingle();
        container->Bind<SpatialAudio2D>().FromInstance(std::make_shared<SpatialAudio2D>(listener, settings)).AsSingle();
        container->Bind<Kestrel::IAssetLoader>().FromInstance(std::make_shared<NoLoader>()).AsSingle();
        container->BindMemoryPool<SfxSourcePool>().FromNewComponentOnNewGameObject().UnderTransformGroup("Pools");
        container->BindMemoryPool<AmbienceSourcePool>().FromNewComponentOnNewGameObject().UnderTransformGroup("Pools");
        // The only pool with a limit here: two sources, one for the theme fading out and one for
        // the theme fading in.
        container->BindMemoryPool<MusicSourcePool>().WithMaxSize(2).FromNewComponentOnNewGameObject().UnderTransformGroup(
            "Pools");
        container->Bind<AudioScheduler>().AsSingle();
        container->Bind<AmbienceController>().AsSingle();
        container->Bind<AddressableMusicPlayer>().AsSingle();
    }
    // The container is torn down explicitly while all members are still alive. The engine is
    // declared first and therefore destroyed last, so pooled objects never outlive the runtime
    // they were made in.
    ~Audio() { container->Teardown(); }

    // The listener walks a circle of 6 m round the origin.
    void Walk(int frame) {
        // Each frame turns the listener by 0.05 radians, about 0.3 m along the circle, so a full
        // lap takes about 126 frames.
        const float angle = static_cast<float>(frame) * 0.05F;
        listener->SetPosition(Vector3{6 * std::cos(angle), 0, 6 * std::sin(angle)});
    }

    Engine engine;
    std::shared_ptr<Kestrel::Di::Container> container = Kestrel::Di::Container::Create();
    std::shared_ptr<AudioModuleSettings> settings = std::make_shared<AudioModuleSettings>();
    // Not owned: it points at the transform of the Listener game object and is set in the
    // constructor.
    Kestrel::Engine::Transform* listener = nullptr;
};

std::shared_ptr<Kestrel::Engine::AudioClip> Clip(const std::string& name, float seconds) {
    // At 1,000 samples a second the sample count equals the length in milliseconds: 0.1 s gives
    // 100 samples, and 1e6 s gives 1,000,000,000, which still fits a 32-bit int. A clip of about
    // 2.1 million seconds or more would not.
    return Kestrel::Engine::AudioClip::Create(name, static_cast<int>(seconds * 1000), 1, 1000);
}

// Makes a cue with one clip. The radius and the box bounds are both filled in whichever shape is
// chosen, so the flag alone decides between circle and box and the other settings stay equal.
std::shared_ptr<SfxCue> Spatial(const std::string& name, float seconds, bool box) {
    auto cue = std::make_shared<SfxCue>();
    cue->SetName(name);
    cue->audioClips.push_back(Clip(name, seconds));
    cue->isSpatial = true;
    cue->spatialSettings.isBox = box;
    cue->spatialSettings.zoneRadius = 2;
    cue->spatialSettings.zoneBounds = Vector3{3, 2, 3};
    cue->spatialSettings.cutoffDistance = 6;
    cue->spatialSettings.cutoffVolume = 0.02F;
    return cue;
}

// 32 spatial sounds (half circles, half boxes) spread over 20 m, each heard from a listener that
// walks round them, so that every frame reweighs each volume and some fall to or rise from the
// cutoff. Timed: the scheduler's frame.
void BM_SpatialPlaybacks(benchmark::State& state) {
    Audio audio;
    auto scheduler = audio.container->Resolve<AudioScheduler>();
    std::vector<std::shared_ptr<SfxCue>> cues;
    // Sized in full before scheduling, so no handler moves while the loop hands them out one by
    // one.
    std::vector<IAudioScheduler::PlaybackHandler> handlers(32);
    for (int i = 0; i < 32; ++i) {
        // The clip lasts a million seconds, so the set of sounds stays the same through the run
        // and only volumes change. Odd indices get a box, even ones a circle.
        cues.push_back(Spatial("Loop_" + std::to_string(i), 1e6F, i % 2 == 1));
        // Eight columns 2.5 m apart and four rows 5 m apart, with i / 8 a whole-number division on
        // purpose. Sound 13 is in column 5 of row 1, so it stands at x = 2.5, z = -5.
        const Vector3 at{static_cast<float>(i % 8) * 2.5F - 10, 0, static_cast<float>(i / 8) * 5 - 10};
        scheduler->ForceSchedule(cues.back(), at, Vector3{0, 0, 1}, handlers[static_cast<std::size_t>(i)]);
    }
    // One counter runs through the warm-up and the timed loop, so the listener never jumps. The 60
    // warm-up frames cover 3 radians, a little under half a lap.
    int frame = 0;
    for (int i = 0; i < 60; ++i) {
        audio.Walk(++frame);
        scheduler->Tick();
    }
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        audio.Walk(++frame);
        // Only the scheduler is ticked; the engine's frame driver does not run in this benchmark,
        // so its cost stays out of the figure.
        scheduler->Tick();
    }
    // Only the first cue is counted and the result multiplied by 32, so 32 means that this cue has
    // exactly one playback.
    state.counters["playing"] = scheduler->PlayingCount(*cues.front()) * 32;
    state.counters["allocations_per_frame"] = benchmark::Counter(
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SpatialPlaybacks)->Unit(benchmark::kMicrosecond);

// A steady stream of short pooled sounds: each frame starts two of a tenth of a second and ends
// those whose clip has run out, so sources, records and handles go round their pools.
void BM_ScheduleAndEndPooledSounds(benchmark::State& state) {
    Audio audio;
    auto scheduler = audio.container->Resolve<AudioScheduler>();
    auto step = Spatial("Step", 0.1F, false);
    auto click = Spatial("Click", 0.1F, true);
    // Both sounds write to the same handler and nothing reads it afterwards: these sounds are left
    // to end by themselves.
    IAudioScheduler::PlaybackHandler handler;
    // One game frame: start two sounds, let the engine advance by 1/60 s, then let the scheduler
    // notice which clips have run out. A 0.1 s clip lasts about six frames, so the number playing
    // settles at around a dozen when every request is accepted. A refused request is ignored.
    const auto frame = [&] {
        (void)scheduler->TrySchedule(step, Vector3{1, 0, 1}, Vector3{0, 0, 1}, handler);
        (void)scheduler->TrySchedule(click, Vector3{-1, 0, 1}, Vector3{0, 0, 1}, handler);
        audio.engine.driver.RunFrame();
        scheduler->Tick();
    };
    // Two seconds of game time, some twenty clip lengths, so that starts and ends balance and the
    // pools have grown to their working size before allocations are counted.
    for (int i = 0; i < 120; ++i) {
        frame();
    }
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        frame();
    }
    state.counters["playing"] = scheduler->PlayingCount(*step) + scheduler->PlayingCount(*click);
    state.counters["allocations_per_frame"] = benchmark::Counter(
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ScheduleAndEndPooledSounds)->Unit(benchmark::kMicrosecond);

// Hands out a raw pointer to its cue and a reference to its settings, so a zone must stay alive
// and in place for as long as the controller may ask it.
struct Zone final : IAmbienceZone {
    const AmbienceCue* Cue() const override { return cue.get(); }
    Vector2 Position() const override { return position; }
    const SpatialSettings& GetSpatialSettings() const override { return spatial; }

    std::shared_ptr<AmbienceCue> cue;
    Vector2 position;
    SpatialSettings spatial;
};

// 50 ambience zones on a 10 × 5 grid 4 m apart; the walking listener brings some in and takes
// others out of earshot, so sources are taken and given back as it goes. Timed: the controller's tick.
void BM_AmbienceZones(benchmark::State& state) {
    Audio audio;
    auto controller = audio.container->Resolve<AmbienceController>();
    // Created at full size because RegisterZone is given the elements themselves; growing the
    // vector later would move them.
    std::vector<Zone> zones(50);
    for (int i = 0; i < 50; ++i) {
        Zone& zone = zones[static_cast<std::size_t>(i)];
        zone.cue = std::make_shared<AmbienceCue>();
        zone.cue->SetName("Zone_" + std::to_string(i));
        zone.cue->clip = Clip("Zone_" + std::to_string(i), 10);
        // Ten columns from -18 to 18 and five rows from -8 to 8, centred on the origin that the
        // listener circles. Zone 37 is in column 7 of row 3, so it lies at (10, 4).
        zone.position = Vector2{static_cast<float>(i % 10) * 4 - 18, static_cast<float>(i / 10) * 4 - 8};
        // Every third zone is a box, starting with zone 0: 17 boxes and 33 circles.
        zone.spatial.isBox = i % 3 == 0;
        zone.spatial.zoneRadius = 1;
        zone.spatial.zoneBounds = Vector3{2, 2, 2};
        zone.spatial.cutoffDistance = 3;
        zone.spatial.cutoffVolume = 0.05F;
        controller->RegisterZone(zone);
    }
    // Enabled only once all 50 zones are registered, so the first tick already sees the full set.
    controller->Enable();
    int frame = 0;
    // A full lap first, so that each source the walk needs has been made once.
    for (int i = 0; i < 200; ++i) {
        // At 0.05 radians a frame, 200 frames make 10 radians, about 1.6 laps, which leaves a
        // margin over the one lap needed.
        audio.Walk(++frame);
        controller->Tick();
    }
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        audio.Walk(++frame);
        controller->Tick();
    }
    state.counters["allocations_per_frame"] = benchmark::Counter(
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations()));
    // The zones are declared after the audio services and so are destroyed before them. Disabling
    // the controller here stops its work while the zones still exist.
    controller->Disable();
}
BENCHMARK(BM_AmbienceZones)->Unit(benchmark::kMicrosecond);

std::shared_ptr<MusicCue> Theme(const std::string& name) {
    auto cue = std::make_shared<MusicCue>();
    cue->SetName(name);
    cue->audioClips.push_back(Clip(name, 600));
    return cue;
}

// The frames of a cross-fade between two themes (half a second, 30 frames): the transition is
// started outside the timing, the ramp's frames are timed and their allocations counted.
void BM_MusicRampFrames(benchmark::State& state) {
    Audio audio;
    auto player = audio.container->Resolve<AddressableMusicPlayer>();
    const auto meadow = Theme("Meadow");
    const auto camp = Theme("Camp");
    // The first theme is started and given 40 frames, ten more than the half-second fade lasts, so
    // the first timed transition starts from a settled state.
    player->Play(meadow, nullptr);
    audio.engine.driver.RunFrames(40);
    bool toCamp = true;
    std::size_t rampAllocations = 0;
    std::int64_t rampFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Iterations alternate: one plays Camp over Meadow, the next takes Camp off again so that
        // Meadow returns. Each iteration therefore has a real cross-fade to measure, and plays of
        // Camp do not pile up over a long run.
        if (toCamp) {
            player->Play(camp, nullptr);
        } else {
            player->Pop(camp, nullptr, {});
        }
        toCamp = !toCamp;
        audio.engine.driver.RunFrame();  // the transition begins
        // Read after the transition has begun, so what starting it allocates is left out of the
        // count, as are the settling frames further down.
        const std::size_t before = BenchSupport::Allocations();
        state.ResumeTiming();
        // Together with the untimed first frame these make up the 30 frames of the fade. The time
        // reported for an iteration covers all 29 frames, so divide by 29 for the cost of one,
        // whereas the allocation counter is already per frame.
        audio.engine.driver.RunFrames(29);
        state.PauseTiming();
        rampAllocations += BenchSupport::Allocations() - before;
        rampFrames += 29;
        audio.engine.driver.RunFrames(5);  // settled
        state.ResumeTiming();
    }
    state.counters["allocations_per_ramp_frame"] =
        benchmark::Counter(static_cast<double>(rampAllocations) / static_cast<double>(rampFrames));
    // The player is disposed of before the audio services go out of scope, while the container and
    // the engine are still there.
    player->Dispose();
}
BENCHMARK(BM_MusicRampFrames)->Unit(benchmark::kMicrosecond);

// Sound, music and vibration always read as on, so no feedback is skipped because of a setting.
// The setters drop their argument, which keeps the answers the same throughout a run.
class Switches final : public Cobbleton::App::ISettingsService {
public:
    bool IsSoundActive() const override { return true; }
    void SetIsSoundActive(bool) override {}
    bool IsMusicActive() const override { return true; }
    void SetIsMusicActive(bool) override {}
    bool IsVibrationActive() const override { return true; }
    void SetIsVibrationActive(bool) override {}
    bool IsHighGraphicsFidelity() const override { return true; }
    void SetIsHighGraphicsFidelity(bool) override {}
    bool ShouldShowExchangeConfirmation() const override { return false; }
    Kestrel::Task<> Initialize(Kestrel::CancellationToken) override { co_return; }
    void DontShowExchangeConfirmation() override {}
};

struct QuietLog final : Kestrel::Engine::ILogHandler {
    void LogFormat(Kestrel::Engine::LogType, std::string_view) override {}
    void LogException(std::exception_ptr) override {}
};

// The feedback systems' late phase (the carried-item one aside) with the player swinging every frame (an attack mark, its
// vibration when none plays, the player's attack cue on a pooled source) and a gather event:
// marks, one vibration a frame at most, sounds.
void BM_FeedbackSystems(benchmark::State& state) {
    Audio audio;
    auto scheduler = audio.container->Resolve<AudioScheduler>();
    Cobbleton::Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
    auto world = std::make_shared<Kestrel::Ecs::World>("Bench World");
    Cobbleton::Ecs::CobbleWorld cobble(world);
    auto switches = std::make_shared<Switches>();

    GameObject& presets = GameObject::Create("Haptics");
    auto& haptics = presets.AddComponent<Cobbleton::Fx::HapticSettings>();
    // The component is added by hand and not made by the container, so its dependency is passed in
    // here, before any system uses it.
    haptics.Construct(switches);
    auto& attack = GameObject::Create("Attack", &presets.GetTransform())
                       .AddComponent<Kestrel::Feedback::FeedbackPlayer>(std::vector<Kestrel::Feedback::HapticFeedback>{
                           {Kestrel::Feedback::HapticPattern{"Attack", 0.05F}, 0}});
    // Attack is the only action with a haptic preset.
    haptics.feedbacks.push_back({FeedbackActionType::Attack, &attack});
    // The component belongs to its game object, so this pointer has a deleter that does nothing;
    // an ordinary one would delete the component a second time. It does not keep the component
    // alive either: the Haptics object has to outlast the system that holds this pointer.
    const std::shared_ptr<Cobbleton::Fx::HapticSettings> settings(&haptics, [](Cobbleton::Fx::HapticSettings*) {});

    using Systems = Cobbleton::Ecs::Systems::WorldSystemGroup;
    // Only the late list is filled; the other phases have no systems. The order within it counts:
    // the two player systems leave their marks first, then the haptic and the audio system act on
    // them in the same late update.
    cobble.PushSystems(std::make_shared<Systems>(
        std::vector<std::shared_ptr<Kestrel::Ecs::IInitializer>>{}, std::vector<std::shared_ptr<Kestrel::Ecs::ISystem>>{},
        std::vector<std::shared_ptr<Kestrel::Ecs::IFixedSystem>>{},
        std::vector<std::shared_ptr<Kestrel::Ecs::ILateSystem>>{
            std::make_shared<PlayerAttackFeedbackSystem>(), std::make_shared<PlayerDamageFeedbackSystem>(),
            std::make_shared<Cobbleton::Fx::HapticFeedbackSystem>(settings),
            std::make_shared<AudioFeedbackSystem>(switches, std::make_shared<AudioCueSource>(scheduler))},
        std::vector<std::shared_ptr<Kestrel::Ecs::ICleanupSystem>>{}, Cobbleton::Ecs::SystemGroupIds::Stage));

    const auto player = world->CreateEntity();
    // The marker component makes this entity the player's, which the player feedback systems look
    // for.
    world->GetStash<Cobbleton::Units::ControlledByPlayer>().Set(player, {});
    world->GetStash<Cobbleton::Ecs::Common::TransformComponent>().Set(player,
                                                                      {&GameObject::Create("Player").GetTransform()});
    UnitFeedback feedback;
    // The swing sound lasts 0.1 s, about six frames, while a new attack comes every frame, so
    // several may overlap on pooled sources.
    feedback.defaultFeedback.feedbacks.push_back({Spatial("Swing", 0.1F, false), {}, FeedbackActionType::Attack});
    world->GetStash<UnitFeedback>().Set(player, feedback);

    // The haptic log lines go to a quiet handler (the game's client logger drops them too).
    const auto previous = Kestrel::Engine::Debug::SetHandler(std::make_shared<QuietLog>());
    // One game frame, with the attack mark and the gather event put in before the phases run. The
    // scheduler ticks last, after the late update has asked for its sounds.
    const auto frame = [&] {
        world->GetStash<Cobbleton::Combat::DoAttackFrame>().Set(player, {});
        // Gather has no entry among the haptic presets or in the player's feedback, which list
        // only Attack, so this event adds the cost of handling an action without a match.
        world->GetEvent<PlayFeedbackEvent>().NextFrame({FeedbackActionType::Gather});
        audio.engine.driver.RunFrame();
        world->Update(1.0F / 60);
        world->LateUpdate(1.0F / 60);
        world->CleanupUpdate(1.0F / 60);
        // The mark is taken off after the cleanup phase, so the next frame's Set adds it anew and
        // each frame counts as a fresh attack.
        world->GetStash<Cobbleton::Combat::DoAttackFrame>().Remove(player);
        scheduler->Tick();
    };
    // Two seconds of frames, so that stashes, events and source pools reach their steady size
    // before counting starts.
    for (int i = 0; i < 120; ++i) {
        frame();
    }
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        frame();
    }
    state.counters["allocations_per_frame"] = benchmark::Counter(
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations()));
    // The world goes first, while the quiet handler is still installed. The log handler is shared
    // by the whole process, so the previous one must be put back for whatever runs next.
    world->Dispose();
    Kestrel::Engine::Debug::SetHandler(previous);
}
BENCHMARK(BM_FeedbackSystems)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
