#pragma once

#include <memory>
#include <string>

#include "audio/AudioCue.h"
#include "platform/engine/math/Vector2.h"

namespace Cobbleton::Audio {

// The looping sound of a place.
// In the pack: {"type": "AmbienceCue", "clip": {"name": "River", "length": 12}, "playbackSettings":
// {"volume": 0.7, "audioMixerGroup": "Master/SFX", "loop": true, "bypassReverbZones": false, "bypassEffects": false}}.
class AmbienceCue final : public Kestrel::DataAsset {
public:
    struct PlaybackSettings {
        float volume = 1;
        std::string audioMixerGroup;
        bool loop = true;
        bool bypassReverbZones = false;
        bool bypassEffects = false;
        void ReadJson(const Kestrel::Json::Reader& reader);
    };

    void ReadJson(const Kestrel::Json::Reader& reader) override;

    const std::string& ID() const { return Name(); }

    std::shared_ptr<Kestrel::Engine::AudioClip> clip;
    PlaybackSettings playbackSettings;
};

class IAmbienceZone {
public:
    virtual ~IAmbienceZone() = default;
    virtual const AmbienceCue* Cue() const = 0;
    // x and z of the zone's place.
    virtual Kestrel::Engine::Vector2 Position() const = 0;
    virtual const SpatialSettings& GetSpatialSettings() const = 0;
};

class IAmbienceController {
public:
    virtual ~IAmbienceController() = default;
    virtual void Enable() = 0;
    // Returns the source of every registered zone.
    virtual void Disable() = 0;
    virtual void MuteZones() = 0;
    virtual void ResumeZones() = 0;
    virtual void RegisterZone(IAmbienceZone& zone) = 0;
    // Returns its source first.
    virtual void UnregisterZone(IAmbienceZone& zone) = 0;
    // Returns the sources of the zones it drops.
    virtual void ClearZones() = 0;
};

}  // namespace Cobbleton::Audio
