/*
 * Handles the steps that wearable kinds have in common and leaves the rest to a derived class.
 * LoadTemplate loads the prefab and icon, writes the WearableTemplate, then passes the prefab and
 * the typed model to LoadWearableTemplate and waits for it. The asset loader is shared with
 * derived classes through the protected accessors.
 */
#pragma once

#include <memory>
#include <utility>

#include "core/assets/IAssetLoader.h"
#include "items/components/ItemTemplate.h"
#include "items/loaders/IItemLoaderDelegate.h"
#include "platform/ecs/World.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/rendering/Sprite.h"

namespace Cobbleton::Items {

// The shared part of the tool and equipment delegates: models of TModel get a WearableTemplate,
// then the kind's own template (LoadWearableTemplate).
template <class TModel>
class WearableItemLoaderDelegate : public IItemLoaderDelegate {
public:
    explicit WearableItemLoaderDelegate(std::shared_ptr<Kestrel::IAssetLoader> assetLoader)
        : assetLoader(std::move(assetLoader)) {}

    bool CanHandle(const ItemDataModel& model) const override {
        return dynamic_cast<const TModel*>(&model) != nullptr;
    }

    Kestrel::Task<> LoadTemplate(Kestrel::Ecs::Entity entity, std::shared_ptr<const ItemDataModel> model,
                                 Kestrel::CancellationToken token) override {
        // Gives null when the model is not a TModel, and the next line dereferences it, so
        // LoadTemplate requires that CanHandle returned true for this model.
        auto wearable = std::dynamic_pointer_cast<const TModel>(model);
        auto prefabLoad = assetLoader->LoadAsync<Kestrel::Engine::GameObject>(wearable->prefab.key, token);
        auto prefab = co_await prefabLoad;
        auto iconLoad = assetLoader->LoadAsync<Kestrel::Engine::Sprite>(wearable->icon.key, token);
        auto icon = co_await iconLoad;
        // Checked after the waits, since the entity can be removed while the assets load; a stash
        // write is made only for a living one.
        if (Kestrel::Ecs::World* world = entity.World(); world != nullptr && world->IsAlive(entity)) {
            world->GetStash<WearableTemplate>().Set(entity,
                                                    WearableTemplate{wearable->slot, wearable->holderKey, icon});
        }
        // Reached even when the entity is gone and no WearableTemplate was written, so an override
        // cannot take a living entity for granted. The model is moved here, after its last use
        // above.
        auto kind = LoadWearableTemplate(entity, std::move(prefab), std::move(wearable), token);
        co_await kind;
    }

protected:
    // The prefab arrives already loaded; an override loads only what its own kind adds, and its
    // task is awaited as part of the item's template load.
    virtual Kestrel::Task<> LoadWearableTemplate(Kestrel::Ecs::Entity entity,
                                                 std::shared_ptr<Kestrel::Engine::GameObject> prefab,
                                                 std::shared_ptr<const TModel> model,
                                                 Kestrel::CancellationToken token) = 0;

    Kestrel::IAssetLoader& AssetLoader() const { return *assetLoader; }
    // What modification data loads its assets with.
    const std::shared_ptr<Kestrel::IAssetLoader>& AssetLoaderPtr() const { return assetLoader; }

private:
    std::shared_ptr<Kestrel::IAssetLoader> assetLoader;
};

}  // namespace Cobbleton::Items
