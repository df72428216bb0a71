/*
 * Builds the template entities that treasure marks draw on: the navigator item and, for each
 * treasure, its chest and navigator. The treasure loader awaits the chest first, then the
 * navigator object, and hands that object to the navigator loader. That loader keeps a single
 * entity under a fixed id in the runtime database, so all treasures share it. TreasureTemplate is
 * set last, so a failure at an earlier step leaves the treasure's entity without one.
 */
#include "content/treasure/TreasureLoaders.h"

#include <fmt/format.h>

#include <utility>

#include "content/chest/Chest.h"
#include "content/treasure/TreasureComponents.h"
#include "items/components/ItemTemplate.h"
#include "platform/engine/entities/EntityProvider.h"
#include "platform/engine/objects/GameObject.h"

namespace Cobbleton::Content {

NavigatorTemplateLoader::NavigatorTemplateLoader(std::shared_ptr<Ecs::ICobbleWorld> world,
                                                 std::shared_ptr<Ecs::Database::IRuntimeDatabase> database)
    : world(std::move(world)), database(std::move(database)) {}

// The first call creates the entity; later calls return it and ignore their own prefab. The null
// check comes before the lookup, so a null prefab throws even when the template already exists.
Kestrel::Task<Kestrel::Ecs::Entity> NavigatorTemplateLoader::LoadAsync(
    std::shared_ptr<Kestrel::Engine::GameObject> prefab, Kestrel::CancellationToken token) {
    if (!prefab) {
        throw Kestrel::ArgumentNullException("prefab is null. Can't get template.");
    }
    const std::string id(ID);
    // There is no suspension between this test and CreateWithLock, so two loads interleaved on one
    // thread cannot both find the id missing and create it.
    if (database->Has(id)) {
        auto wait = database->GetAsync(id, token);
        Kestrel::Ecs::Entity cached = co_await wait;
        co_return cached;
    }
    Kestrel::Ecs::Entity entity;
    const auto lock = database->CreateWithLock(world->Get(), id, entity);
    try {
        Items::ItemTemplate itemTemplate;
        itemTemplate.id = id;
        itemTemplate.prefab = std::move(prefab);
        // Lives for the stage only: a navigator pickup is never saved, so a reload never asks the
        // models repository for an item that is not there.
        itemTemplate.hasLifetime = true;
        world->Get().GetStash<Items::ItemTemplate>().Set(entity, std::move(itemTemplate));
    } catch (...) {
        // The exception goes to the lock as well as to this caller, so the database entry is
        // failed and not left pending.
        lock->Fail(std::current_exception());
        throw;
    }
    // Released only after the item template is set, so the entity is complete by the time the lock
    // opens.
    lock->Dispose();
    co_return entity;
}

TreasureTemplateLoader::TreasureTemplateLoader(std::shared_ptr<Ecs::ICobbleWorld> world,
                                               std::shared_ptr<Ecs::Database::IRuntimeDatabase> database,
                                               std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                                               std::shared_ptr<NavigatorTemplateLoader> navigatorLoader,
                                               std::shared_ptr<TreasureSettings> settings)
    : BaseTemplateLoader(std::move(world), std::move(database), std::move(assetLoader)),
      navigatorLoader(std::move(navigatorLoader)),
      settings(std::move(settings)) {}

Kestrel::Task<> TreasureTemplateLoader::LoadInternalAsync(Kestrel::Ecs::Entity entity,
                                                          std::shared_ptr<TreasureModel> model, std::string id,
                                                          Kestrel::CancellationToken token) {
    // The same key loads the chest and is stored as the template's prefabRef, so the two always
    // agree.
    const std::string key = model->chestRewardVisual.RuntimeKey();
    auto chestLoad = AssetLoader().LoadAsync<ChestProvider>(key, token);
    std::shared_ptr<Kestrel::Ecs::EntityProvider> chest = co_await chestLoad;
    if (!chest) {
        throw Kestrel::ArgumentException(
            fmt::format("Treasure {}: the chest template \"{}\" is missing or holds no chest", id, key));
    }
    std::shared_ptr<Kestrel::Engine::GameObject> navigatorObject;
    // Missing settings or an invalid key leave the object null, and the navigator loader then
    // throws.
    if (settings && settings->navigatorModel.RuntimeKeyIsValid()) {
        auto objectLoad =
            AssetLoader().LoadAsync<Kestrel::Engine::GameObject>(settings->navigatorModel.RuntimeKey(), token);
        navigatorObject = co_await objectLoad;
    }
    auto navigatorLoad = navigatorLoader->LoadAsync(std::move(navigatorObject), token);
    const Kestrel::Ecs::Entity navigator = co_await navigatorLoad;
    World().GetStash<TreasureTemplate>().Set(entity, TreasureTemplate{std::move(chest), key, navigator});
}

}  // namespace Cobbleton::Content
