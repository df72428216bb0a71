/*
 * Turns one carriage data model into the template data on its ECS entity. LoadInternalAsync
 * gathers prices, skins, prefabs, icon and sound into a local CarriageTemplate, stores it on the
 * entity, and then hands the same entity to the delegates that accept the model. The loader
 * finishes only after their tasks have finished too. CarriageLoaderInstaller supplies the delegate
 * list through a sub-container, so those bindings are made apart from the installing container's
 * own.
 */
#include "home/carriages/CarriageTemplateLoader.h"

#include <utility>

#include "audio/AudioCue.h"
#include "home/carriages/CarriageSkin.h"
#include "home/carriages/CarriageTemplate.h"
#include "home/factory/FactorySystems.h"
#include "home/reception/ReceptionSystems.h"
#include "home/warehouse/WarehouseSystems.h"
#include "home/workshop/WorkshopCarriage.h"
#include "core/assets/IAssetLoader.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "items/inventory/InventorySettings.h"
#include "platform/async/WhenAll.h"
#include "platform/di/Container.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/rendering/Sprite.h"
#include "stages/spawn/CountedItemLoader.h"

namespace Cobbleton::Home {

namespace {

// Keeps the order and number of the entries; an empty price stays an empty list.
std::vector<Items::CountedItem> Items_(const std::vector<Items::CountedItemData>& data) {
    std::vector<Items::CountedItem> items;
    items.reserve(data.size());
    for (const Items::CountedItemData& item : data) {
        items.push_back(item.Get());
    }
    return items;
}

}  // namespace

CarriageTemplateLoader::CarriageTemplateLoader(std::shared_ptr<Stages::CountedItemLoader> countedItemLoader,
                                               std::shared_ptr<Ecs::ICobbleWorld> world,
                                               std::shared_ptr<Ecs::Database::IRuntimeDatabase> database,
                                               std::shared_ptr<Kestrel::IAssetLoader> assetLoader, Delegates delegates)
    : BaseTemplateLoader(std::move(world), std::move(database), std::move(assetLoader)),
      countedItemLoader(std::move(countedItemLoader)),
      delegates(std::move(delegates)) {}

// The model, id and token come by value, so the coroutine frame owns them across every co_await.
// Nothing is written to the entity until the loads of the main template are done, so one that
// throws leaves it without a half-filled CarriageTemplate.
Kestrel::Task<> CarriageTemplateLoader::LoadInternalAsync(Kestrel::Ecs::Entity entity,
                                                          std::shared_ptr<Stages::CarriageDataModel> model,
                                                          std::string id, Kestrel::CancellationToken token) {
    CarriageTemplate result;
    result.modelId = std::move(id);
    for (const Stages::CarriageDataModel::Level* level : model->Levels()) {
        auto priceLoad = countedItemLoader->LoadAsync(Items_(level->upgradePrice), token);
        auto price = co_await priceLoad;
        auto skinLoad = AssetLoader().LoadAsync<CarriageSkin>(level->skin.key, token);
        auto skin = co_await skinLoad;
        // Aggregate initialization: the values must follow the field order of
        // CarriageTemplate::Level. Levels are loaded one after another, so the position in the
        // vector matches the model's order. The model counts locomotive levels from 1 and the
        // template from 0: a required level of 3 is stored as 2.
        result.levels.push_back(CarriageTemplate::Level{std::move(price), level->constructionTime, std::move(skin),
                                                        level->upgradeDescription, level->locomotiveLevel - 1});
    }
    auto windowLoad = AssetLoader().LoadAsync<Kestrel::Engine::GameObject>(model->windowModule.key, token);
    result.windowModulePrefab = co_await windowLoad;
    auto tabLoad = AssetLoader().LoadAsync<Kestrel::Engine::GameObject>(model->tabView.key, token);
    result.tabViewPrefab = co_await tabLoad;
    auto stateLoad = AssetLoader().LoadAsync<Kestrel::Engine::GameObject>(model->stateView.key, token);
    result.stateViewPrefab = co_await stateLoad;
    auto iconLoad = AssetLoader().LoadAsync<Kestrel::Engine::Sprite>(model->contextIcon.key, token);
    result.contextIcon = co_await iconLoad;
    auto soundLoad = AssetLoader().LoadAsync<Audio::SfxCue>(model->welcomeSound.key, token);
    result.welcomeSound = co_await soundLoad;
    result.title = model->title;
    result.description = model->description;
    // Set before the delegates are called, so the entity already carries this component when
    // LoadTemplate gets it. The local result is moved from here and must not be read afterwards.
    World().GetStash<CarriageTemplate>().Set(entity, std::move(result));

    std::vector<Kestrel::Task<>> loads;
    // There is no break after a match: a model accepted by two delegates gets both of their loads.
    for (const auto& kind : delegates) {
        if (kind->CanHandle(*model)) {
            loads.push_back(kind->LoadTemplate(entity, model, token));
        }
    }
    auto all = Kestrel::WhenAll(std::move(loads));
    co_await all;
}

// The loader is bound in the sub-container first; the outer binding then resolves it from there,
// with the delegates at hand.
void CarriageLoaderInstaller::InstallBindings(Kestrel::Di::Container& c) {
    auto sub = c.CreateSubContainer();
    BindTemplateLoader(*sub);
    c.Bind<CarriageTemplateLoader>().FromSubContainerResolve(sub).AsSingle();
}

void CarriageLoaderInstaller::BindTemplateLoader(Kestrel::Di::Container& sub) {
    sub.Bind<CarriageTemplateLoader>().AsSingle();
    // The kinds' delegates, in order: warehouse, reception, factory, workshop.
    sub.Bind<ICarriageLoaderDelegate>().To<WarehouseLoaderDelegate>().AsSingle();
    // Repeated bindings of the one interface make up the Delegates list. A further kind needs its
    // own binding here, since the loader asks only the delegates in that list.
    sub.Bind<ICarriageLoaderDelegate>().To<ReceptionLoaderDelegate>().AsSingle();
    sub.Bind<ICarriageLoaderDelegate>().To<FactoryLoaderDelegate>().AsSingle();
    sub.Bind<ICarriageLoaderDelegate>().To<WorkshopLoaderDelegate>().AsSingle();
}

}  // namespace Cobbleton::Home
