#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/models/IObjectIdProvider.h"
#include "app/models/ObjectId.h"
#include "items/components/CountedItems.h"
#include "items/components/ItemDataModels.h"
#include "quests/conditions/IUiConditionData.h"

// The editor data of the quest condition kinds. Apart from the world's condition data (another
// family, some of the same short names): these only say what a quest's tracker counts.
namespace Cobbleton::Quest::Conditions {

// A reference to a data model of another subsystem, known here by its id only.
using ModelRef = std::shared_ptr<const App::IObjectIdProvider>;

// The id of a model, empty when unset.
const std::string& IdOf(const ModelRef& model);

// Marker of the quest condition data family.
class IConditionData {
public:
    virtual ~IConditionData() = default;
};

class BuildCarriageData final : public IConditionData, public Hints::IUiConditionData {
public:
    std::optional<Ui::RouterDataBuilder> GetLocationAddress(
        bool isHome, const std::vector<Quest::ShowMeTarget>* showMeTargets) const override;
    const std::string& Id() const { return IdOf(target); }
    ModelRef target;
};

class BuildObjectConditionData final : public IConditionData {
public:
    std::vector<ModelRef> models;
};

class BuildTileConditionData final : public IConditionData {
public:
    std::vector<App::ObjectId> tileIds;
};

class CarryItemPickConditionData final : public IConditionData {
public:
    ModelRef carryItem;
};

class CarryItemPutConditionData final : public IConditionData {
public:
    ModelRef carryItem;
};

class ChoiceDoneConditionData final : public IConditionData {
public:
    ModelRef model;
};

class CraftStartedConditionData final : public IConditionData {
public:
    std::vector<ModelRef> craftBuildings;
};

// Whether the item is received from an exchange or given as its price.
enum class ExchangeQuestType { Get = 0, Change = 1 };

class ExchangeCompleteConditionData final : public IConditionData {
public:
    ExchangeQuestType conditionType = ExchangeQuestType::Get;
    Items::CountedItem item;
};

class FindObjectConditionData final : public IConditionData {
public:
    const std::string& Id() const { return IdOf(model); }
    ModelRef model;
};

class GetEquipmentConditionData final : public IConditionData {
public:
    std::shared_ptr<const Items::ItemDataModel> model;
};

class GetResourceConditionData final : public IConditionData, public Hints::IUiConditionData {
public:
    std::optional<Ui::RouterDataBuilder> GetLocationAddress(
        bool isHome, const std::vector<Quest::ShowMeTarget>* showMeTargets) const override;
    const std::string& ItemId() const { return itemId.empty() ? IdOf(targetData.item) : itemId; }

    Items::CountedItem targetData;
    bool isHomeCondition = false;
    // Set only by code that builds the condition at run time; not editor data.
    std::string itemId;
};

class GetToTileConditionData final : public IConditionData {
public:
    App::ObjectId tileId;
};

class InhabitantSavedConditionData final : public IConditionData {
public:
    std::vector<ModelRef> inhabitants;
    int count = 0;
};

class KillEnemyConditionData final : public IConditionData {
public:
    std::vector<ModelRef> enemies;
    int count = 0;
};

class OpenChestConditionData final : public IConditionData {
public:
    const std::string& Id() const { return IdOf(chestDataModel); }
    ModelRef chestDataModel;
};

class ProductionCompleteConditionData final : public IConditionData {
public:
    ModelRef model;
    int goal = 0;
};

class TeleportToLocationConditionData final : public IConditionData, public Hints::IUiConditionData {
public:
    std::optional<Ui::RouterDataBuilder> GetLocationAddress(
        bool isHome, const std::vector<Quest::ShowMeTarget>* showMeTargets) const override;
    const std::string& Id() const { return IdOf(location); }
    // May be unset: any stage then.
    ModelRef location;
};

class TrueConditionData final : public IConditionData {};

class TurretUsageConditionData final : public IConditionData {
public:
    const std::string& TurretId() const { return IdOf(turret); }
    ModelRef turret;
};

class UpgradeCarriageData final : public IConditionData, public Hints::IUiConditionData {
public:
    std::optional<Ui::RouterDataBuilder> GetLocationAddress(
        bool isHome, const std::vector<Quest::ShowMeTarget>* showMeTargets) const override;
    std::string Id() const { return isLocomotive ? "LOCOMOTIVE" : IdOf(target); }
    int LevelIndex() const { return level - 1; }

    bool isLocomotive = false;
    ModelRef target;
    int level = 2;
};

class UpgradeItemConditionData final : public IConditionData, public Hints::IUiConditionData {
public:
    std::optional<Ui::RouterDataBuilder> GetLocationAddress(
        bool isHome, const std::vector<Quest::ShowMeTarget>* showMeTargets) const override;
    static constexpr const char* WorkshopWindow = "WorkshopWindow";

    const std::string& Id() const { return IdOf(itemModel); }
    int Level() const { return level; }

    std::shared_ptr<const Items::WearableDataModel> itemModel;
    // The item model is a tool's (tools are not upgraded in the workshop window).
    bool isTool = false;
    int level = 2;
};

class UpgradeTransformerConditionData final : public IConditionData {
public:
    const std::string& ModelId() const { return IdOf(model); }
    // Zero-based: the data counts levels from 1.
    int Level() const { return level - 1; }

    ModelRef model;
    int level = 0;
};

}  // namespace Cobbleton::Quest::Conditions
