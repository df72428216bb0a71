/*
 * Keeps a particle effect as a clock, total_, and a few marks on it, from which the number of live
 * particles is worked out on demand. Play, Stop, Pause and Clear move the state and the marks, on
 * one system or through ForEach on its children too. While the system is registered, Simulate
 * advances the clock, ends the emission and, once nothing is left alive, calls Finish for the stop
 * action. Burst death times and the emission marks are times on that clock, so a restart must
 * reset them together with it.
 */
#include "platform/engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/particles/ParticleSimulation.h"

namespace Kestrel::Engine {

void ParticleSystem::MainModule::DeclareFields(FieldList<MainModule>& fields) {
    fields.Add("duration", &MainModule::duration)
        .Add("loop", &MainModule::loop)
        .Add("startDelay", &MainModule::startDelay)
        .Add("startLifetime", &MainModule::startLifetime)
        .Add("simulationSpeed", &MainModule::simulationSpeed)
        .Add("playOnAwake", &MainModule::playOnAwake)
        .Add("useUnscaledTime", &MainModule::useUnscaledTime)
        .Add("maxParticles", &MainModule::maxParticles)
        .Add("startColor", &MainModule::startColor)
        .Add("stopAction", &MainModule::stopAction);
}

ParticleSystem::ParticleSystem() {
    DropAllMessages();
}

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& apply) {
    if (!withChildren) {
        apply(*this);
        return;
    }
    std::vector<ParticleSystem*> systems;
    GetComponentsInChildren<ParticleSystem>(systems, true);
    for (ParticleSystem* system : systems) {
        apply(*system);
    }
}

void ParticleSystem::OnEnable() {
    OwnerRuntime().GetParticles().Add(*this);
    registered_ = true;
    if (main_.playOnAwake) {
        // Plays this system alone; a child is started by its own playOnAwake.
        PlaySelf();
    }
}

void ParticleSystem::OnDisable() {
    if (registered_) {
        OwnerRuntime().GetParticles().Remove(*this);
        registered_ = false;
    }
    StopSelf(ParticleSystemStopBehavior::StopEmittingAndClear);
    // StopSelf has just set this for a system that was running; left set, the stop action would
    // run at the first Simulate after the object is active again.
    finishing_ = false;  // going inactive is no end of its own
}

void ParticleSystem::PlaySelf() {
    // Resuming keeps the clock and marks, so the effect goes on where it was paused.
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    if (state_ == State::Playing) {
        return;
    }
    state_ = State::Playing;
    emitting_ = true;
    finishing_ = false;
    // The clock restarts at zero, so marks and death times from the previous run would be
    // meaningless; particles still alive from it vanish here.
    total_ = 0;
    clearedUntil_ = 0;
    emissionEnd_ = 0;
    bursts_.clear();
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    if (state_ != State::Stopped) {
        finishing_ = true;
        // If the duration has already ended the emission, Simulate has set the exact end, and
        // overwriting it with the later total_ would add particles.
        if (emitting_) {
            emissionEnd_ = total_;
        }
    }
    emitting_ = false;
    state_ = State::Stopped;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
        clearedUntil_ = total_;
        bursts_.clear();
    }
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& system) { system.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& system) { system.StopSelf(behavior); });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& system) {
        // A stopped system must not become Paused, or the next Play would resume it without
        // resetting the clock or starting emission.
        if (system.state_ == State::Playing) {
            system.state_ = State::Paused;
        }
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& system) {
        // State and emission stay as they are: cleared at 8 s with a rate of 10, a playing system
        // has 10 particles again at 9 s.
        system.clearedUntil_ = system.total_;
        system.bursts_.clear();
    });
}

void ParticleSystem::Emit(int count) {
    const double death = total_ + main_.startLifetime;
    // The limit covers continuous emission too: with 980 alive and a maximum of 1000, Emit(30)
    // adds 20.
    for (int i = 0; i < count && ParticleCount() < main_.maxParticles; ++i) {
        bursts_.push_back(death);
    }
}

double ParticleSystem::EmittedAlive() const {
    if (!emission_.enabled || emission_.rateOverTime <= 0) {
        return 0;
    }
    // Living particles are those emitted in the last startLifetime seconds, but not before the
    // delay or the last clear. With rate 10, lifetime 5 and no delay, at 8 s the window is 3 to 8,
    // giving 50; if emission stopped at 8, at 11 s it is 6 to 8, giving 20.
    const double start =
        std::max<double>(main_.startDelay, std::max(total_ - main_.startLifetime, clearedUntil_));
    double end = total_;
    if (!emitting_) {
        end = std::min(end, emissionEnd_);
    }
    return end > start ? (end - start) * emission_.rateOverTime : 0.0;
}

int ParticleSystem::ParticleCount() const {
    std::size_t bursts = 0;
    for (const double death : bursts_) {
        bursts += death > total_ ? 1 : 0;
    }
    // Frame deltas are floats: a particle counts within a ten-thousandth of its emission.
    const double count = std::floor(EmittedAlive() + 1e-4) + static_cast<double>(bursts);
    return static_cast<int>(std::min<double>(count, main_.maxParticles));
}

bool ParticleSystem::SelfAlive() const {
    return IsEmitting() || (state_ == State::Paused && emitting_) || ParticleCount() > 0;
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (!withChildren) {
        return SelfAlive();
    }
    bool alive = false;
    GetGameObject().VisitHierarchy(
        [&alive](GameObject& object) {
            // The test on alive keeps a later component or object from overwriting a live result
            // with false.
            for (std::size_t i = 0; i < object.ComponentCount() && !alive; ++i) {
                if (const auto* system = dynamic_cast<const ParticleSystem*>(&object.GetComponentAt(i))) {
                    alive = system->SelfAlive();
                }
            }
            return !alive;
        },
        false);
    return alive;
}

float ParticleSystem::Time() const {
    // With a delay of 1, a duration of 5 and total_ at 13, 12 s have run: 2 when looping, 5 when
    // not.
    const double running = std::max(0.0, total_ - main_.startDelay);
    if (main_.duration <= 0) {
        return 0;
    }
    if (main_.loop) {
        return static_cast<float>(std::fmod(running, main_.duration));
    }
    return static_cast<float>(std::min<double>(running, main_.duration));
}

void ParticleSystem::SetTime(float seconds) {
    total_ = main_.startDelay + std::max(0.0f, seconds);
}

void ParticleSystem::Simulate(float deltaTime) {
    if (state_ == State::Paused) {
        return;
    }
    const bool hadWork = state_ == State::Playing || ParticleCount() > 0;
    if (!hadWork) {
        // Reached after a Stop that left no particles, so the stop action runs at the next update
        // and not inside Stop.
        if (finishing_) {
            Finish();
        }
        return;
    }
    total_ += static_cast<double>(deltaTime) * main_.simulationSpeed;
    if (emitting_ && !main_.loop && total_ - main_.startDelay >= static_cast<double>(main_.duration) - 1e-6) {
        emitting_ = false;
        // The end is the exact time, not the frame's: with duration 5, no delay, rate 10 and
        // lifetime 10, a frame from 4.9 to 5.2 leaves 50 particles, not 52.
        emissionEnd_ = static_cast<double>(main_.startDelay) + main_.duration;
    }
    std::erase_if(bursts_, [this](double death) { return death <= total_; });
    // Bursts emitted on a system that was never played die without a stop action, as it is neither
    // Playing nor finishing_.
    if ((state_ == State::Playing || finishing_) && !emitting_ && ParticleCount() == 0) {
        Finish();
    }
}

void ParticleSystem::Finish() {
    // The state is settled before the action runs, so a Stopped handler may call Play and keep its
    // new run, and the OnDisable that follows a deactivation finds nothing to finish.
    state_ = State::Stopped;
    finishing_ = false;
    switch (main_.stopAction) {
        case ParticleSystemStopAction::None:
            break;
        case ParticleSystemStopAction::Disable:
            GetGameObject().SetActive(false);
            break;
        case ParticleSystemStopAction::Destroy:
            Object::Destroy(&GetGameObject());
            break;
        case ParticleSystemStopAction::Callback:
            stopped_.Raise(*this);
            break;
    }
}

}  // namespace Kestrel::Engine
