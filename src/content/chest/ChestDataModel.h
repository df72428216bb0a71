#pragma once

#include <vector>

#include "app/models/ModelLink.h"
#include "items/components/CountedItems.h"
#include "items/components/ItemDataModels.h"
#include "stages/worldobjects/WorldObjectDataModel.h"

namespace Kestrel {
class DataAssetRegistry;
}

namespace Cobbleton::Content {

// A kind of chest: what it holds and, optionally, what it costs to open.
class ChestDataModel final : public Stages::WorldObjectDataModel {
public:
    // {"item": "<item model id>", "count": n}.
    struct Item {
        App::ModelLink<Items::ItemDataModel> item;
        int count = 0;

        void ReadJson(const Kestrel::Json::Reader& reader);
        Items::CountedItem ToCountedItem() const;
    };

    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::vector<Item> reward;
    bool hasPrice = false;
    Item price;
};

void RegisterChestDataAssets(Kestrel::DataAssetRegistry& registry);

}  // namespace Cobbleton::Content
