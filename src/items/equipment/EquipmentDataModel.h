#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/models/BaseDataState.h"
#include "app/models/ModelLink.h"
#include "items/components/ItemDataModels.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/scenes/AssetReference.h"
#include "units/stats/Stats.h"

namespace Cobbleton::Combat {
class IModificationData;
}

namespace Cobbleton::Items {

// One level of an equipment kind: the stat bonus of the wearer and its modifications.
struct EquipmentLevelData {
    std::string id;
    Units::Stats bonus;
    std::vector<std::shared_ptr<Combat::IModificationData>> modifications;

    // "id", "bonus", "modifications".
    void ReadJson(const Kestrel::Json::Reader& reader);
};

struct NewEquipmentSettings {
    Kestrel::Engine::AssetReference sprite;
    void ReadJson(const Kestrel::Json::Reader& reader);
};

struct EquipmentDescription {
    Kestrel::Engine::LocalizedString name;
    Kestrel::Engine::LocalizedString description;
    bool shouldOpenNewEquipmentWindow = false;
    NewEquipmentSettings newEquipmentWindowSettings;
    void ReadJson(const Kestrel::Json::Reader& reader);
};

// A weapon, armour or helmet kind: one skin for every level, and its ordered levels.
class EquipmentDataModel final : public WearableDataModel {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    Kestrel::Engine::AssetReference wearablePrefab;
    bool shouldAutoEquip = false;
    EquipmentDescription description;
    std::vector<EquipmentLevelData> levels;

    // The editor's naming: "Level {n}" with the 1-based position.
    void UpdateLevels();
};

// An equipment item of the new-game player data.
class EquipmentDataState final : public App::BaseDataState {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    App::ModelLink<EquipmentDataModel> model;
    int level = 0;
    bool worn = false;
};

}  // namespace Cobbleton::Items
