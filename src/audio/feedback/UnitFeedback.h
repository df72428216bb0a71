#pragma once

#include <map>
#include <memory>
#include <string>

#include "app/models/BaseSettings.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Audio {

// The gameplay moments that play a haptic and sound feedback. (The full list comes with the feedbacks.)
enum class FeedbackActionType { Gather = 1, Build = 4, BuildTile = 6, Rescue = 12, PickupItem = 13 };

// The sound cues of a unit's gameplay moments: its default cue set (by name) and the cues that
// worn items put in place of it, by moment.
struct UnitFeedback {
    std::string defaultFeedback;
    std::map<FeedbackActionType, std::string> audioFeedback;

    UnitFeedback Copy() const { return *this; }
};

// The sound cues of the player's unit when no worn item overrides them
// ("Settings/PlayerAudioFeedbackSettings").
class PlayerAudioFeedbackSettings final : public App::BaseSettings {
public:
    std::string defaultFeedback;

    void ReadJson(const Kestrel::Json::Reader& reader) override {
        BaseSettings::ReadJson(reader);
        reader("defaultFeedback", defaultFeedback);
    }
};

}  // namespace Cobbleton::Audio
