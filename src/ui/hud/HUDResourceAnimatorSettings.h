#pragma once

#include <map>
#include <string>

#include "app/models/BaseSettings.h"
#include "world/utils/AnimationFollowComponent.h"

namespace Cobbleton::Ui {

// How rewards fly to the HUD, per kind of item: into how many groups an item is split at most, the
// delay between the launches of its groups and the flight
// ("Game/Settings/HUDResourceAnimatorSettings").
class HUDResourceAnimatorSettings final : public App::BaseSettings {
public:
    enum class Type { Gold = 0, Experience = 1, Resource = 2, Equipment = 3 };

    struct Settings {
        int maxGroupCount = 1;
        float delay = 0;
        // Its duration is the flight time.
        Utils::AnimationFollowComponent animationFollowComponent;
    };

    // {"GoldId", "ExperienceId", "settings": [{"type": "Gold", "maxGroupCount", "delay",
    //  "animationFollowComponent": {"duration", "splineAngleDispersion"}}]}.
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    // The settings of a kind; null without an entry.
    const Settings* Find(Type type) const {
        const auto found = settings.find(type);
        return found != settings.end() ? &found->second : nullptr;
    }

    std::string GoldId = "RES_GOLD";
    std::string ExperienceId = "RES_EXPERIENCE";
    std::map<Type, Settings> settings;
};

}  // namespace Cobbleton::Ui
