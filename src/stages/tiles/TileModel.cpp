/*
 * Ties a tile to its stage and to the construction that collects its price. Initialize registers
 * the tile and passes the construction's events on as the tile's own; Dispose undoes both. Two
 * flags, one for conditions and one for being open, decide together with the price whether the
 * tile is locked, can be built or shows its building zone.
 */
#include "stages/tiles/TileModel.h"

#include "platform/engine/Debug.h"
#include "stages/tiles/ITiledStageModel.h"

namespace Cobbleton::Stages {

TileModel::TileModel(std::shared_ptr<ITiledStageModel> stageModel,
                     std::shared_ptr<Buildings::ConstructionModel> constructor, std::string id)
    : stageModel(std::move(stageModel)), constructor(std::move(constructor)), id(std::move(id)) {}

// The event handlers capture this, so they must be removed before the object goes, even if nobody
// called Dispose.
TileModel::~TileModel() {
    Dispose();
}

void TileModel::Initialize() {
    if (registered) {
        return;
    }
    registered = true;
    stageModel->AddTile(*this);
    completeSubscription = constructor->OnComplete.Add([this] { OnBuilt.Raise(); });
    costsSubscription = constructor->OnCostsChanged.Add([this] { OnTileCostsChanged.Raise(); });
}

void TileModel::Dispose() {
    if (!registered) {
        return;
    }
    registered = false;
    constructor->Deactivate();
    stageModel->RemoveTile(*this);
    constructor->OnComplete.Remove(completeSubscription);
    constructor->OnCostsChanged.Remove(costsSubscription);
}

// Conditions lock the tile whatever was paid. Without them, a tile locked by price is released
// once its construction is paid off.
bool TileModel::IsLocked() const {
    return hasConditions || (stageModel->IsTileLockedByPrice(id) && !constructor->IsPaidOff());
}

bool TileModel::IsConstraintsSatisfied() const {
    return stageModel->IsConstraintsSatisfied(id);
}

// A tile held by conditions shows its zone only when that is forced. Otherwise the zone is for a
// tile that has one, is not open yet and is still locked by an unpaid price.
bool TileModel::ShouldShowBuildingZone() const {
    if (hasConditions && !constructor->ForceShowBuildZones()) {
        return false;
    }
    if (isEnabled || !constructor->HasBuildingZones()) {
        return false;
    }
    return IsLocked();
}

void TileModel::SetState(const Buildings::ConstructionModel::CostMap& costPaid) {
    constructor->SetState(costPaid);
    OnTileCostsChanged.Raise();
}

void TileModel::StartBuildingTile(Kestrel::Ecs::Entity activator) {
    if (hasConditions) {
        Kestrel::Engine::Debug::Log("Tile locked, cannot build");
        return;
    }
    if (isEnabled) {
        Kestrel::Engine::Debug::LogWarning("Tile already built");
        return;
    }
    constructor->Activate(activator).Forget();
}

void TileModel::StopBuildingTile() {
    constructor->Deactivate();
}

void TileModel::AddConditions() {
    if (hasConditions) {
        return;
    }
    hasConditions = true;
    OnConditionsChanged.Raise();
}

void TileModel::RemoveConditions() {
    if (!hasConditions) {
        return;
    }
    hasConditions = false;
    OnConditionsChanged.Raise();
}

}  // namespace Cobbleton::Stages
