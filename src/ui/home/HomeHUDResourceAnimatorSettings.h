#pragma once

#include <string>
#include <vector>

#include "app/models/BaseSettings.h"
#include "world/utils/AnimationFollowComponent.h"

namespace Cobbleton::Ui {

// How the home HUD's resource icons fly from a carriage: per item, the most flights it is split
// into and the path of one flight; `delay` is the time between two consecutive launches.
class HomeHUDResourceAnimatorSettings final : public App::BaseSettings {
public:
    struct Settings {
        // The item data model's id.
        std::string id;
        int maxGroupCount = 1;
        Utils::AnimationFollowComponent animationFollowComponent;
        const std::string& Id() const { return id; }
    };

    // {"settings": [{"id", "maxGroupCount", "animationFollowComponent": {"duration",
    //  "splineAngleDispersion"}}], "delay"}.
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    // The first entry for the id; null without one.
    const Settings* Find(const std::string& itemId) const;

    std::vector<Settings> settings;
    float delay = 0;
};

}  // namespace Cobbleton::Ui
