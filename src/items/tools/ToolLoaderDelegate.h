#pragma once

#include <memory>

#include "items/components/ItemDataModels.h"
#include "items/loaders/WearableItemLoaderDelegate.h"
#include "platform/di/Inject.h"

namespace Cobbleton::Items {

// Tools get their ToolTemplate: for each level in order, its skin's WearableConfig, then its icon,
// one load after the other.
class ToolLoaderDelegate final : public WearableItemLoaderDelegate<ToolDataModel> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Kestrel::IAssetLoader>>;
    explicit ToolLoaderDelegate(std::shared_ptr<Kestrel::IAssetLoader> assetLoader)
        : WearableItemLoaderDelegate(std::move(assetLoader)) {}

protected:
    Kestrel::Task<> LoadWearableTemplate(Kestrel::Ecs::Entity entity, std::shared_ptr<Kestrel::Engine::GameObject> prefab,
                                         std::shared_ptr<const ToolDataModel> model,
                                         Kestrel::CancellationToken token) override;
};

}  // namespace Cobbleton::Items
