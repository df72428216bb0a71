/*
 * Reads a workshop carriage's data, loads its recipes and master prefab into a template, and
 * builds the runtime components of a spawned carriage. The template is attached to its entity only
 * when all loads are finished, and the spawn system then takes the recipe levels and the prefab
 * from it. A master is placed when the data has no activation conditions or the saved first
 * handler was performed.
 */
#include "home/workshop/WorkshopCarriage.h"

#include <utility>

#include "core/assets/DataAssetRegistry.h"
#include "core/assets/IAssetLoader.h"
#include "home/carriages/CarriageComponents.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "platform/async/WhenAll.h"
#include "platform/ecs/World.h"
#include "platform/engine/scenes/RecordJson.h"
#include "platform/json/Reader.h"
#include "stages/spawn/CountedItemLoader.h"
#include "world/conditions/IConditionData.h"
#include "world/extensions/EntityExtensions.h"
#include "world/records/HandlerState.h"

namespace Cobbleton::Home {

using Kestrel::Ecs::Entity;

void WorkshopCarriageDataModel::WorkshopLevel::ReadJson(const Kestrel::Json::Reader& reader) {
    // The base part is read from the same reader, so the fields common to all carriage levels sit
    // beside the recipes in one object.
    Level::ReadJson(reader);
    reader("recipes", recipes);
}

void WorkshopCarriageDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    CarriageDataModel::ReadJson(reader);
    reader("levels", levels);
    reader("activateConditions", activateConditions);
    Kestrel::Engine::ReadReference(reader, "masterPrefab", masterPrefab);
}

// Gives base-class code access to the derived levels through pointers. The list is rebuilt on
// every call and points into levels, so a result must not be kept across another call or a change
// to that vector.
const std::vector<Stages::CarriageDataModel::Level*>& WorkshopCarriageDataModel::Levels() {
    view.clear();
    for (WorkshopLevel& level : levels) {
        view.push_back(&level);
    }
    return view;
}

WorkshopLoaderDelegate::WorkshopLoaderDelegate(std::shared_ptr<Items::ItemTemplateLoader> itemTemplateLoader,
                                               std::shared_ptr<Stages::CountedItemLoader> countedItemLoader,
                                               std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                                               Kestrel::CancellationToken sessionToken)
    : itemTemplateLoader(std::move(itemTemplateLoader)),
      countedItemLoader(std::move(countedItemLoader)),
      assetLoader(std::move(assetLoader)),
      sessionToken(std::move(sessionToken)) {}

bool WorkshopLoaderDelegate::CanHandle(const Stages::CarriageDataModel& model) const {
    // The same type test guards the static cast in LoadTemplate, which does not check the model
    // again.
    return dynamic_cast<const WorkshopCarriageDataModel*>(&model) != nullptr;
}

// The token passed in is left unnamed and unused; the loads run under sessionToken, so cancelling
// the caller's token does not stop them.
Kestrel::Task<> WorkshopLoaderDelegate::LoadTemplate(Entity entity, std::shared_ptr<Stages::CarriageDataModel> model,
                                                     Kestrel::CancellationToken) {
    auto workshop = std::static_pointer_cast<WorkshopCarriageDataModel>(model);
    WorkshopTemplate result;
    for (const WorkshopCarriageDataModel::WorkshopLevel& level : workshop->levels) {
        std::vector<Kestrel::Task<Buildings::WorkshopRecipe>> loads;
        loads.reserve(level.recipes.size());
        for (const auto& recipe : level.recipes) {
            // The recipe tasks of one level are gathered and awaited together, while the levels
            // themselves follow one another, which keeps their order in the result.
            loads.push_back(CreateRecipeView(recipe.Get()));
        }
        auto all = Kestrel::WhenAll(std::move(loads));
        // A named local: g++ 12 frees the awaited result too early inside a larger expression.
        std::vector<Buildings::WorkshopRecipe> recipes = co_await all;
        result.levels.push_back(Buildings::WorkshopTemplateLevel{std::move(recipes)});
    }
    auto loadMaster = assetLoader->LoadAsync<Kestrel::Engine::GameObject>(workshop->masterPrefab.key, sessionToken);
    result.masterPrefab = co_await loadMaster;
    // The entity may have been destroyed during the awaits, in which case the finished template is
    // simply discarded.
    if (Kestrel::Ecs::World* world = entity.World(); world != nullptr && world->IsAlive(entity)) {
        world->GetStash<WorkshopTemplate>().Set(entity, std::move(result));
    }
}

// The recipe is taken by value so that the coroutine shares ownership of it and it stays alive
// across the suspensions.
Kestrel::Task<Buildings::WorkshopRecipe> WorkshopLoaderDelegate::CreateRecipeView(
    std::shared_ptr<const Buildings::IWorkshopRecipeDataModel> recipe) {
    Buildings::WorkshopRecipe result;
    const auto item = recipe->Item();
    result.itemId = item->Id();
    auto loadItem = itemTemplateLoader->LoadAsync(item, sessionToken);
    result.item = co_await loadItem;
    // Each price list is loaded separately and stored under the key it had in the data: lists
    // under 1 and 2 become price[1] and price[2].
    for (const auto& [level, list] : recipe->Price()) {
        std::vector<Items::CountedItem> items;
        items.reserve(list.size());
        for (const Items::CountedItemData& data : list) {
            items.push_back(data.Get());
        }
        auto loadPrice = countedItemLoader->LoadAsync(std::move(items), sessionToken);
        result.price[level] = co_await loadPrice;
    }
    co_return result;
}

void WorkshopCarriageSpawnSystem::CreateRuntimeComponent(WorkshopCarriageDataModel& data,
                                                         const WorkshopTemplate& workshopTemplate, Entity entity) {
    // A new carriage has no saved progress, so only an empty condition list gives it a master from
    // the start.
    Create(workshopTemplate, data.activateConditions.empty(), entity);
}

void WorkshopCarriageSpawnSystem::CreateRuntimeComponent(WorkshopCarriageDataModel& data,
                                                         const WorkshopTemplate& workshopTemplate,
                                                         const WorkshopCarriageState& state, Entity entity) {
    const auto first = state.GetFirstHandler();
    // The handler is tested for presence before it is read. With conditions in the data, a missing
    // or unperformed handler means no master; without conditions the saved state does not matter.
    Create(workshopTemplate, (first && first->isPerformed) || data.activateConditions.empty(), entity);
}

void WorkshopCarriageSpawnSystem::Create(const WorkshopTemplate& workshopTemplate, bool isMasterSaved, Entity entity) {
    Kestrel::Ecs::World& world = *World();
    world.GetStash<WorkshopCarriageComponent>().Set(entity, WorkshopCarriageComponent{isMasterSaved});
    world.GetStash<Buildings::EquipmentWorkshopComponent>().Set(entity, {});
    world.GetStash<Buildings::WorkshopComponent>().Set(
        entity, Buildings::WorkshopComponent{OriginId, {}, workshopTemplate.levels});
    // Without a master the carriage gets no worker placement here, though its workshop components
    // are already in place.
    if (isMasterSaved) {
        AddWorkerPlacement(workshopTemplate, entity);
    }
}

// Creates an entity for the master, gives it the prefab as its view and places it in the carriage
// as an inhabitant. The placement is filled before it is moved into the stash, since the local
// must not be used afterwards.
void WorkshopCarriageSpawnSystem::AddWorkerPlacement(const WorkshopTemplate& workshopTemplate, Entity entity) {
    Kestrel::Ecs::World& world = *World();
    WorkerPlacementComponent placement = WorkerPlacementComponent::Create(1, InhabitantRole::Any);
    const Entity master = Ecs::Extensions::DestroyWithSystems(world.CreateEntity());
    world.GetStash<InhabitantHomeView>().Set(master, InhabitantHomeView{workshopTemplate.masterPrefab});
    placement.TryAdd(master);
    world.GetStash<WorkerPlacementComponent>().Set(entity, std::move(placement));
    // Makes WorkplaceViewSystem refresh the figures, so the master can appear without a player's
    // reassignment.
    world.GetStash<AssignmentChangedFrame>().Set(entity, {});
}

bool WorkshopCarriageSerializationSystem::HasTemplate(Entity templateEntity) {
    Kestrel::Ecs::World& world = *World();
    // Liveness comes first, so the stash is not asked about an entity that no longer exists.
    return world.IsAlive(templateEntity) && world.GetStash<WorkshopTemplate>().Has(templateEntity);
}

void RegisterWorkshopCarriageDataAssets(Kestrel::DataAssetRegistry& registry) {
    registry.Register<WorkshopCarriageDataModel>();
}

}  // namespace Cobbleton::Home
