#pragma once

#include <memory>

#include "core/lifecycle/CancellationTokenIds.h"
#include "items/components/ItemDataModels.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/CompletionSource.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Entity.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Items {

class ItemTemplateLoader;

// A world event: code outside the systems asks for a model's template entity and awaits the
// source.
struct ItemTemplateRequestEvent {
    std::shared_ptr<const ItemDataModel> model;
    Kestrel::CompletionSource<Kestrel::Ecs::Entity> itemPromise;
};

// Serves every request of the frame, in order. A failed load fails the request's source too, so
// the requester's wait ends.
class ItemTemplateRequestSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<ItemTemplateLoader>,
                            Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>>;
    ItemTemplateRequestSystem(std::shared_ptr<ItemTemplateLoader> loader, Kestrel::CancellationToken sessionToken);

    void OnAwake() override {}
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<ItemTemplateLoader> loader;
    Kestrel::CancellationToken sessionToken;
};

}  // namespace Cobbleton::Items
