#pragma once

#include <memory>

#include "items/components/ItemDataModels.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/ecs/Entity.h"

namespace Cobbleton::Items {

// Adds one kind's template components to an item's template entity.
class IItemLoaderDelegate {
public:
    virtual ~IItemLoaderDelegate() = default;
    virtual bool CanHandle(const ItemDataModel& model) const = 0;
    virtual Kestrel::Task<> LoadTemplate(Kestrel::Ecs::Entity entity, std::shared_ptr<const ItemDataModel> model,
                                         Kestrel::CancellationToken token) = 0;
};

}  // namespace Cobbleton::Items
