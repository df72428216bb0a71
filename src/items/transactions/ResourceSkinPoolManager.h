#pragma once

#include <memory>

#include "app/helpers/ComponentPoolManager.h"
#include "platform/engine/objects/Transform.h"

namespace Cobbleton::Items {

// The pooled item models (skins) that fly with transfers and lie as pickups: one pool per item
// model, keyed by the transform of the item's template.
class ResourceSkinPoolManager {
public:
    ResourceSkinPoolManager(std::shared_ptr<Kestrel::Di::Instantiator> instantiator,
                            Kestrel::Di::MemoryPoolSettings settings, Kestrel::Engine::Transform* root)
        : pools(std::move(instantiator), settings, root) {}
    virtual ~ResourceSkinPoolManager() = default;

    virtual std::shared_ptr<Kestrel::Engine::Transform> GetElement(Kestrel::Engine::Transform* key) {
        return pools.GetElement(key);
    }
    virtual void ReturnElement(const std::shared_ptr<Kestrel::Engine::Transform>& instance,
                               Kestrel::Engine::Transform* key) {
        pools.ReturnElement(instance, key);
    }

private:
    Helpers::ComponentPoolManager<Kestrel::Engine::Transform> pools;
};

}  // namespace Cobbleton::Items
