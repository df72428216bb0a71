#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "buildings/components/BuildingComponents.h"
#include "buildings/workshop/Workshop.h"
#include "buildings/workshop/WorkshopRecipe.h"
#include "home/carriages/BaseCarriageSerializationSystem.h"
#include "home/carriages/CarriageSpawnSystem.h"
#include "home/carriages/ICarriageLoaderDelegate.h"
#include "home/records/WorkshopCarriageState.h"
#include "home/workshop/WorkshopCarriageComponent.h"
#include "platform/async/CancellationToken.h"
#include "platform/di/Inject.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/AssetReference.h"
#include "stages/train/TrainDataModels.h"

namespace Kestrel {
class DataAssetRegistry;
class IAssetLoader;
}  // namespace Kestrel
namespace Cobbleton::Ecs::Conditions {
class IConditionData;
class IConditionSpecification;
}  // namespace Cobbleton::Ecs::Conditions
namespace Cobbleton::Items {
class ItemTemplateLoader;
}
namespace Cobbleton::Stages {
class CountedItemLoader;
}

namespace Cobbleton::Home {

// The workshop carriage ("CARRIAGE_WORKSHOP"): per level the equipment recipes it offers from that
// level on; its master is rescued in an exploration stage ("activateConditions").
class WorkshopCarriageDataModel : public Stages::CarriageDataModel {
public:
    static constexpr std::string_view Name = "CARRIAGE_WORKSHOP";

    struct WorkshopLevel : Level {
        void ReadJson(const Kestrel::Json::Reader& reader);

        std::vector<App::ModelLink<Buildings::EquipmentWorkshopRecipeDataModel>> recipes;
    };

    void ReadJson(const Kestrel::Json::Reader& reader) override;
    const std::vector<Level*>& Levels() override;

    std::vector<WorkshopLevel> levels;
    std::vector<std::shared_ptr<Ecs::Conditions::IConditionData>> activateConditions;
    Kestrel::Engine::AssetReference masterPrefab;

private:
    std::vector<Level*> view;
};

// On the workshop carriage's template entity (not the exploration workshop's template).
struct WorkshopTemplate {
    std::vector<Buildings::WorkshopTemplateLevel> levels;
    std::shared_ptr<Kestrel::Engine::GameObject> masterPrefab;
};

// What the exploration stages' mirror of the workshop carriage loads: the master's prepared
// conditions and the workshop levels.
struct WorkshopHomeTemplate {
    WorkshopHomeTemplate() = default;
    WorkshopHomeTemplate(std::vector<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> conditionList,
                         const WorkshopTemplate& workshopTemplate)
        : conditions(std::move(conditionList)), levels(workshopTemplate.levels) {}

    std::vector<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> conditions;
    std::vector<Buildings::WorkshopTemplateLevel> levels;
};

// Loads the workshop carriage's template: each level's recipes at once (kept in order), then the
// master's figure. Loads with the session token it was made with.
class WorkshopLoaderDelegate final : public ICarriageLoaderDelegate {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Items::ItemTemplateLoader>,
                                             std::shared_ptr<Stages::CountedItemLoader>,
                                             std::shared_ptr<Kestrel::IAssetLoader>,
                                             Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session,
                                                             Kestrel::CancellationToken>>;
    WorkshopLoaderDelegate(std::shared_ptr<Items::ItemTemplateLoader> itemTemplateLoader,
                           std::shared_ptr<Stages::CountedItemLoader> countedItemLoader,
                           std::shared_ptr<Kestrel::IAssetLoader> assetLoader, Kestrel::CancellationToken sessionToken);

    bool CanHandle(const Stages::CarriageDataModel& model) const override;
    Kestrel::Task<> LoadTemplate(Kestrel::Ecs::Entity entity, std::shared_ptr<Stages::CarriageDataModel> model,
                                 Kestrel::CancellationToken token) override;

    // One recipe with its item template and its prices loaded.
    Kestrel::Task<Buildings::WorkshopRecipe> CreateRecipeView(
        std::shared_ptr<const Buildings::IWorkshopRecipeDataModel> recipe);

private:
    std::shared_ptr<Items::ItemTemplateLoader> itemTemplateLoader;
    std::shared_ptr<Stages::CountedItemLoader> countedItemLoader;
    std::shared_ptr<Kestrel::IAssetLoader> assetLoader;
    Kestrel::CancellationToken sessionToken;
};

// The workshop carriage's runtime components: an equipment workshop whose purchases spend with the
// origin "TypeName", and its master as the only worker once rescued.
class WorkshopCarriageSpawnSystem
    : public CarriageSpawnSystem<WorkshopCarriageDataModel, WorkshopTemplate, Buildings::WorkshopComponent,
                                 WorkshopCarriageState> {
public:
    // The origin id of the home workshop's purchases, as the analytics and the inventory log read it.
    static constexpr const char* OriginId = "TypeName";

protected:
    void CreateRuntimeComponent(WorkshopCarriageDataModel& data, const WorkshopTemplate& workshopTemplate,
                                Kestrel::Ecs::Entity entity) override;
    void CreateRuntimeComponent(WorkshopCarriageDataModel& data, const WorkshopTemplate& workshopTemplate,
                                const WorkshopCarriageState& state, Kestrel::Ecs::Entity entity) override;

private:
    void Create(const WorkshopTemplate& workshopTemplate, bool isMasterSaved, Kestrel::Ecs::Entity entity);
    void AddWorkerPlacement(const WorkshopTemplate& workshopTemplate, Kestrel::Ecs::Entity entity);
};

// "workshopCarriage" records of carriages whose template is the workshop's.
class WorkshopCarriageSerializationSystem final : public BaseCarriageSerializationSystem<WorkshopCarriageState> {
public:
    using BaseCarriageSerializationSystem::BaseCarriageSerializationSystem;

protected:
    bool HasTemplate(Kestrel::Ecs::Entity templateEntity) override;
};

void RegisterWorkshopCarriageDataAssets(Kestrel::DataAssetRegistry& registry);

}  // namespace Cobbleton::Home
