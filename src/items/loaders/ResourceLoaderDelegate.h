#pragma once

#include "items/loaders/IItemLoaderDelegate.h"
#include "platform/di/Inject.h"

namespace Kestrel::Ecs {
class World;
}

namespace Cobbleton::Items {

// Resources (and every kind derived from them) get their ResourceTemplate from the model.
class ResourceLoaderDelegate final : public IItemLoaderDelegate {
public:
    using Dependencies = Kestrel::Di::Inject<>;

    bool CanHandle(const ItemDataModel& model) const override;
    Kestrel::Task<> LoadTemplate(Kestrel::Ecs::Entity entity, std::shared_ptr<const ItemDataModel> model,
                                 Kestrel::CancellationToken token) override;
};

}  // namespace Cobbleton::Items
