#pragma once

#include <vector>

#include "home/components/InhabitantRole.h"
#include "items/components/CountedItems.h"
#include "platform/engine/localization/LocalizedString.h"
#include "stages/train/TrainDataModels.h"

namespace Cobbleton::Home {

// On a factory carriage's template entity: what each level produces, how fast, how much it holds
// and how many may work there.
struct FactoryTemplate {
    struct Level {
        // The item made and its base count per cycle.
        Items::CountedEntityItem resource;
        // Seconds per cycle.
        float duration = 0;
        int capacity = 0;
        int crew = 0;
        std::vector<Stages::CarriageDataModel::UpgradeDescription> upgradeDescription;
    };
    std::vector<Level> levels;
    InhabitantRole inhabitantRole = InhabitantRole::Any;
    Kestrel::Engine::LocalizedString failedToStoreMessage;
};

}  // namespace Cobbleton::Home
