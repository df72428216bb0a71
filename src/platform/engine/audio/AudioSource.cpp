/*
 * Simulates playback as numbers, without producing sound. An enabled source registers with its
 * runtime's AudioSystem, whose Update passes the frame time to Advance on each registered source.
 * Play, Pause and Stop only change state, and Advance then moves the clip position, the start
 * delay and the one-shots. Listener volume and pause live in the AudioSystem and are shared by its
 * sources.
 */
#include "platform/engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/AssetLibrary.h"

namespace Kestrel::Engine {

// The output group and the play state are not declared here; they are set only through code.
void AudioSource::DeclareFields(FieldList<AudioSource>& fields) {
    fields.Add("clip", &AudioSource::clip_)
        .Add("volume", &AudioSource::volume_)
        .Add("pitch", &AudioSource::pitch_)
        .Add("loop", &AudioSource::loop_)
        .Add("mute", &AudioSource::mute_)
        .Add("playOnAwake", &AudioSource::playOnAwake_)
        .Add("spatialBlend", &AudioSource::spatialBlend_)
        .Add("minDistance", &AudioSource::minDistance_)
        .Add("maxDistance", &AudioSource::maxDistance_)
        .Add("rolloffMode", &AudioSource::rolloff_)
        .Add("reverbZoneMix", &AudioSource::reverbZoneMix_)
        .Add("bypassEffects", &AudioSource::bypassEffects_)
        .Add("bypassListenerEffects", &AudioSource::bypassListenerEffects_)
        .Add("bypassReverbZones", &AudioSource::bypassReverbZones_)
        .Add("priority", &AudioSource::priority_)
        .Add("ignoreListenerPause", &AudioSource::ignoreListenerPause_);
}

AudioSource::AudioSource() {
    DropAllMessages();
}

AudioSource::~AudioSource() = default;

void AudioSource::OnEnable() {
    OwnerRuntime().GetAudio().Add(*this);
    registered_ = true;
    if (playOnAwake_ && clip_) {
        Play();
    }
}

// Stop also resets the position and drops one-shots, so enabling again never resumes. The flag
// limits Remove to a source that OnEnable has added.
void AudioSource::OnDisable() {
    Stop();
    if (registered_) {
        OwnerRuntime().GetAudio().Remove(*this);
        registered_ = false;
    }
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again leaves playback running. One-shots go on in either case, since
    // they hold their own clips.
    if (clip != clip_) {
        playing_ = false;
        paused_ = false;
        time_ = 0;
    }
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
}

void AudioSource::Play() {
    PlayDelayed(0);
}

// Restarts from 0 even when already playing, and leaves one-shots alone. A negative delay counts
// as none. The disabled check comes first, so a disabled source warns even when it has no clip.
void AudioSource::PlayDelayed(float delay) {
    if (!Enabled() || !GetGameObject().ActiveInHierarchy() || GetGameObject().IsTemplate()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    if (!clip_) {
        return;
    }
    playing_ = true;
    paused_ = false;
    time_ = 0;
    delay_ = std::max(0.0f, delay);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Debug::LogError("PlayOneShot was called with a null AudioClip.");
        return;
    }
    if (!Enabled() || !GetGameObject().ActiveInHierarchy() || GetGameObject().IsTemplate()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    // Read before the move below, which leaves `clip` null.
    const double length = clip->Length();
    oneShots_.push_back({std::move(clip), length, volumeScale});
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    delay_ = 0;
    oneShots_.clear();
}

// Freezes the source's own clip, including a start delay still running, but not its one-shots. A
// source that is not playing ignores it, so a later Play is not affected.
void AudioSource::Pause() {
    if (playing_) {
        paused_ = true;
    }
}

void AudioSource::UnPause() {
    paused_ = false;
}

// A source still waiting out its delay counts as playing, because `playing_` is set at once.
bool AudioSource::IsPlaying() const {
    return (playing_ && !paused_) || !oneShots_.empty();
}

// Without a clip the range is 0..0, so the position becomes 0. This neither starts nor stops
// playback.
void AudioSource::SetTime(float seconds) {
    const double length = clip_ ? clip_->Length() : 0.0;
    time_ = std::clamp<double>(seconds, 0.0, length);
}

// Rounds down: 0.5 seconds of a 44100 Hz clip is sample 22050.
int AudioSource::TimeSamples() const {
    return clip_ ? static_cast<int>(time_ * clip_->Frequency()) : 0;
}

float AudioSource::EffectiveVolume() const {
    if (mute_) {
        return 0;
    }
    float gain = 1;
    if (output_) {
        // Converts decibels to a linear factor: -20 dB gives 0.1, so a volume of 0.5 at full
        // listener volume ends up at 0.05. A group above 0 dB raises the result.
        gain = std::pow(10.0f, output_->EffectiveVolumeDb() / 20.0f);
    }
    return volume_ * OwnerRuntime().GetAudio().ListenerVolume() * gain;
}

// A paused listener freezes everything here, delay and one-shots included, unless the source
// ignores that pause.
void AudioSource::Advance(float deltaTime, bool listenerPaused) {
    if (listenerPaused && !ignoreListenerPause_) {
        return;
    }
    // The absolute pitch means a negative one also moves forward. At pitch 0 the clip stands
    // still.
    const double step = static_cast<double>(deltaTime) * std::fabs(pitch_);
    if (playing_ && !paused_ && clip_) {
        if (delay_ > 0) {
            // The delay runs in real seconds, untouched by pitch. The clip starts moving on the
            // update after it runs out: with 0.25 left and steps of 0.1, that is the fourth.
            delay_ -= deltaTime;
        } else {
            const double length = clip_->Length();
            time_ += step;
            // A clip ends within a millionth of its length: frame deltas are floats.
            if (time_ >= length - 1e-6 * std::max(1.0, length)) {
                // The length check keeps an empty clip out of fmod, where a zero divisor gives
                // NaN; such a clip ends instead.
                if (loop_ && length > 0) {
                    // Carries the overshoot into the next round: 5.3 in a clip of 2 seconds
                    // becomes 1.3.
                    time_ = std::fmod(time_, length);
                    // A position just short of the end passes the test above but is unchanged by
                    // fmod. It is snapped to 0 so that the loop really starts over.
                    if (length - time_ < 1e-6 * std::max(1.0, length)) {
                        time_ = 0;
                    }
                } else {
                    playing_ = false;
                    time_ = 0;
                }
            }
        }
    }
    // Outside the block above, so one-shots run on while the source's own clip is paused or
    // delayed. They share its pitch: at 2, a one second shot lasts half a second.
    for (auto& shot : oneShots_) {
        shot.remaining -= step;
    }
    std::erase_if(oneShots_, [](const OneShot& shot) { return shot.remaining <= 1e-6; });
}

AudioListener::AudioListener() {
    DropAllMessages();
}

void AudioListener::OnEnable() {
    OwnerRuntime().GetAudio().AddListener(*this);
}

void AudioListener::OnDisable() {
    OwnerRuntime().GetAudio().RemoveListener(*this);
}

// These static calls have no owning object, so they go to the current runtime.
float AudioListener::Volume() {
    return Runtime::Current().GetAudio().ListenerVolume();
}
void AudioListener::SetVolume(float volume) {
    Runtime::Current().GetAudio().SetListenerVolume(volume);
}
bool AudioListener::Pause() {
    return Runtime::Current().GetAudio().ListenerPaused();
}
void AudioListener::SetPause(bool paused) {
    Runtime::Current().GetAudio().SetListenerPaused(paused);
}

// The warning does not refuse the listener. It is still added, and can become the active one when
// the earlier one is removed.
void AudioSystem::AddListener(AudioListener& listener) {
    if (Listener() != nullptr && Listener() != &listener) {
        Debug::LogWarning(
            "There are 2 audio listeners in the scene. Please ensure there is always exactly one audio "
            "listener in the scene.");
    }
    listeners_.Add(&listener);
}

AudioListener* AudioSystem::Listener() const {
    for (AudioListener* listener : listeners_.Items()) {
        if (listener != nullptr) {
            return listener;
        }
    }
    return nullptr;
}

void AudioSystem::SetListenerVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

// Expects real frame time, not scaled by game time. The listener's pause is handed to each source,
// which decides whether to obey it.
void AudioSystem::Update(float unscaledDeltaTime) {
    sources_.ForEach([&](AudioSource& source) { source.Advance(unscaledDeltaTime, paused_); });
}

}  // namespace Kestrel::Engine
