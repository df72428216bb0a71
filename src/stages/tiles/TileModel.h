#pragma once

#include <memory>
#include <string>
#include <vector>

#include "buildings/construction/ConstructionModel.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/ecs/Entity.h"

namespace Cobbleton::Stages {

class ITiledStageModel;

// One tile of an exploration stage: whether it is open, whether quest conditions still hold it
// and its construction, into which its price is paid.
class TileModel final : public Kestrel::Di::IInitializable, public Kestrel::IDisposable {
public:
    using Interfaces = Kestrel::Di::Types<Kestrel::Di::IInitializable, Kestrel::IDisposable>;
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<ITiledStageModel>, std::shared_ptr<Buildings::ConstructionModel>, std::string>;
    TileModel(std::shared_ptr<ITiledStageModel> stageModel, std::shared_ptr<Buildings::ConstructionModel> constructor,
              std::string id);
    ~TileModel() override;

    // Registers with the stage and listens to the construction.
    void Initialize() override;
    // Stops any payment and unregisters.
    void Dispose() override;

    const std::string& Id() const { return id; }
    bool IsEnabled() const { return !hasConditions && isEnabled; }
    bool IsLocked() const;
    bool IsConstraintsSatisfied() const;
    bool ShouldShowBuildingZone() const;
    bool HasConditions() const { return hasConditions; }
    const std::vector<Items::CountedEntityItem>& BuildCost() const { return constructor->BuildCost(); }
    const Buildings::ConstructionModel::CostMap& CostPaid() const { return constructor->CostPaid(); }
    Buildings::ConstructionModel& Construction() const { return *constructor; }

    // The raw built flag (set once the view opens the tile).
    bool Debug_IsEnabled() const { return isEnabled; }
    bool Debug_ForceShowBuildZones() const { return constructor->ForceShowBuildZones(); }
    bool Debug_HasBuildZones() const { return constructor->HasBuildingZones(); }
    void SetEnabled() { isEnabled = true; }

    // Restores the paid amounts; always raises OnTileCostsChanged, so the record is written again.
    void SetState(const Buildings::ConstructionModel::CostMap& costPaid);
    void StartBuildingTile(Kestrel::Ecs::Entity activator);
    void StopBuildingTile();
    // Each raises OnConditionsChanged only on a change.
    void AddConditions();
    void RemoveConditions();

    Kestrel::Event<> OnBuilt;
    Kestrel::Event<> OnTileCostsChanged;
    Kestrel::Event<> OnConditionsChanged;

    float openAnimationTime = 0.75f;
    float OpenAnimationTime() const { return openAnimationTime; }

private:
    std::shared_ptr<ITiledStageModel> stageModel;
    std::shared_ptr<Buildings::ConstructionModel> constructor;
    std::string id;
    bool isEnabled = false;
    bool hasConditions = false;
    bool registered = false;
    Kestrel::EventSubscription completeSubscription;
    Kestrel::EventSubscription costsSubscription;
};

}  // namespace Cobbleton::Stages
