#pragma once

#include <memory>
#include <vector>

#include "app/models/BaseSettings.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/math/AnimationCurve.h"

namespace Cobbleton::App {
class IModelsRepository;
}

namespace Cobbleton::Ui {

// The loading screen's texts and animation. In the pack (models): {"type": "LoadingScreenSettings",
// "downloadingHint": {"table", "entry"}, "texts": [{...}], "timeToNextText": 4, "animatedProgress": 0.75,
// "animationCurve": [{"time", "value", "inTangent", "outTangent"}]}.
class LoadingScreenSettings final : public App::BaseSettings {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    // Argument 0: megabytes downloaded, 1: megabytes in total.
    Kestrel::Engine::LocalizedString downloadingHint;
    std::vector<Kestrel::Engine::LocalizedString> texts;
    float timeToNextText = 3;
    // Where the fake fill stops; also the share of the first progress slice.
    float animatedProgress = 0.75F;
    // The ease of every bar animation; its last key's time is the duration.
    Kestrel::Engine::AnimationCurve animationCurve = Kestrel::Engine::AnimationCurve::Linear(0, 0, 0.5F, 1);
};

// The pack's settings from the repository, or null while the data models have not loaded yet.
std::shared_ptr<LoadingScreenSettings> ReadLoadingScreenSettings(
    const std::shared_ptr<App::IModelsRepository>& repository);

}  // namespace Cobbleton::Ui
