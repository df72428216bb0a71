#pragma once

#include <memory>

#include "platform/engine/scenes/Fields.h"
#include "world/IWorldSystemSettings.h"

namespace Cobbleton::Units {
class InteractAnimationSettings;
class PerformSystemSettings;
class UnitSettings;
}  // namespace Cobbleton::Units
namespace Cobbleton::Items {
class CarryItemSettings;
class InventorySettings;
class ItemTransactionSettings;
class ResourceContainerSettings;
}  // namespace Cobbleton::Items

namespace Cobbleton::Home {
class HomeSettings;
}

namespace Cobbleton::Buildings {
class UpgradeBuildingLocalizationSettings;
}

namespace Cobbleton::Content {
class TreasureSettings;
}

namespace Cobbleton::Stages {

// The settings an exploration stage's system list reads, set in the stage's installer. The first
// group is bound into the stage's container (BindGlobal), the second into the system group's own
// container (BindSubContainer). Each is bound as the given instance; one left empty is not bound.
struct ExplorationWorldSystemSettings final : Ecs::IWorldSystemSettings {
    static void DeclareFields(Kestrel::Engine::FieldList<ExplorationWorldSystemSettings>& fields);

    void BindGlobal(Kestrel::Di::Container& container) override;
    void BindSubContainer(Kestrel::Di::Container& container);

    // Bound into the stage's container; unset ones fall back to the models repository's (the
    // carried items' and the home's: a pack without them keeps their defaults).
    std::shared_ptr<Units::UnitSettings> unitSettings;
    std::shared_ptr<Content::TreasureSettings> treasureSettings;
    std::shared_ptr<Items::CarryItemSettings> carryItemSettings;
    std::shared_ptr<Items::ItemTransactionSettings> itemTransactionSettings;
    std::shared_ptr<Home::HomeSettings> homeSettings;
    // Bound into the system group's container.
    std::shared_ptr<Items::InventorySettings> inventorySettings;
    std::shared_ptr<Units::PerformSystemSettings> performSystemSettings;
    std::shared_ptr<Items::ResourceContainerSettings> resourceContainerSettings;
    std::shared_ptr<Units::InteractAnimationSettings> interactAnimationSettings;
    std::shared_ptr<Buildings::UpgradeBuildingLocalizationSettings> upgradeBuildingLocalizationSettings;
};

}  // namespace Cobbleton::Stages
