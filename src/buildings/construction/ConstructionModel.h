#pragma once

#include <memory>
#include <string>
#include <vector>

#include "buildings/construction/ConstructionSettings.h"
#include "platform/base/Event.h"
#include "platform/base/OrderedDictionary.h"
#include "platform/di/Lifecycle.h"
#include "platform/ecs/Entity.h"

namespace Cobbleton::Buildings {

// A construction site's price: what is left and what is paid, per item. The payment run (taking
// resources from a unit standing in a zone) comes with the construction sites; until then
// `Activate` and `Deactivate` do nothing and the loaded price is empty.
class ConstructionModel : public Kestrel::Di::IInitializable {
public:
    using CostMap = Kestrel::OrderedDictionary<std::string, int>;

    ConstructionModel(std::shared_ptr<const ConstructionSettings> settings, std::string constructionId);

    void Initialize() override;

    // Adds the amounts to what is paid and recomputes what is left from the price.
    void SetState(const CostMap& paid);
    virtual void Activate(Kestrel::Ecs::Entity activator);
    virtual void Deactivate();

    const CostMap& CostLeft() const { return costLeft; }
    const CostMap& CostPaid() const { return costPaid; }
    const std::vector<Items::CountedEntityItem>& BuildCost() const { return buildCost; }
    // Every entry of what is left is 0 (so also with no price).
    bool IsPaidOff() const;
    bool HasBuildingZones() const { return !settings->isUnlocked; }
    bool ForceShowBuildZones() const { return settings->forceShowBuildZones; }
    const std::string& ConstructionId() const { return constructionId; }

    // Raised once the price is paid off.
    Kestrel::Event<> OnComplete;
    // Raised after every payment of one item.
    Kestrel::Event<> OnCostsChanged;

private:
    std::shared_ptr<const ConstructionSettings> settings;
    std::string constructionId;
    CostMap costLeft;
    CostMap costPaid;
    std::vector<Items::CountedEntityItem> buildCost;
};

}  // namespace Cobbleton::Buildings
