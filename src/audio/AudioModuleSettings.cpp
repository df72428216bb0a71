/*
 * Holds the audio module's configuration and the mixer it names. ReadJson fills in the
 * configuration, SetContentSystem supplies the loader, and Initialize then loads the mixer and
 * looks up its groups. A non-null mixer is what counts as initialised, and Toggle and the group
 * getters log an error and do nothing more until then. The load handle outlives a cancelled call
 * and is released on failure or in the destructor.
 */
#include "audio/AudioModuleSettings.h"

#include <optional>
#include <vector>

#include "platform/addressables/AwaitOperation.h"
#include "platform/addressables/IContentSystem.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/math/AnimationCurveJson.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Audio {

namespace {

constexpr const char* NotInitialized = "Настройки не проинициализированы";

std::shared_ptr<Kestrel::Engine::AudioMixerGroup> FirstGroup(Kestrel::Engine::AudioMixer& mixer,
                                                             std::string_view path) {
    // Several groups can match one path; the first in the mixer's order wins. No match gives null,
    // which the getters later return without logging.
    auto groups = mixer.FindMatchingGroups(path);
    return groups.empty() ? nullptr : groups.front();
}

}  // namespace

void CrossfadeTransition::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("duration", duration);
    Kestrel::Engine::ReadCurve(reader, "shape", shape);
}

AudioModuleSettings::AudioModuleSettings() = default;

AudioModuleSettings::~AudioModuleSettings() {
    // The loaded mixer is the content system's until given back.
    if (mixerHandle.IsValid()) {
        mixerHandle.Release();
    }
}

void AudioModuleSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    std::optional<std::string> key;
    reader("audioMixerRef", key);
    // An empty optional leaves the current key alone, so a record without the field does not wipe
    // it.
    if (key) {
        audioMixerRef.key = *key;
    }
    reader("baselineAudioSourceVolume", baselineAudioSourceVolume);
    std::optional<CrossfadeTransition> transition;
    reader("defaultTrackTransition", transition);
    if (transition) {
        defaultTrackTransition = std::make_shared<CrossfadeTransition>(std::move(*transition));
    }
    // Moving the value out leaves the optional engaged. Without the reset, a record lacking
    // unloadTransition would pass the test below and store a moved-from transition in place of the
    // default.
    transition.reset();
    reader("unloadTransition", transition);
    if (transition) {
        unloadTransition = std::make_shared<CrossfadeTransition>(std::move(*transition));
    }
}

void AudioModuleSettings::SetContentSystem(std::shared_ptr<Kestrel::Content::IContentSystem> system) {
    content = std::move(system);
}

Kestrel::Task<> AudioModuleSettings::Initialize(Kestrel::CancellationToken token) {
    if (IsInitialized()) {
        co_return;
    }
    if (!content) {
        throw Kestrel::InvalidOperationException("AudioModuleSettings: no content system to load the mixer from");
    }
    // A load still running from a cancelled call is picked up again rather than started twice.
    if (!mixerHandle.IsValid()) {
        mixerHandle = content->LoadAssetAsync<Kestrel::Engine::AudioMixer>(audioMixerRef.key);
    }
    std::shared_ptr<Kestrel::Engine::AudioMixer> mixer;
    try {
        auto load = Kestrel::Content::Await(mixerHandle, token);
        mixer = co_await load;
    } catch (const Kestrel::OperationCanceledException&) {
        // Cancelling ends the call normally, with the mixer still unset and the handle kept for
        // the next call. A caller must therefore check IsInitialized rather than take a return as
        // success.
        co_return;
    } catch (...) {
        // Several calls may wait on the same handle, so another may already have released it.
        // Clearing it lets the next Initialize start a fresh load instead of waiting on the failed
        // one.
        if (mixerHandle.IsValid()) {
            mixerHandle.Release();
        }
        mixerHandle = {};
        throw;
    }
    if (IsInitialized()) {
        co_return;  // another call finished first
    }
    if (!mixer) {
        throw Kestrel::InvalidOperationException("AudioModuleSettings: the mixer " + audioMixerRef.key +
                                                 " did not load");
    }
    audioMixer = std::move(mixer);
    musicGroup = FirstGroup(*audioMixer, "Master/Music");
    masterGroup = FirstGroup(*audioMixer, "Master");
}

void AudioModuleSettings::Toggle(Track track, bool isActive) {
    // The request is not remembered: a switch made before Initialize has finished must be made
    // again afterwards.
    if (!IsInitialized()) {
        Kestrel::Engine::Debug::LogError(NotInitialized);
        return;
    }
    std::string_view param;
    switch (track) {
        case Track::Music: param = musicVolumeParam; break;
        case Track::SFX: param = sfxVolumeParam; break;
        case Track::UI: param = uiVolumeParam; break;
        default: return;
    }
    // Switching on removes the override instead of writing a level, so no volume has to be stored
    // here. Switching off writes -80 dB, an amplitude factor of 10^(-80/20) = 0.0001.
    if (isActive) {
        audioMixer->ClearFloat(param);
    } else {
        audioMixer->SetFloat(param, muteVolumeDb);
    }
}

std::shared_ptr<Kestrel::Engine::AudioMixerGroup> AudioModuleSettings::MasterMixerGroup() const {
    if (!IsInitialized()) {
        Kestrel::Engine::Debug::LogError(NotInitialized);
        return nullptr;
    }
    return masterGroup;
}

std::shared_ptr<Kestrel::Engine::AudioMixerGroup> AudioModuleSettings::MusicMixerGroup() const {
    if (!IsInitialized()) {
        Kestrel::Engine::Debug::LogError(NotInitialized);
        return nullptr;
    }
    return musicGroup;
}

}  // namespace Cobbleton::Audio
