#pragma once

#include <memory>
#include <string>

namespace Kestrel::Engine {
class GameObject;
}

namespace Cobbleton::Audio {
class MusicCue;
}

namespace Cobbleton::Content {

// A comic ready to show, copied whole between components.
struct ComicsData {
    std::string comicsRef;
    // Instantiated once per showing.
    std::shared_ptr<Kestrel::Engine::GameObject> comicsContentPrefab;
    int totalSteps = 0;
    std::string musicCueRef;
    std::shared_ptr<Audio::MusicCue> musicCue;  // or none
};

}  // namespace Cobbleton::Content
