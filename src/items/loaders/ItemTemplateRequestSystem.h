#pragma once

#include <memory>

#include "core/lifecycle/CancellationTokenIds.h"
#include "items/components/ItemDataModels.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/CompletionSource.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Entity.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Kestrel::Ecs {
class World;
}

namespace Cobbleton::Items {

class ItemTemplateLoader;

// A world event: code outside the systems asks for a model's template entity and awaits the
// source.
struct ItemTemplateRequestEvent {
    std::shared_ptr<const ItemDataModel> model;
    Kestrel::CompletionSource<Kestrel::Ecs::Entity> itemPromise;
};

// Asks the world's request system for a model's template entity. The request holds the only
// source, so a world torn down unserved ends the wait cancelled: a coroutine awaiting the answer
// must not keep a source of its own alive across the wait.
Kestrel::Task<Kestrel::Ecs::Entity> RequestItemTemplate(Kestrel::Ecs::World& world,
                                                        std::shared_ptr<const ItemDataModel> model);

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
