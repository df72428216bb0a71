#pragma once

#include <memory>
#include <string>

#include "audio/AudioCue.h"
#include "platform/async/Task.h"
#include "platform/engine/scenes/AssetReference.h"

namespace Cobbleton::Audio {

class CrossfadeTransition;

// A music theme: a set of clips at one volume.
// In the pack: {"type": "MusicCue", "audioClips": [{"name": "Meadow_1", "length": 90}], "playbackSettings": {"volume": 0.8}}.
class MusicCue final : public AudioCue {
public:
    struct PlaybackSettings {
        float volume = 1;
        void ReadJson(const Kestrel::Json::Reader& reader);
    };

    void ReadJson(const Kestrel::Json::Reader& reader) override;

    PlaybackSettings playbackSettings;
};

// The game's music as a stack of themes; the top one plays. A null transition is the default one.
class IMusicPlayer {
public:
    virtual ~IMusicPlayer() = default;
    virtual void Mute() = 0;
    virtual void Resume() = 0;
    virtual Kestrel::Task<> LoadAndPlay(const Kestrel::Engine::AssetReference& musicReference,
                                        std::shared_ptr<CrossfadeTransition> transition,
                                        Kestrel::CancellationToken token) = 0;
    virtual void Play(std::shared_ptr<MusicCue> cue, std::shared_ptr<CrossfadeTransition> transition) = 0;
    // No cue, or the playing one: pops the top theme. Another cue: takes that cue's themes out from
    // under the top, silently.
    virtual void Pop(std::shared_ptr<MusicCue> cue, std::shared_ptr<CrossfadeTransition> transition,
                     Kestrel::CancellationToken token) = 0;
    virtual void Unload() = 0;
};

// A music zone of the scene, switched by its category (the category asset's name).
class IMusicZone {
public:
    virtual ~IMusicZone() = default;
    virtual const std::string& CategoryId() const = 0;
    virtual void Enable() = 0;
    virtual void Disable() = 0;
};

class IMusicZoneController {
public:
    virtual ~IMusicZoneController() = default;
    virtual void Register(IMusicZone& zone) = 0;
    virtual void Unregister(IMusicZone& zone) = 0;
    virtual void EnableZone(const std::string& category) = 0;
    virtual void DisableZone(const std::string& category) = 0;
};

}  // namespace Cobbleton::Audio
