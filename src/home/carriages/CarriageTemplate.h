#pragma once

#include <memory>
#include <string>
#include <vector>

#include "items/components/CountedItems.h"
#include "platform/engine/localization/LocalizedString.h"
#include "stages/train/TrainDataModels.h"

namespace Kestrel::Engine {
class GameObject;
class Sprite;
}  // namespace Kestrel::Engine

namespace Cobbleton::Audio {
class SfxCue;
}

namespace Cobbleton::Home {

class CarriageSkin;

// On the template entity of a carriage model (and of the locomotive): its levels and what its
// windows show.
struct CarriageTemplate {
    struct Level {
        // What reaching this level costs; for level 0 the build price.
        std::vector<Items::CountedEntityItem> upgradePrice;
        int constructionTime = 0;
        std::shared_ptr<CarriageSkin> skinPrefab;
        std::vector<Stages::CarriageDataModel::UpgradeDescription> upgradeDescription;
        // The 0-based locomotive level this level needs.
        int locomotiveLevelIndexRequirement = 0;
    };

    std::string modelId;
    std::vector<Level> levels;
    Kestrel::Engine::LocalizedString title;
    Kestrel::Engine::LocalizedString description;
    std::shared_ptr<Kestrel::Engine::GameObject> windowModulePrefab;
    std::shared_ptr<Kestrel::Engine::GameObject> tabViewPrefab;
    std::shared_ptr<Kestrel::Engine::GameObject> stateViewPrefab;
    std::shared_ptr<Kestrel::Engine::Sprite> contextIcon;
    // Played when the carriage window shows the carriage.
    std::shared_ptr<Audio::SfxCue> welcomeSound;
};

}  // namespace Cobbleton::Home
