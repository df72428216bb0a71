#pragma once

#include <memory>

#include "items/pickups/PickupComponents.h"
#include "platform/di/Inject.h"

namespace Cobbleton::Items {

class PickupSystemSettings;
class ResourceSkinPoolManager;

// Makes and takes back pooled pickups: a pickup object from the pickup pool with the item's skin
// from the skin pool under it, its collider off and its physics layer by the item's kind.
class PickupFactory {
public:
    class IPickupPool {
    public:
        virtual ~IPickupPool() = default;
        virtual std::shared_ptr<PickupProvider> Spawn() = 0;
        virtual void Despawn(const std::shared_ptr<PickupProvider>& provider) = 0;
    };

    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<IPickupPool>, std::shared_ptr<ResourceSkinPoolManager>,
                                             std::shared_ptr<PickupSystemSettings>>;
    PickupFactory(std::shared_ptr<IPickupPool> pool, std::shared_ptr<ResourceSkinPoolManager> skinPool,
                  std::shared_ptr<PickupSystemSettings> settings);
    virtual ~PickupFactory() = default;

    // The spawned provider; its entity's Pickup holds `info`, the skin and the provider.
    virtual std::shared_ptr<PickupProvider> Create(const PickupInfo& info);
    // The skin back to its pool (local pose reset), the provider back to the pickup pool.
    virtual void Destroy(const std::shared_ptr<PickupProvider>& provider);

    const PickupSystemSettings& Settings() const { return *settings; }

private:
    std::shared_ptr<IPickupPool> pool;
    std::shared_ptr<ResourceSkinPoolManager> skinPool;
    std::shared_ptr<PickupSystemSettings> settings;
};

}  // namespace Cobbleton::Items
