#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/models/ModelLink.h"
#include "combat/modifications/IModification.h"
#include "combat/modifications/IModificationData.h"
#include "items/components/CountedItems.h"
#include "items/components/ItemDataModels.h"
#include "stages/worldobjects/WorldObjectDataModel.h"
#include "units/fsm/UnitFsmState.h"

namespace Kestrel {
class DataAssetRegistry;
}

namespace Cobbleton::Combat {

// A kind of turret: its building price, its clip and reloads, how fast it turns, its state graph
// and its weapon.
class TurretModel final : public Stages::WorldObjectDataModel {
public:
    // {"item": "<item model id>", "count": n}.
    struct PriceItem {
        App::ModelLink<Items::ItemDataModel> item;
        int count = 0;

        void ReadJson(const Kestrel::Json::Reader& reader);
    };

    static std::vector<Items::CountedItem> ToCountedItems(const std::vector<PriceItem>& price);

    void ReadJson(const Kestrel::Json::Reader& reader) override;

    // A clip of 0 or less shoots without end.
    bool LimitedShots() const { return shotsBeforeReload > 0; }

    std::vector<PriceItem> buildingPrice;
    float rotationSpeed = 30;
    int shotsBeforeReload = 10;
    float reloadTime = 0;
    std::vector<PriceItem> reloadPrice;
    App::ModelLink<Units::UnitFsmState> state;
    std::vector<std::shared_ptr<IModificationData>> modifications;
};

// What every turret of one model shares, loaded once per model.
struct TurretTemplate {
    std::string id;
    int shotsBeforeReload = 0;
    float reloadTime = 0;
    float rotationSpeed = 0;
    std::vector<Items::CountedEntityItem> repairPrice;
    std::vector<Items::CountedEntityItem> reloadPrice;
    ModificationArray modifications;
    std::shared_ptr<Units::UnitFsmState> state;
};

void RegisterTurretDataAssets(Kestrel::DataAssetRegistry& registry);

}  // namespace Cobbleton::Combat
