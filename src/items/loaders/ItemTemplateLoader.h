#pragma once

#include <memory>
#include <string>
#include <vector>

#include "items/components/ItemDataModels.h"
#include "items/loaders/IItemLoaderDelegate.h"
#include "platform/di/Inject.h"
#include "stages/spawn/BaseTemplateLoader.h"

namespace Cobbleton::Items {

// One template entity per item data model: its ItemTemplate, then whatever every delegate that
// can handle the model adds (they run side by side, in array order).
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
    Kestrel::Task<> LoadInternalAsync(Kestrel::Ecs::Entity entity, std::shared_ptr<const ItemDataModel> model,
                                      std::string id, Kestrel::CancellationToken token) override;

private:
    Delegates delegates;
};

}  // namespace Cobbleton::Items
