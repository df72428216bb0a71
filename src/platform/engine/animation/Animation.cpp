/*
 * Keeps a list of named playback states and moves the enabled ones through their clips,
 * dispatching the clip events passed on the way. Enabling the component registers it with the
 * runtime's animation system and may start the default clip; disabling undoes both. Play, Stop and
 * Rewind only change the flags and times of the states, and Advance does the actual movement.
 * Event handlers run in the middle of Advance and may change the same states, which shapes how
 * that loop is written.
 */
#include "platform/engine/animation/Animation.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/engine/Debug.h"
#include "platform/engine/animation/AnimationEventRegistry.h"
#include "platform/engine/animation/AnimationSystem.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/AssetLibrary.h"

namespace Kestrel::Engine {

void Animation::DeclareFields(FieldList<Animation>& fields) {
    fields.Add("clip", &Animation::clip_)
        .Add("clips", &Animation::clips_)
        .Add("playAutomatically", &Animation::playAutomatically_);
}

Animation::Animation() {
    DropAllMessages();
}

// Of several listed clips with one name, the last wins. The default clip is added only if its name
// has no clip yet, so a listed clip of that name is kept.
void Animation::Awake() {
    for (const auto& clip : clips_) {
        if (clip) {
            AddClip(clip, clip->Name());
        }
    }
    if (clip_ && GetClip(clip_->Name()) == nullptr) {
        AddClip(clip_, clip_->Name());
    }
}

void Animation::OnEnable() {
    OwnerRuntime().GetAnimation().Add(*this);
    registered_ = true;
    if (playAutomatically_ && clip_) {
        Play();
    }
}

void Animation::OnDisable() {
    // Remove is called only to match an earlier Add.
    if (registered_) {
        OwnerRuntime().GetAnimation().Remove(*this);
        registered_ = false;
    }
    Stop();
}

void Animation::SetClip(std::shared_ptr<AnimationClip> clip) {
    clip_ = std::move(clip);
    if (clip_ && GetClip(clip_->Name()) == nullptr) {
        AddClip(clip_, clip_->Name());
    }
}

// A name already present gets the new clip and starts from zero, but keeps its enabled flag and
// speed, so a playing state goes on with the new clip.
void Animation::AddClip(std::shared_ptr<AnimationClip> clip, std::string name) {
    for (auto& state : states_) {
        if (state.name == name) {
            state.clip = std::move(clip);
            state.time = 0;
            return;
        }
    }
    AnimationState state;
    state.name = std::move(name);
    state.clip = std::move(clip);
    states_.push_back(std::move(state));
}

// Pointers obtained from operator[] must not be kept across this call.
void Animation::RemoveClip(std::string_view name) {
    std::erase_if(states_, [&](const AnimationState& state) { return state.name == name; });
}

AnimationClip* Animation::GetClip(std::string_view name) const {
    for (const auto& state : states_) {
        if (state.name == name) {
            return state.clip.get();
        }
    }
    return nullptr;
}

AnimationState* Animation::operator[](std::string_view name) {
    for (auto& state : states_) {
        if (state.name == name) {
            return &state;
        }
    }
    return nullptr;
}

bool Animation::Play() {
    // Without a default clip this returns false and logs nothing.
    return clip_ && Play(clip_->Name());
}

// Stops and rewinds every other state. Playing a state that is already enabled leaves its time
// alone, so repeated calls do not restart it.
bool Animation::Play(std::string_view name) {
    AnimationState* target = (*this)[name];
    if (target == nullptr) {
        Debug::LogWarning(
            fmt::format("The animation state {} could not be played because it couldn't be found!", name));
        return false;
    }
    for (auto& state : states_) {
        if (&state != target) {
            state.enabled = false;
            state.time = 0;
        }
    }
    if (!target->enabled) {
        target->time = 0;
    }
    target->enabled = true;
    return true;
}

void Animation::Stop() {
    for (auto& state : states_) {
        state.enabled = false;
        state.time = 0;
    }
}

void Animation::Stop(std::string_view name) {
    if (auto* state = (*this)[name]) {
        state->enabled = false;
        state->time = 0;
    }
}

void Animation::Rewind() {
    for (auto& state : states_) {
        state.time = 0;
    }
}

void Animation::Rewind(std::string_view name) {
    if (auto* state = (*this)[name]) {
        state->time = 0;
    }
}

bool Animation::IsPlaying() const {
    for (const auto& state : states_) {
        if (state.enabled) {
            return true;
        }
    }
    return false;
}

bool Animation::IsPlaying(std::string_view name) const {
    for (const auto& state : states_) {
        if (state.name == name) {
            return state.enabled;
        }
    }
    return false;
}

void Animation::Advance(float deltaTime) {
    // Goes by index, not by reference or iterator, because an event handler may add or remove
    // states.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (!states_[i].enabled || !states_[i].clip) {
            continue;
        }
        // This copy keeps the clip alive if a handler replaces or removes it while its events are
        // being walked.
        auto clip = states_[i].clip;
        const float length = clip->Length();
        const float previous = states_[i].time;
        float time = previous + deltaTime * states_[i].speed;
        // Must come before the divisions by length below; an empty clip ends at once and fires no
        // events.
        if (length <= 0) {
            states_[i].enabled = false;
            states_[i].time = 0;
            continue;
        }
        const bool loop = clip->IsLooping();
        const bool ended = !loop && time >= length - 1e-6f;
        const double from = static_cast<double>(previous) / length;
        const double to = static_cast<double>(time) / length;
        // Positions are counted in clip lengths. For a looping clip of 0.5 s going from 0.4 to
        // 0.7, from is 0.8 and to is 1.4, so passes 0 and 1 are walked: an event at 0.45 fires at
        // 0.9 and one at 0.1 fires at 1.2.
        const double firstPass = loop ? std::floor(from) : 0.0;
        const double lastPass = loop ? std::floor(to) : 0.0;
        // The cap bounds the work of one call when a very short clip meets a large step.
        for (double pass = firstPass; pass <= lastPass && pass - firstPass < 1000; pass += 1) {
            for (const auto& event : clip->Events()) {
                const double at = pass + static_cast<double>(event.time) / length;
                // The start is excluded and the end included, so an event exactly where one step
                // ends is not fired again by the next.
                if (at <= from || at > to) {
                    continue;
                }
                if (!AnimationEventRegistry::Dispatch(GetGameObject(), event)) {
                    Debug::LogError(fmt::format(
                        "AnimationEvent '{}' on animation '{}' has no receiver! Are you missing a component?",
                        event.functionName, clip->Name()));
                }
                // The handler stopped or removed this state. Leaving here keeps the time it set
                // from being overwritten below; the states after this one are not advanced in this
                // call.
                if (i >= states_.size() || !states_[i].enabled) {
                    return;
                }
            }
        }
        if (ended) {
            states_[i].enabled = false;
            states_[i].time = 0;
        } else {
            // Wraps a looping time back into the clip: 0.7 in a clip of 0.5 s becomes 0.2.
            states_[i].time = loop ? std::fmod(time, length) : time;
        }
    }
}

}  // namespace Kestrel::Engine
