/*
 * Builds the template entity of one item in two stages. It first loads the icon, prefab and
 * collect effect named by the model and stores them in the entity's ItemTemplate. It then starts
 * the delegates that accept the model and waits for them all, so the load ends only when the
 * kind-specific components have been dealt with too. Delegates share the entity, the model and the
 * cancellation token.
 */
#pragma once

#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "items/components/ItemDataModels.h"
#include "items/components/ItemTemplate.h"
#include "items/loaders/IItemLoaderDelegate.h"
#include "platform/async/WhenAll.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/di/Inject.h"
#include "stages/spawn/BaseTemplateLoader.h"

namespace Cobbleton::Items {

// One template entity per item data model: its ItemTemplate, then whatever every delegate that
// can handle the model adds (they run side by side, in array order).
// Defined here in full, so that the loaders' installers link without this library.
class ItemTemplateLoader : public Stages::BaseTemplateLoader<const ItemDataModel> {
public:
    using Delegates = std::vector<std::shared_ptr<IItemLoaderDelegate>>;
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Ecs::ICobbleWorld>,
                                             std::shared_ptr<Ecs::Database::IRuntimeDatabase>,
                                             std::shared_ptr<Kestrel::IAssetLoader>, Delegates>;

    ItemTemplateLoader(std::shared_ptr<Ecs::ICobbleWorld> world,
                       std::shared_ptr<Ecs::Database::IRuntimeDatabase> database,
                       std::shared_ptr<Kestrel::IAssetLoader> assetLoader, Delegates delegates);

protected:
    // An override of the base loader's hook: the entity and the id are handed in, and this class
    // only fills the entity.
    Kestrel::Task<> LoadInternalAsync(Kestrel::Ecs::Entity entity, std::shared_ptr<const ItemDataModel> model,
                                      std::string id, Kestrel::CancellationToken token) override;

private:
    // More than one delegate may accept the same model; each that does gets its turn, not just the
    // first match.
    Delegates delegates;
};

// Must stay inline: the definition sits in a header, and several translation units including it
// would otherwise each define the same symbol.
inline ItemTemplateLoader::ItemTemplateLoader(std::shared_ptr<Ecs::ICobbleWorld> world,
                                       std::shared_ptr<Ecs::Database::IRuntimeDatabase> database,
                                       std::shared_ptr<Kestrel::IAssetLoader> assetLoader, Delegates delegates)
    : BaseTemplateLoader(std::move(world), std::move(database), std::move(assetLoader)),
      delegates(std::move(delegates)) {}

// The model and id are by-value parameters, so they live in the coroutine frame and stay valid
// across the waits below.
inline Kestrel::Task<> ItemTemplateLoader::LoadInternalAsync(Kestrel::Ecs::Entity entity,
                                                      std::shared_ptr<const ItemDataModel> model, std::string id,
                                                      Kestrel::CancellationToken token) {
    // The three assets load one after another, and a failure in one of them leaves the method
    // before ItemTemplate is set or a delegate is started.
    auto iconLoad = AssetLoader().LoadAsync<Kestrel::Engine::Sprite>(model->icon.key, token);
    auto icon = co_await iconLoad;
    auto prefabLoad = AssetLoader().LoadAsync<Kestrel::Engine::GameObject>(model->prefab.key, token);
    auto prefab = co_await prefabLoad;
    auto vfxLoad = AssetLoader().LoadAsync<Kestrel::Engine::GameObject>(model->collectVFX.key, token);
    auto collectVFX = co_await vfxLoad;

    // Set before the delegates start, so they can rely on the entity already having its
    // ItemTemplate. The id and the asset handles are moved from here and are empty afterwards.
    World().GetStash<ItemTemplate>().Set(
        entity, ItemTemplate{std::move(id), std::move(prefab), std::move(icon), model->hasLifetime,
                             std::move(collectVFX), model->hint});

    std::vector<Kestrel::Task<>> loads;
    loads.reserve(delegates.size());
    for (const auto& itemDelegate : delegates) {
        if (itemDelegate->CanHandle(*model)) {
            loads.push_back(itemDelegate->LoadTemplate(entity, model, token));
        } else {
            // A finished task stands in for a delegate that declines, so the list has one task per
            // delegate at the same index: with three delegates of which only the second accepts,
            // it holds done, load, done.
            loads.push_back(Kestrel::Task<>::CompletedTask());
        }
    }
    auto all = Kestrel::WhenAll(std::move(loads));
    co_await all;
}

}  // namespace Cobbleton::Items
