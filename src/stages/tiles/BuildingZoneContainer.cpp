/*
 * Gathers the building zones under a tile into two parallel lists and hides their objects.
 */
#include "stages/tiles/BuildingZoneContainer.h"

#include "buildings/construction/TileBuildingZoneProvider.h"

namespace Cobbleton::Stages {

void BuildingZoneContainer::Init() {
    std::vector<Buildings::TileBuildingZoneProvider*> providers;
    GetGameObject().GetComponentsInChildren(providers, true);
    // Index i means the same provider in both lists. With three providers and no balloon parent on
    // the second, conditionBalloons[1] stays empty rather than shifting the third.
    zones.assign(providers.size(), {});
    conditionBalloons.assign(providers.size(), {});
    for (std::size_t i = 0; i < providers.size(); ++i) {
        zones[i] = providers[i]->priceContainer;
        conditionBalloons[i] = providers[i]->conditionBalloonParent;
        for (auto* object : {zones[i].Get(), conditionBalloons[i].Get()}) {
            if (object != nullptr) {
                object->SetActive(false);
            }
        }
    }
}

}  // namespace Cobbleton::Stages
