#pragma once

#include <memory>
#include <string_view>

#include "audio/IAudioSettings.h"
#include "core/assets/DataAsset.h"
#include "platform/addressables/AsyncOperation.h"
#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/scenes/AssetReference.h"

namespace Kestrel::Content {
class IContentSystem;
}

namespace Kestrel::Engine {
class AudioMixer;
class AudioMixerGroup;
}  // namespace Kestrel::Engine

namespace Cobbleton::Audio {

// The shape and length of a music fade. In the pack:
// {"type": "CrossfadeTransition", "duration": 1.5, "shape": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}.
class CrossfadeTransition final : public Kestrel::DataAsset {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    Kestrel::Engine::AnimationCurve shape = Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, 1);
    float duration = 1;
};

// The mixer, its groups and the volume scale of the audio module, and the user's track switches.
// In the pack: {"type": "AudioModuleSettings", "audioMixerRef": "Main", "baselineAudioSourceVolume": 0.5,
// "defaultTrackTransition": {...}, "unloadTransition": {...}} (transitions as CrossfadeTransition records).
class AudioModuleSettings final : public Kestrel::DataAsset, public IAudioSettings {
public:
    static constexpr std::string_view musicVolumeParam = "MusicVolume";
    static constexpr std::string_view sfxVolumeParam = "SfxVolume";
    static constexpr std::string_view uiVolumeParam = "UiVolume";
    static constexpr float muteVolumeDb = -80;
    static constexpr float maxVolumeScale = 2;  // declared for the editor; nothing reads it

    AudioModuleSettings();
    ~AudioModuleSettings() override;

    void ReadJson(const Kestrel::Json::Reader& reader) override;

    // Where Initialize loads the mixer from; set by the installer.
    void SetContentSystem(std::shared_ptr<Kestrel::Content::IContentSystem> content);

    Kestrel::Task<> Initialize(Kestrel::CancellationToken token) override;
    void Toggle(Track track, bool isActive) override;

    bool IsInitialized() const { return audioMixer != nullptr; }
    // Null, with an error logged, before initialisation.
    std::shared_ptr<Kestrel::Engine::AudioMixerGroup> MasterMixerGroup() const;
    std::shared_ptr<Kestrel::Engine::AudioMixerGroup> MusicMixerGroup() const;
    const std::shared_ptr<CrossfadeTransition>& DefaultTrackTransition() const { return defaultTrackTransition; }
    const std::shared_ptr<CrossfadeTransition>& UnloadTransition() const { return unloadTransition; }
    float ToEngineVolume(float volume) const { return volume * baselineAudioSourceVolume; }
    float ToOboeVolume(float volume) const { return volume / baselineAudioSourceVolume; }
    const std::shared_ptr<Kestrel::Engine::AudioMixer>& AudioMixer() const { return audioMixer; }

    Kestrel::Engine::AssetReference audioMixerRef;
    float baselineAudioSourceVolume = 0.5F;
    std::shared_ptr<CrossfadeTransition> defaultTrackTransition = std::make_shared<CrossfadeTransition>();
    std::shared_ptr<CrossfadeTransition> unloadTransition = std::make_shared<CrossfadeTransition>();

private:
    std::shared_ptr<Kestrel::Content::IContentSystem> content;
    std::shared_ptr<Kestrel::Engine::AudioMixer> audioMixer;
    std::shared_ptr<Kestrel::Engine::AudioMixerGroup> musicGroup;
    std::shared_ptr<Kestrel::Engine::AudioMixerGroup> masterGroup;
    Kestrel::Content::AsyncOperationHandle<std::shared_ptr<Kestrel::Engine::AudioMixer>> mixerHandle;
};

}  // namespace Cobbleton::Audio
