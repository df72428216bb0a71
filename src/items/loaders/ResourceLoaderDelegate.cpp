/*
 * Copies two flags from a resource model into a ResourceTemplate on the item's template entity,
 * with no asset to load, so the returned task is already complete.
 */
#include "items/loaders/ResourceLoaderDelegate.h"

#include "items/components/ItemTemplate.h"
#include "platform/ecs/World.h"

namespace Cobbleton::Items {

// The cast also succeeds for classes derived from ResourceDataModel.
bool ResourceLoaderDelegate::CanHandle(const ItemDataModel& model) const {
    return dynamic_cast<const ResourceDataModel*>(&model) != nullptr;
}

Kestrel::Task<> ResourceLoaderDelegate::LoadTemplate(Kestrel::Ecs::Entity entity,
                                                     std::shared_ptr<const ItemDataModel> model,
                                                     Kestrel::CancellationToken) {
    // The reference cast throws std::bad_cast for another kind of model, so callers ask CanHandle
    // first.
    const auto& resource = dynamic_cast<const ResourceDataModel&>(*model);
    // The entity may have been removed while the caller was waiting for assets; then nothing is
    // written.
    if (Kestrel::Ecs::World* world = entity.World(); world != nullptr && world->IsAlive(entity)) {
        world->GetStash<ResourceTemplate>().Set(entity, ResourceTemplate{resource.isUnlimited, resource.shouldHideOnUI});
    }
    return Kestrel::Task<>::CompletedTask();
}

}  // namespace Cobbleton::Items
