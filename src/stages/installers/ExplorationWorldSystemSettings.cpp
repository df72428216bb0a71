#include "stages/installers/ExplorationWorldSystemSettings.h"

#include "buildings/upgrade/Upgrade.h"
#include "content/treasure/TreasureModels.h"
#include "core/assets/DataAssetFields.h"
#include "platform/di/Container.h"
#include "items/carry/CarryItem.h"
#include "items/inventory/InventorySettings.h"
#include "items/transactions/ItemTransactionSettings.h"
#include "units/Unit.h"
#include "units/interaction/InteractionComponents.h"
#include "units/interaction/PerformSystems.h"

namespace Cobbleton::Stages {

void ExplorationWorldSystemSettings::DeclareFields(
    Kestrel::Engine::FieldList<ExplorationWorldSystemSettings>& fields) {
    fields.Add("unitSettings", &ExplorationWorldSystemSettings::unitSettings)
        .Add("itemTransactionSettings", &ExplorationWorldSystemSettings::itemTransactionSettings)
        .Add("inventorySettings", &ExplorationWorldSystemSettings::inventorySettings)
        .Add("performSystemSettings", &ExplorationWorldSystemSettings::performSystemSettings)
        .Add("interactAnimationSettings", &ExplorationWorldSystemSettings::interactAnimationSettings)
        .Add("carryItemSettings", &ExplorationWorldSystemSettings::carryItemSettings)
        .Add("upgradeBuildingLocalizationSettings", &ExplorationWorldSystemSettings::upgradeBuildingLocalizationSettings)
        .Add("treasureSettings", &ExplorationWorldSystemSettings::treasureSettings);
}

void ExplorationWorldSystemSettings::BindGlobal(Kestrel::Di::Container& container) {
    if (unitSettings) {
        container.BindInstance(unitSettings);
    }
    if (itemTransactionSettings) {
        container.BindInstance(itemTransactionSettings);
    }
    if (treasureSettings) {
        container.BindInstance(treasureSettings);
    }
}

void ExplorationWorldSystemSettings::BindSubContainer(Kestrel::Di::Container& container) {
    if (inventorySettings) {
        container.BindInstance(inventorySettings);
    }
    if (performSystemSettings) {
        container.BindInstance(performSystemSettings);
    }
    if (interactAnimationSettings) {
        container.BindInstance(interactAnimationSettings);
    }
    if (carryItemSettings) {
        container.BindInstance(carryItemSettings);
    }
    if (upgradeBuildingLocalizationSettings) {
        container.BindInstance(upgradeBuildingLocalizationSettings);
    }
}

}  // namespace Cobbleton::Stages
