#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/objects/Component.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {

class AudioClip;
class AudioMixerGroup;

enum class AudioRolloffMode : std::uint8_t { Logarithmic, Linear, Custom };

template <>
struct EnumNames<AudioRolloffMode> {
    static constexpr std::array<std::pair<AudioRolloffMode, std::string_view>, 3> values{
        {{AudioRolloffMode::Logarithmic, "Logarithmic"},
         {AudioRolloffMode::Linear, "Linear"},
         {AudioRolloffMode::Custom, "Custom"}}};
};

// Plays clips as state: the play position advances at the animation update by real frame time (the
// device's audio does not follow the time scale) times the pitch, and a clip that does not loop
// stops at its end. PlayOneShot plays a clip beside the source's own, which stops with Stop. A source
// is silent and stopped while disabled or inactive; it plays on awake whenever it becomes active with
// a clip. Nothing is heard: the effective volume (volume, listener volume, mixer group) is kept.
class AudioSource final : public Component {
public:
    static void DeclareFields(FieldList<AudioSource>& fields);

    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    // Stops what the source plays of its own clip.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch) { pitch_ = pitch; }
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool Mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    float SpatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);
    float MinDistance() const { return minDistance_; }
    void SetMinDistance(float distance) { minDistance_ = distance; }
    float MaxDistance() const { return maxDistance_; }
    void SetMaxDistance(float distance) { maxDistance_ = distance; }
    AudioRolloffMode RolloffMode() const { return rolloff_; }
    void SetRolloffMode(AudioRolloffMode mode) { rolloff_ = mode; }
    float ReverbZoneMix() const { return reverbZoneMix_; }
    void SetReverbZoneMix(float mix) { reverbZoneMix_ = mix; }
    bool BypassEffects() const { return bypassEffects_; }
    void SetBypassEffects(bool bypass) { bypassEffects_ = bypass; }
    bool BypassListenerEffects() const { return bypassListenerEffects_; }
    void SetBypassListenerEffects(bool bypass) { bypassListenerEffects_ = bypass; }
    bool BypassReverbZones() const { return bypassReverbZones_; }
    void SetBypassReverbZones(bool bypass) { bypassReverbZones_ = bypass; }
    int Priority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }
    bool IgnoreListenerPause() const { return ignoreListenerPause_; }
    void SetIgnoreListenerPause(bool ignore) { ignoreListenerPause_ = ignore; }
    const std::shared_ptr<AudioMixerGroup>& OutputAudioMixerGroup() const { return output_; }
    // The group is held with its mixer alive (the shared pointer aliases the mixer).
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) { output_ = std::move(group); }

    // From the start (after `delay` seconds for PlayDelayed). A disabled or inactive source logs
    // "Can not play a disabled audio source" and stays silent; without a clip nothing plays.
    void Play();
    void PlayDelayed(float delay);
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();
    // Its own clip is playing (not paused), or a one-shot is.
    bool IsPlaying() const;
    // Seconds into its own clip.
    float Time() const { return static_cast<float>(time_); }
    // Clamped to the clip.
    void SetTime(float seconds);
    int TimeSamples() const;
    // What a listener would hear of it: 0 muted, else volume x listener volume x the group's gain.
    float EffectiveVolume() const;

    void Advance(float deltaTime, bool listenerPaused);

private:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        double remaining = 0;
        float volumeScale = 1;
    };

    void OnEnable() override;
    void OnDisable() override;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    float spatialBlend_ = 0;
    float minDistance_ = 1;
    float maxDistance_ = 500;
    AudioRolloffMode rolloff_ = AudioRolloffMode::Logarithmic;
    float reverbZoneMix_ = 1;
    bool bypassEffects_ = false;
    bool bypassListenerEffects_ = false;
    bool bypassReverbZones_ = false;
    int priority_ = 128;
    bool ignoreListenerPause_ = false;
    std::shared_ptr<AudioMixerGroup> output_;

    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    double delay_ = 0;
    std::vector<OneShot> oneShots_;
    bool registered_ = false;
};

// Where sounds are heard from. One per scene is expected: a second one enabled logs a warning.
class AudioListener final : public Component {
public:
    AudioListener();

    // The current runtime's listener volume (0..1) and pause, shared by every source.
    static float Volume();
    static void SetVolume(float volume);
    static bool Pause();
    static void SetPause(bool paused);

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Kestrel::Engine
