#pragma once

#include <memory>
#include <string>

#include "audio/IAudioScheduler.h"
#include "platform/di/Inject.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {
class Transform;
}

namespace Cobbleton::Audio {

// The one entry of every sound effect: hands a cue to the scheduler at a transform. The container
// gives a new one per request.
class AudioCueSource {
public:
    // How a container plays its cue.
    struct State {
        bool forcePlayback = false;
        bool shouldOverridePlaybackSettings = false;
        SfxCue::PlaybackSettings overridePlaybackSettings;

        static void DeclareFields(Kestrel::Engine::FieldList<State>& fields);
    };

    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<IAudioScheduler>>;
    explicit AudioCueSource(std::shared_ptr<IAudioScheduler> scheduler) : scheduler(std::move(scheduler)) {}

    // A request without a cue plays nothing.
    void Handle(const std::shared_ptr<SfxCue>& cue, const State& state, const Kestrel::Engine::Transform& source);
    void Handle(const std::shared_ptr<SfxCue>& cue, const State& state, const Kestrel::Engine::Transform& source,
                IAudioScheduler::PlaybackHandler& handler);

private:
    std::shared_ptr<IAudioScheduler> scheduler;
};

// A sound named in a settings file: the playback state and the cue's name.
struct SFXSettings {
    std::string state;
    std::string cue;

    static void DeclareFields(Kestrel::Engine::FieldList<SFXSettings>& fields) {
        fields.Add("state", &SFXSettings::state).Add("cue", &SFXSettings::cue);
    }
};

// The scene object through which a tile plays its opening sound (files name it "AudioCueSource").
// Its cue is named by text in the tile settings, which no cue asset answers yet: it keeps the last
// request and counts them.
class AudioCueSourceComponent final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<AudioCueSourceComponent>&) {}

    void Handle(const std::string& cue, const std::string& state, Kestrel::Engine::Transform& at);

    std::string lastCue;
    std::string lastState;
    Kestrel::Engine::Vector3 lastPosition;
    int played = 0;
};

}  // namespace Cobbleton::Audio
