/*
 * Declares the scene fields of the exploration stage's settings and binds those that are set,
 * split between two containers. Both bind methods go through BindIfSet, so an empty pointer leaves
 * its contract free.
 */
#include "stages/installers/ExplorationWorldSystemSettings.h"

#include "buildings/upgrade/Upgrade.h"
#include "content/treasure/TreasureModels.h"
#include "core/assets/DataAssetFields.h"
#include "platform/di/Container.h"
#include "home/settings/HomeSettings.h"
#include "items/carry/CarryItem.h"
#include "items/containers/ResourceContainerDataModel.h"
#include "items/inventory/InventorySettings.h"
#include "items/transactions/ItemTransactionSettings.h"
#include "units/Unit.h"
#include "units/interaction/InteractionComponents.h"
#include "units/interaction/PerformSystems.h"

namespace Cobbleton::Stages {

namespace {

template <class T>
void BindIfSet(Kestrel::Di::Container& container, const std::shared_ptr<T>& settings) {
    // An empty pointer must not be bound as an instance: ExplorationWorldSystemsInstaller tests
    // some of these same pointers and binds its own fallback for an empty one, which would then
    // meet a second binding.
    if (settings) {
        container.BindInstance(settings);
    }
}

}  // namespace

void ExplorationWorldSystemSettings::DeclareFields(
    Kestrel::Engine::FieldList<ExplorationWorldSystemSettings>& fields) {
    // The strings are the keys scene data uses, so a member can be renamed freely, but a changed
    // key no longer matches existing scenes.
    fields.Add("unitSettings", &ExplorationWorldSystemSettings::unitSettings)
        .Add("treasureSettings", &ExplorationWorldSystemSettings::treasureSettings)
        .Add("carryItemSettings", &ExplorationWorldSystemSettings::carryItemSettings)
        .Add("itemTransactionSettings", &ExplorationWorldSystemSettings::itemTransactionSettings)
        .Add("homeSettings", &ExplorationWorldSystemSettings::homeSettings)
        .Add("inventorySettings", &ExplorationWorldSystemSettings::inventorySettings)
        .Add("performSystemSettings", &ExplorationWorldSystemSettings::performSystemSettings)
        .Add("resourceContainerSettings", &ExplorationWorldSystemSettings::resourceContainerSettings)
        .Add("interactAnimationSettings", &ExplorationWorldSystemSettings::interactAnimationSettings)
        .Add("upgradeBuildingLocalizationSettings", &ExplorationWorldSystemSettings::upgradeBuildingLocalizationSettings);
}

void ExplorationWorldSystemSettings::BindGlobal(Kestrel::Di::Container& container) {
    BindIfSet(container, unitSettings);
    BindIfSet(container, treasureSettings);
    BindIfSet(container, carryItemSettings);
    BindIfSet(container, itemTransactionSettings);
    BindIfSet(container, homeSettings);
}

void ExplorationWorldSystemSettings::BindSubContainer(Kestrel::Di::Container& container) {
    // BindMainSystemGroup calls this with the system group's container, so services of the stage's
    // outer container can't resolve these five.
    BindIfSet(container, inventorySettings);
    BindIfSet(container, performSystemSettings);
    BindIfSet(container, resourceContainerSettings);
    BindIfSet(container, interactAnimationSettings);
    BindIfSet(container, upgradeBuildingLocalizationSettings);
}

}  // namespace Cobbleton::Stages
