#include "buildings/construction/ConstructionModel.h"

#include <algorithm>

#include "items/components/ItemDataModels.h"

namespace Cobbleton::Buildings {

ConstructionModel::ConstructionModel(std::shared_ptr<const ConstructionSettings> settings, std::string constructionId)
    : settings(settings ? std::move(settings) : std::make_shared<const ConstructionSettings>()),
      constructionId(std::move(constructionId)) {}

void ConstructionModel::Initialize() {
    for (const auto& entry : settings->buildCostData) {
        if (entry.item) {
            costLeft.insert_or_assign(entry.item->Id(), std::max(0, entry.count));
        }
    }
}

void ConstructionModel::SetState(const CostMap& paid) {
    for (const auto& [id, amount] : paid) {
        costPaid[id] += amount;
    }
    for (const auto& entry : settings->buildCostData) {
        if (!entry.item) {
            continue;
        }
        const auto given = paid.find(entry.item->Id());
        const int amount = given != paid.end() ? given->second : 0;
        costLeft.insert_or_assign(entry.item->Id(), std::max(0, entry.count - amount));
    }
}

void ConstructionModel::Activate(Kestrel::Ecs::Entity) {}

void ConstructionModel::Deactivate() {}

bool ConstructionModel::IsPaidOff() const {
    return std::all_of(costLeft.begin(), costLeft.end(), [](const auto& entry) { return entry.second == 0; });
}

}  // namespace Cobbleton::Buildings
