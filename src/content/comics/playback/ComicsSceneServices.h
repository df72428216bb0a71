#pragma once

#include <memory>

namespace Cobbleton::Audio {
class IAmbienceController;
class IMusicPlayer;
}  // namespace Cobbleton::Audio

namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}

namespace Cobbleton::Content {

// What the comics scene controller drives besides the scene; any may be none.
struct ComicsSceneServices {
    std::shared_ptr<Audio::IMusicPlayer> musicPlayer;
    std::shared_ptr<Audio::IAmbienceController> ambience;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analytics;
};

}  // namespace Cobbleton::Content
