#pragma once

#include <vector>

#include "app/models/BaseSettings.h"
#include "app/models/ModelLink.h"
#include "items/components/CountedItems.h"
#include "items/components/ItemDataModels.h"
#include "world/systems/BaseSystemSettings.h"

namespace Cobbleton::Items {

// A counted item of the editor data: {"itemData": "<model id>", "count": n}.
struct CountedItemData {
    void ReadJson(const Kestrel::Json::Reader& reader);
    CountedItem Get() const { return CountedItem{itemData.Get(), count}; }

    App::ModelLink<ItemDataModel> itemData;
    int count = 0;
};

// "Game/Settings/InventorySettings": what a clean start grants.
class InventorySettings final : public App::BaseSettings, public Ecs::Systems::BaseSystemSettings {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;
    // The start items with their bound models, in order.
    std::vector<CountedItem> StartItems() const;

    std::vector<CountedItemData> startItems;
};

}  // namespace Cobbleton::Items
