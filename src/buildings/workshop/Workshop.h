#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/models/BaseDataModel.h"
#include "app/models/ModelLink.h"
#include "buildings/records/WorkshopState.h"
#include "buildings/workshop/WorkshopComponents.h"
#include "buildings/workshop/WorkshopRecipe.h"
#include "items/components/CountedItems.h"
#include "items/components/ItemDataModels.h"
#include "items/equipment/EquipmentDataModel.h"
#include "items/inventory/InventorySettings.h"
#include "items/receivers/views/ItemReceiverBalloon.h"
#include "platform/di/Inject.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/scenes/Fields.h"
#include "stages/spawn/IDataComponent.h"
#include "stages/spawn/SpawnSystem.h"
#include "stages/worldobjects/WorldObjectDataModel.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Kestrel {
class DataAssetRegistry;
}
namespace Kestrel::Ecs {
class EntityProvider;
}
namespace Cobbleton::Items {
class ItemTemplateLoader;
}
namespace Cobbleton::Stages {
class CountedItemLoader;
class CurrentStageProvider;
class IStageStateRepository;
}  // namespace Cobbleton::Stages

namespace Cobbleton::Buildings {

// One upgrade recipe of the editor data.
class IWorkshopRecipeDataModel {
public:
    virtual ~IWorkshopRecipeDataModel() = default;
    virtual std::shared_ptr<const Items::WearableDataModel> Item() const = 0;
    // Level number reached -> what it costs.
    virtual const std::map<int, std::vector<Items::CountedItemData>>& Price() const = 0;
    virtual std::string RecipeId() const = 0;
};

// {"item": "<item model id>", "price": {"2": [{"itemData": ..., "count": n}], ...}}. Each price list
// keeps at most three items (the editor's validation cut).
template <class T>
class WorkshopRecipeDataModel : public App::BaseDataModel, public IWorkshopRecipeDataModel {
public:
    static constexpr std::size_t MaxPriceItems = 3;

    void ReadJson(const Kestrel::Json::Reader& reader) override;
    // Cuts every price list to its first three items.
    void Validate();

    std::shared_ptr<const Items::WearableDataModel> Item() const override { return item.Get(); }
    const std::map<int, std::vector<Items::CountedItemData>>& Price() const override { return price; }
    std::string RecipeId() const override { return Id(); }

    App::ModelLink<T> item;
    std::map<int, std::vector<Items::CountedItemData>> price;
};

// "WR_TOOL_..." / "WR_EQUIP_...".
class ToolWorkshopRecipeDataModel final : public WorkshopRecipeDataModel<Items::ToolDataModel> {};
class EquipmentWorkshopRecipeDataModel final : public WorkshopRecipeDataModel<Items::EquipmentDataModel> {};

// A kind of workshop; an empty repair price means it is never broken.
class WorkshopDataModel : public Stages::WorldObjectDataModel {
public:
    // "repairPrice".
    void ReadJson(const Kestrel::Json::Reader& reader) override;
    // A new list of the recipes in the editor's order.
    virtual std::vector<std::shared_ptr<const IWorkshopRecipeDataModel>> Recipes() const = 0;

    std::vector<Items::CountedItemData> repairPrice;
};

// "WB_TOOL_...": "recipes" are tool recipe ids.
class ToolWorkshopDataModel final : public WorkshopDataModel {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;
    std::vector<std::shared_ptr<const IWorkshopRecipeDataModel>> Recipes() const override;

    std::vector<App::ModelLink<ToolWorkshopRecipeDataModel>> recipes;
};

// "WB_EQUIP_...": "recipes" are equipment recipe ids.
class EquipmentWorkshopDataModel final : public WorkshopDataModel {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;
    std::vector<std::shared_ptr<const IWorkshopRecipeDataModel>> Recipes() const override;

    std::vector<App::ModelLink<EquipmentWorkshopRecipeDataModel>> recipes;
};

// A placed workshop as the scene authors it.
struct Workshop final : Stages::IDataComponent, Stages::IPhysicalComponent {
    static void DeclareFields(Kestrel::Engine::FieldList<Workshop>& fields);

    std::shared_ptr<App::BaseDataModel> Model() const override { return model; }
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> Transform() const override { return transform; }
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> Physics() const override { return physics; }

    Kestrel::Engine::Ref<Kestrel::Engine::Transform> transform;
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> physics;
    std::shared_ptr<WorkshopDataModel> model;
    Kestrel::Engine::Ref<Utils::AnimatorStateChanger> animator;
    float repairTime = 0;
    Kestrel::Engine::Ref<Kestrel::Ecs::EntityProvider> priceInputZone;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> receivePriceTarget;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> balloonParent;
};

// {"type": "WorkshopProvider", "fields": {"model": "WB_TOOL_1", ...}}; an unset transform is the
// provider's own.
class WorkshopProvider final : public Kestrel::Ecs::ComponentProvider<Workshop> {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<WorkshopProvider>& fields) {
        ComponentProvider::DeclareFields(fields);
    }

private:
    void AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
};

// What every workshop of one data model shares. The repair price names each item once (an item
// listed twice is merged into one entry with the summed count).
struct WorkshopTemplate {
    std::string id;
    std::vector<WorkshopRecipe> recipes;
    std::vector<Items::CountedEntityItem> repairPrice;
};

// One entry per item in the order of first appearance, counts summed.
std::vector<Items::CountedEntityItem> MergeRepairPrice(std::vector<Items::CountedEntityItem> items);

// Update: spawns the placed workshops, broken with their price zone or repaired (a null-id
// RepairCompleteFrame then shows the repaired look in the spawn frame).
class WorkshopSpawnSystem
    : public Stages::SpawnSystem<Workshop, WorkshopTemplate, WorkshopComponent, WorkshopState> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Items::ItemTemplateLoader>,
                                             std::shared_ptr<Stages::CountedItemLoader>,
                                             Kestrel::Di::Optional<Items::ItemReceiverBalloon::Pool>>;
    WorkshopSpawnSystem(std::shared_ptr<Items::ItemTemplateLoader> itemTemplateLoader,
                        std::shared_ptr<Stages::CountedItemLoader> countedItemLoader,
                        std::shared_ptr<Items::ItemReceiverBalloon::Pool> balloons);

protected:
    Kestrel::Task<WorkshopTemplate> CreateTemplate(Workshop data, Kestrel::CancellationToken token) override;
    void CreateRuntimeComponent(const Workshop& data, const WorkshopTemplate& objectTemplate,
                                Kestrel::Ecs::Entity entity) override;
    void CreateRuntimeComponent(const Workshop& data, const WorkshopTemplate& objectTemplate,
                                const WorkshopState& objectState, Kestrel::Ecs::Entity entity) override;

private:
    Kestrel::Task<WorkshopRecipe> CreateRecipe(std::shared_ptr<const IWorkshopRecipeDataModel> recipe,
                                               Kestrel::CancellationToken token);
    void CreateCommon(const Workshop& data, const WorkshopTemplate& objectTemplate, Kestrel::Ecs::Entity entity);
    void CreateRepair(const Workshop& data, const WorkshopTemplate& objectTemplate, bool isRepaired,
                      Kestrel::Ecs::Entity entity);
    void CreatePriceZone(const Workshop& data, const WorkshopTemplate& objectTemplate,
                         const std::vector<Items::CountedEntityItem>& paid, bool isRepaired,
                         Kestrel::Ecs::Entity entity);

    std::shared_ptr<Items::ItemTemplateLoader> itemTemplateLoader;
    std::shared_ptr<Stages::CountedItemLoader> countedItemLoader;
    std::shared_ptr<Items::ItemReceiverBalloon::Pool> balloons;
};

// Update: a repair price zone that holds the whole price unlocks its workshop and starts the
// repair; every payment marks the workshop dirty.
class WorkshopUnlockSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* zones = nullptr;
};

// Late: the repair's start changes the building's state (with its trigger) and hides the zone;
// a completed repair sets the repaired state.
class WorkshopRepairingViewSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* started = nullptr;
    Kestrel::Ecs::Filter* completed = nullptr;
};

// Late: writes "workshop" {isRepaired, repairPricePaid} for every dirty workshop. One without a
// price zone writes its lock state and nothing paid.
class WorkshopSerializationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::IStageStateRepository>,
                                             std::shared_ptr<Stages::CurrentStageProvider>>;
    WorkshopSerializationSystem(std::shared_ptr<Stages::IStageStateRepository> stageStates,
                                std::shared_ptr<Stages::CurrentStageProvider> currentStage);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Stages::IStageStateRepository> stageStates;
    std::shared_ptr<Stages::CurrentStageProvider> currentStage;
    Kestrel::Ecs::Filter* dirty = nullptr;
};

void RegisterWorkshopComponents();
void RegisterWorkshopDataAssets(Kestrel::DataAssetRegistry& registry);

}  // namespace Cobbleton::Buildings
