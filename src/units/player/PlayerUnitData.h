#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/models/ModelLink.h"
#include "items/components/ItemDataModels.h"
#include "units/UnitDataModel.h"
#include "units/fsm/UnitFsmState.h"

namespace Cobbleton::Units {

// A level of the player: its stats, how fast health comes back in and out of battle (points per
// second, may be fractional) and the price that reaches it ("price": {"itemData", "count"}; a count
// of 0, or no price, makes it free).
class PlayerLevel final : public Level {
public:
    float battleHealthRegen = 0;
    float idleHealthRegen = 0;
    App::ModelLink<Items::ItemDataModel> priceItem;
    int priceCount = 0;

    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

// The player's unit model ("UNIT_PLAYER_NEW").
class PlayerUnitDataModel final : public UnitDataModel {
public:
    PlayerUnitDataModel();

    App::ModelLink<UnitFsmState> state;
    Kestrel::Engine::AssetReference unitPrefab;
    std::vector<PlayerLevel> levels;

    std::shared_ptr<UnitFsmState> State() const override { return state.Get(); }
    std::vector<const Level*> Levels() const override;
    std::vector<Kestrel::Engine::AssetReference> UnitPrefabs() const override { return {unitPrefab}; }
    // Names every level "Level N" by its 1-based position.
    void UpdateLevels();

    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

// An equipment item the player starts with.
struct EquipmentDataStateEntry {
    std::string uid;
    App::ModelLink<App::BaseDataModel> model;
    int level = 0;
    bool worn = false;

    void ReadJson(const Kestrel::Json::Reader& reader);
};

// A tool the player starts with.
struct ToolDataStateEntry {
    std::string uid;
    App::ModelLink<App::BaseDataModel> model;
    int level = 0;

    void ReadJson(const Kestrel::Json::Reader& reader);
};

// The player's initial state ("UNIT_PLAYER_STATE"), converted into the first saved unit. The lists
// are none when the file leaves them out, which the conversion refuses.
class PlayerUnitDataState final : public UnitDataState {
public:
    App::ModelLink<PlayerUnitDataModel> player;
    std::optional<std::vector<EquipmentDataStateEntry>> equipment;
    std::optional<std::vector<ToolDataStateEntry>> tools;
    std::optional<std::vector<App::ModelLink<App::BaseDataModel>>> oncePickedUpEquipment;

    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

}  // namespace Cobbleton::Units
