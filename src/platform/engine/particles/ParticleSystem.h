#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Event.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/rendering/Renderer.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {

enum class ParticleSystemStopBehavior : std::uint8_t { StopEmittingAndClear, StopEmitting };
enum class ParticleSystemStopAction : std::uint8_t { None, Disable, Destroy, Callback };

template <>
struct EnumNames<ParticleSystemStopAction> {
    static constexpr std::array<std::pair<ParticleSystemStopAction, std::string_view>, 4> values{
        {{ParticleSystemStopAction::None, "None"},
         {ParticleSystemStopAction::Disable, "Disable"},
         {ParticleSystemStopAction::Destroy, "Destroy"},
         {ParticleSystemStopAction::Callback, "Callback"}}};
};

// A particle effect as state: when it plays, how long it emits, how long its particles live. Its
// particles are counted, not simulated one by one: emission at `rateOverTime` from the start delay
// for `duration` (for ever when it loops), each particle living `startLifetime`, plus bursts of
// Emit(). Time advances at the animation update by scaled time (unscaled with useUnscaledTime)
// times `simulationSpeed`.
//  - Play: starts from the beginning (a paused system resumes); Stop: stops emitting (StopEmitting:
//    the particles live on; StopEmittingAndClear: they go at once). IsPlaying is false after Stop.
//  - A system that does not loop stops by itself when its duration has passed and its last particle
//    has died; then, as after a Stop once the last particle died, its stop action runs (deactivate the
//    object, destroy it, or raise Stopped).
//  - With children (the default) an operation also reaches every particle system below the object.
//  - Playing on awake: whenever the object becomes active. Deactivating clears it.
class ParticleSystem final : public Component {
public:
    struct MainModule {
        float duration = 5;
        bool loop = true;
        float startDelay = 0;
        float startLifetime = 5;
        float simulationSpeed = 1;
        bool playOnAwake = true;
        bool useUnscaledTime = false;
        int maxParticles = 1000;
        Color startColor = Color::White();
        ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;

        static void DeclareFields(FieldList<MainModule>& fields);
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;

        static void DeclareFields(FieldList<EmissionModule>& fields) {
            fields.Add("enabled", &EmissionModule::enabled)
                .Add("rateOverTime", &EmissionModule::rateOverTime);
        }
    };

    static void DeclareFields(FieldList<ParticleSystem>& fields) {
        fields.Add("main", &ParticleSystem::main_).Add("emission", &ParticleSystem::emission_);
    }

    ParticleSystem();

    MainModule& Main() { return main_; }
    const MainModule& Main() const { return main_; }
    EmissionModule& Emission() { return emission_; }

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Adds `count` particles now (up to maxParticles).
    void Emit(int count);

    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    // Stopped and without particles.
    bool IsStopped() const { return state_ == State::Stopped && ParticleCount() == 0; }
    bool IsEmitting() const { return state_ == State::Playing && emitting_; }
    // Emitting or with particles left (children active in the hierarchy included).
    bool IsAlive(bool withChildren = true) const;
    int ParticleCount() const;
    // Seconds into the current cycle of its duration.
    float Time() const;
    void SetTime(float seconds);
    // Seconds simulated since it started playing.
    double TotalTime() const { return total_; }

    Event<ParticleSystem&>& Stopped() { return stopped_; }

    void Simulate(float deltaTime);

private:
    enum class State : std::uint8_t { Stopped, Playing, Paused };

    void OnEnable() override;
    void OnDisable() override;
    template <class F>
    void ForEach(bool withChildren, F&& apply);
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void Finish();
    bool SelfAlive() const;
    // Particles of the continuous emission alive at `total_`.
    double EmittedAlive() const;

    MainModule main_;
    EmissionModule emission_;
    State state_ = State::Stopped;
    bool emitting_ = false;
    double total_ = 0;
    double emissionEnd_ = 0;
    double clearedUntil_ = 0;
    std::vector<double> bursts_;  // death times of emitted particles
    // Played, then stopped: its stop action runs when its last particle dies.
    bool finishing_ = false;
    bool registered_ = false;
    Event<ParticleSystem&> stopped_;
};

// Draws a particle system (sorting order and materials, as every renderer).
class ParticleSystemRenderer final : public Renderer {
public:
    static void DeclareFields(FieldList<ParticleSystemRenderer>& fields) { fields.Include<Renderer>(); }
};

}  // namespace Kestrel::Engine
