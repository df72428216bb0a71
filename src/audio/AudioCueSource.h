#pragma once

#include <string>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Audio {

// A sound effect and the playback state it plays with.
struct SFXSettings {
    std::string state;
    std::string cue;

    static void DeclareFields(Kestrel::Engine::FieldList<SFXSettings>& fields) {
        fields.Add("state", &SFXSettings::state).Add("cue", &SFXSettings::cue);
    }
};

// Plays sound cues at a place. Until the audio playback lands it keeps the last cue asked for.
class AudioCueSource : public Kestrel::Engine::Component {
public:
    virtual void Handle(const std::string& cue, const std::string& state, Kestrel::Engine::Transform& at) {
        lastCue = cue;
        lastState = state;
        lastPosition = at.Position();
        ++played;
    }

    std::string lastCue;
    std::string lastState;
    Kestrel::Engine::Vector3 lastPosition;
    int played = 0;
};

}  // namespace Cobbleton::Audio
