/*
 * Describes how a site's settings are read from and copied between scene data. Most fields map
 * straight to members, but the price goes through its own reader, which checks the whole list for
 * repeated items while building it. The model keys the amounts owed by item id and relies on that
 * uniqueness.
 */
#include "buildings/construction/ConstructionSettings.h"

#include <fmt/format.h>

#include "core/assets/DataAssetFields.h"
#include "items/components/ItemDataModels.h"
#include "world/conditions/IConditionData.h"

namespace Cobbleton::Buildings {

namespace {

// One entry of a price in a scene file: {"itemData": "RES_WOOD", "count": 5}.
struct CountedItemField {
    std::shared_ptr<Items::ItemDataModel> itemData;
    int count = 0;

    static void DeclareFields(Kestrel::Engine::FieldList<CountedItemField>& fields) {
        fields.Add("itemData", &CountedItemField::itemData).Add("count", &CountedItemField::count);
    }
};

// An item twice in one price would be paid into one entry of what is left: the file fails instead.
void ReadBuildCost(ConstructionSettings& settings, const Kestrel::Engine::FieldValue& value) {
    std::vector<CountedItemField> entries;
    value.Read(entries);
    // The list read from the file replaces earlier entries instead of adding to them.
    settings.buildCostData.clear();
    for (const auto& entry : entries) {
        for (const auto& earlier : settings.buildCostData) {
            // Entries without an item are not compared, so several of them may stand in one price;
            // the model skips them.
            if (entry.itemData && earlier.item && earlier.item->Id() == entry.itemData->Id()) {
                value.Fail(fmt::format("the item \"{}\" is listed twice", entry.itemData->Id()));
            }
        }
        settings.buildCostData.push_back({entry.itemData, entry.count});
    }
}

}  // namespace

void ConstructionSettings::DeclareFields(Kestrel::Engine::FieldList<ConstructionSettings>& fields) {
    fields.Add("conditions", &ConstructionSettings::conditions)
        .Add("buildCostData", &ReadBuildCost,
             [](const ConstructionSettings& from, ConstructionSettings& to, const Kestrel::Engine::CopyMap&) {
                 // A field with its own reader brings its own copy step. The entries are copied,
                 // while the item models they point to stay shared.
                 to.buildCostData = from.buildCostData;
             })
        .Add("animationCurve", &ConstructionSettings::animationCurve)
        .Add("multiplier", &ConstructionSettings::multiplier)
        .Add("stepTime", &ConstructionSettings::stepTime)
        .Add("isUnlocked", &ConstructionSettings::isUnlocked)
        .Add("forceShowBuildZones", &ConstructionSettings::forceShowBuildZones);
}

}  // namespace Cobbleton::Buildings
