#pragma once

#include "app/models/IObjectIdProvider.h"
#include "platform/async/CompletionSource.h"
#include "platform/ecs/Entity.h"

#include <memory>

namespace Cobbleton::Items {

// A world event asking for an item model's template entity; the item template request system
// completes the promise with it.
struct ItemTemplateRequestEvent {
    std::shared_ptr<const App::IObjectIdProvider> model;
    Kestrel::CompletionSource<Kestrel::Ecs::Entity> itemPromise;
};

}  // namespace Cobbleton::Items
