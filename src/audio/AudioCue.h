#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/assets/DataAsset.h"
#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {
class AudioClip;
}

namespace Cobbleton::Audio {

class IAudioRandom;

// A clip of a cue, described in the cue itself: {"name": "Axe_1", "length": 0.4}.
struct AudioClipRecord {
    std::string name;
    float length = 1;
    void ReadJson(const Kestrel::Json::Reader& reader);
};

// The base of sound cues: a set of clips, one drawn per playback. Its id is the asset's name.
class AudioCue : public Kestrel::DataAsset {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    const std::string& ID() const { return Name(); }
    // Uniformly drawn; null for a cue without clips.
    const std::shared_ptr<Kestrel::Engine::AudioClip>& NextClip(IAudioRandom& random) const;

    std::vector<std::shared_ptr<Kestrel::Engine::AudioClip>> audioClips;
};

// Where a spatial sound is heard at full volume and how it fades around that.
struct SpatialSettings {
    bool isBox = false;
    float zoneRadius = 1;
    Kestrel::Engine::Vector3 zoneBounds{1, 1, 1};
    float cutoffDistance = 1;
    float cutoffVolume = 0;
    // Over the normalized position in the fade band: 0 at the zone's edge, 1 at the outer edge.
    Kestrel::Engine::AnimationCurve spatial = Kestrel::Engine::AnimationCurve::Linear(0, 1, 1, 0);

    float CutOffRadius() const { return zoneRadius + cutoffDistance; }
    Kestrel::Engine::Vector3 CutoffBoxExtraSize() const {
        return Kestrel::Engine::Vector3{1, 1, 1} * (2 * cutoffDistance);
    }
    bool IsNotBox() const { return !isBox; }

    void ReadJson(const Kestrel::Json::Reader& reader);
};

// A one-shot sound effect.
// In the pack: {"type": "SfxCue", "audioClips": [{"name": "Axe_1", "length": 0.4}], "isSpatial": true,
// "spatialSettings": {"isBox": false, "zoneRadius": 2, "zoneBounds": [1, 1, 1], "cutoffDistance": 6,
// "cutoffVolume": 0.01, "spatial": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]},
// "playbackSettings": {"playbackProbability": 1, "reverbZoneMix": 0.5, "mixerGroup": "Master/SFX",
// "volume": 1, "pitch": 1, "pitchOffsetMin": -0.1, "pitchOffsetMax": 0.1, "hasConcurrencyLimit": true,
// "isRoundRobin": false, "concurrencyLimit": 2}}.
class SfxCue final : public AudioCue {
public:
    struct PlaybackSettings {
        float playbackProbability = 1;
        float reverbZoneMix = 0.5F;
        // The path of the output group in the module's mixer; empty for none.
        std::string mixerGroup;
        float volume = 1;
        float pitch = 0;
        float pitchOffsetMin = 0;
        float pitchOffsetMax = 0;
        bool hasConcurrencyLimit = false;
        bool isRoundRobin = false;
        int concurrencyLimit = 1;

        void ReadJson(const Kestrel::Json::Reader& reader);
        static void DeclareFields(Kestrel::Engine::FieldList<PlaybackSettings>& fields) {
            fields.Add("playbackProbability", &PlaybackSettings::playbackProbability)
                .Add("reverbZoneMix", &PlaybackSettings::reverbZoneMix)
                .Add("mixerGroup", &PlaybackSettings::mixerGroup)
                .Add("volume", &PlaybackSettings::volume)
                .Add("pitch", &PlaybackSettings::pitch)
                .Add("pitchOffsetMin", &PlaybackSettings::pitchOffsetMin)
                .Add("pitchOffsetMax", &PlaybackSettings::pitchOffsetMax)
                .Add("hasConcurrencyLimit", &PlaybackSettings::hasConcurrencyLimit)
                .Add("isRoundRobin", &PlaybackSettings::isRoundRobin)
                .Add("concurrencyLimit", &PlaybackSettings::concurrencyLimit);
        }
    };

    // Fails the load with "pitchOffsetMin > pitchOffsetMax" and the cue's name.
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    bool isSpatial = false;
    SpatialSettings spatialSettings;
    PlaybackSettings playbackSettings;
};

}  // namespace Cobbleton::Audio
