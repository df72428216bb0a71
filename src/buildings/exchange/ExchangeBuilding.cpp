/*
 * Reads exchange recipes and buildings from JSON and turns placed buildings into entities ready to
 * trade. The provider puts the authored data on an entity; the spawn system then loads the price
 * and result items of the model's recipes into a template, and sets up each building from it. A
 * building begins without its active tag and with its popup hidden, carrying a component that
 * remembers the popup until activation. Its view flag starts as closed.
 */
#include "buildings/exchange/ExchangeBuilding.h"

#include <utility>

#include "core/assets/DataAssetFields.h"
#include "core/assets/DataAssetRegistry.h"
#include "platform/async/WhenAll.h"
#include "platform/ecs/World.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "platform/json/Reader.h"
#include "stages/spawn/CountedItemLoader.h"
#include "world/common/activation/ActivationTags.h"

namespace Cobbleton::Buildings {

using Kestrel::Ecs::Entity;

void ExchangeItemData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("item", item);
    reader("count", count);
}

void ExchangeRecipeData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("priceData", priceData);
    reader("resultData", resultData);
}

void ExchangeBuildingDataModel::ReadJson(const Kestrel::Json::Reader& reader) { reader("recipes", recipes); }

void ExchangeBuilding::DeclareFields(Kestrel::Engine::FieldList<ExchangeBuilding>& fields) {
    fields.Add("dataModel", &ExchangeBuilding::dataModel)
        .Add("transform", &ExchangeBuilding::transform)
        .Add("popup", &ExchangeBuilding::popup)
        .Add("collider", &ExchangeBuilding::collider);
}

// Works on a copy of the authored data, so filling in the missing transform leaves the provider's
// own fields as they were.
void ExchangeBuildingProvider::AddComponentTo(Kestrel::Ecs::World& world, const Entity& entity) {
    ExchangeBuilding building = GetData();
    if (!building.transform) {
        building.transform = &GetTransform();
    }
    world.GetStash<ExchangeBuilding>().Set(entity, std::move(building));
}

ExchangeBuildingSpawnSystem::ExchangeBuildingSpawnSystem(std::shared_ptr<Stages::CountedItemLoader> countedItemLoader)
    : countedItemLoader(std::move(countedItemLoader)) {}

// The parameters are taken by value because a coroutine keeps its own copies across suspension;
// references could outlive what they point to.
Kestrel::Task<ExchangeBuildingTemplate> ExchangeBuildingSpawnSystem::CreateTemplate(ExchangeBuilding data,
                                                                                    Kestrel::CancellationToken token) {
    const std::shared_ptr<ExchangeBuildingDataModel> model = data.dataModel;
    // One load per recipe is collected before anything is awaited, so a slow recipe does not hold
    // back the start of the next. A model without recipes gives an empty list.
    std::vector<Kestrel::Task<ExchangeRecipe>> loads;
    loads.reserve(model->recipes.size());
    for (const auto& recipe : model->recipes) {
        loads.push_back(CreateRecipe(recipe.Get(), token));
    }
    auto all = Kestrel::WhenAll(std::move(loads));
    std::vector<ExchangeRecipe> recipes = co_await all;
    co_return ExchangeBuildingTemplate{std::move(recipes)};
}

// Holding the data by shared pointer keeps the recipe model alive through both awaits: the result
// half is read only after the price has finished loading.
Kestrel::Task<ExchangeRecipe> ExchangeBuildingSpawnSystem::CreateRecipe(std::shared_ptr<ExchangeRecipeData> data,
                                                                        Kestrel::CancellationToken token) {
    ExchangeRecipe recipe;
    recipe.id = data->Id();
    auto loadPrice = countedItemLoader->LoadAsync(data->priceData.ToCountedItem(), token);
    recipe.price = co_await loadPrice;
    auto loadResult = countedItemLoader->LoadAsync(data->resultData.ToCountedItem(), token);
    recipe.result = co_await loadResult;
    co_return recipe;
}

void ExchangeBuildingSpawnSystem::CreateRuntimeComponent(const ExchangeBuilding& data,
                                                         const ExchangeBuildingTemplate& objectTemplate, Entity entity) {
    Kestrel::Ecs::World& world = *World();
    // The popup is optional. It is hidden here and switched on later through the component set
    // below, which is kept even when there is no popup to show.
    if (auto* popup = data.popup.Get()) {
        popup->SetActive(false);
    }
    // The template's recipes are copied into the component, so each building owns its list while
    // the loaded item entities in it are the same for all buildings of the model.
    world.GetStash<ExchangeBuildingComponent>().Set(
        entity, ExchangeBuildingComponent{data.dataModel->Id(), objectTemplate.recipes});
    world.GetStash<ActivateExchangeBuildingPopup>().Set(entity, ActivateExchangeBuildingPopup{data.popup});
    world.GetStash<ExchangeViewComponent>().Set(entity, ExchangeViewComponent{false});
    // The popup is shown once this tag is present, so removing it here keeps the popup hidden
    // until the building is activated.
    world.GetStash<Ecs::Common::Activation::IsActive>().Remove(entity);
}

// Spawning with a saved record takes the same path as spawning without one; the record is not
// read.
void ExchangeBuildingSpawnSystem::CreateRuntimeComponent(const ExchangeBuilding& data,
                                                         const ExchangeBuildingTemplate& objectTemplate,
                                                         const World::WorldObjectState&, Entity entity) {
    CreateRuntimeComponent(data, objectTemplate, entity);
}

void RegisterExchangeBuildingComponents() {
    Kestrel::Engine::ComponentRegistry::Global().Register<ExchangeBuildingProvider>("ExchangeBuildingProvider");
}

// Both kinds are needed together: a building's JSON names its recipes by model id rather than
// containing them.
void RegisterExchangeDataAssets(Kestrel::DataAssetRegistry& registry) {
    registry.Register<ExchangeRecipeData>();
    registry.Register<ExchangeBuildingDataModel>();
}

}  // namespace Cobbleton::Buildings
