/*
 * Loads cue data from JSON and draws clips from it. A sound effect cue reads its clip records
 * first, building one engine clip per record, then its spatial and playback settings, and checks
 * the pitch range last. Zone bounds of the wrong length or a reversed pitch range throw, which
 * leaves the object partly filled.
 */
#include "audio/AudioCue.h"

#include <optional>

#include "audio/AudioRandom.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/math/AnimationCurveJson.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Audio {

void AudioClipRecord::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("name", name);
    reader("length", length);
}

void AudioCue::ReadJson(const Kestrel::Json::Reader& reader) {
    std::optional<std::vector<AudioClipRecord>> clips;
    reader("audioClips", clips);
    // Without the key the existing clips stay, while an empty list clears them.
    if (!clips) {
        return;
    }
    audioClips.clear();
    for (const auto& clip : *clips) {
        constexpr int rate = 44100;
        // The length in seconds becomes a sample count for one channel, rounded to nearest by the
        // added 0.5: 0.4 gives 17640.5, cut to 17640.
        audioClips.push_back(Kestrel::Engine::AudioClip::Create(
            clip.name, static_cast<int>(static_cast<double>(clip.length) * rate + 0.5), 1, rate));
    }
}

const std::shared_ptr<Kestrel::Engine::AudioClip>& AudioCue::NextClip(IAudioRandom& random) const {
    // The method returns a reference, so the null result needs storage that outlives the call.
    static const std::shared_ptr<Kestrel::Engine::AudioClip> none;
    if (audioClips.empty()) {
        return none;
    }
    // The draw must lie between 0 and the clip count minus one, because the index is not checked.
    return audioClips[static_cast<std::size_t>(random.Range(static_cast<int>(audioClips.size())))];
}

void SpatialSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("isBox", isBox);
    reader("zoneRadius", zoneRadius);
    std::optional<std::vector<float>> bounds;
    reader("zoneBounds", bounds);
    if (bounds) {
        if (bounds->size() != 3) {
            throw Kestrel::ArgumentException("zoneBounds needs three numbers");
        }
        zoneBounds = {(*bounds)[0], (*bounds)[1], (*bounds)[2]};
    }
    reader("cutoffDistance", cutoffDistance);
    reader("cutoffVolume", cutoffVolume);
    Kestrel::Engine::ReadCurve(reader, "spatial", spatial);
}

void SfxCue::PlaybackSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("playbackProbability", playbackProbability);
    reader("reverbZoneMix", reverbZoneMix);
    reader("mixerGroup", mixerGroup);
    reader("volume", volume);
    reader("pitch", pitch);
    reader("pitchOffsetMin", pitchOffsetMin);
    reader("pitchOffsetMax", pitchOffsetMax);
    reader("hasConcurrencyLimit", hasConcurrencyLimit);
    reader("isRoundRobin", isRoundRobin);
    reader("concurrencyLimit", concurrencyLimit);
}

void SfxCue::ReadJson(const Kestrel::Json::Reader& reader) {
    AudioCue::ReadJson(reader);
    reader("isSpatial", isSpatial);
    reader("spatialSettings", spatialSettings);
    reader("playbackSettings", playbackSettings);
    // Equal bounds pass, so the default pair of 0 and 0 is accepted.
    if (playbackSettings.pitchOffsetMin > playbackSettings.pitchOffsetMax) {
        throw Kestrel::ArgumentException("pitchOffsetMin > pitchOffsetMax: " + Name());
    }
}

}  // namespace Cobbleton::Audio
