#pragma once

#include <string>
#include <vector>

#include "app/models/BaseDataModel.h"
#include "home/components/InhabitantRole.h"
#include "items/inventory/InventorySettings.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/scenes/AssetReference.h"

namespace Cobbleton::Home {

// The data model of an inhabitant living on the train ("INH_HOME_..."): its figure, role and
// levels. Read with the carriage models (stages/train), so that every target linking the
// stages resolves links to it.
class InhabitantHomeDataModel : public App::BaseDataModel {
public:
    struct Level {
        void ReadJson(const Kestrel::Json::Reader& reader);

        std::string id;
        // Added to a factory's output per cycle while the inhabitant works there.
        int productivity = 0;
        // Counted from 1.
        int receptionLevelRequired = 1;
        // What reaching this level costs.
        std::vector<Items::CountedItemData> price;
    };

    void ReadJson(const Kestrel::Json::Reader& reader) override;
    // Editor tool: ids "Level 1", "Level 2", ... in order.
    void UpdateLevels();

    Kestrel::Engine::AssetReference icon;
    Kestrel::Engine::AssetReference skin;
    Kestrel::Engine::LocalizedString inhabitantName;
    InhabitantRole role = InhabitantRole::Any;
    std::vector<Level> levels;
};

}  // namespace Cobbleton::Home
