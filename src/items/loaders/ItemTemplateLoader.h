#pragma once

#include <memory>

#include "app/models/IObjectIdProvider.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/ecs/Entity.h"

namespace Cobbleton::Items {

// The loader of item templates: one ItemTemplate entity per item data model, shared.
class ItemTemplateLoader {
public:
    virtual ~ItemTemplateLoader() = default;
    virtual Kestrel::Task<Kestrel::Ecs::Entity> LoadAsync(
        std::shared_ptr<const App::IObjectIdProvider> itemData, Kestrel::CancellationToken token) = 0;
};

}  // namespace Cobbleton::Items
