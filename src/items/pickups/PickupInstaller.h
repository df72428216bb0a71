#pragma once

#include "platform/di/MemoryPool.h"
#include "platform/engine/injection/InstallerBehaviour.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Items {

class PickupProvider;
class ResourceAnimationView;

// The stage's pickup pools: pickups (5 at once), resource flight views (5 at once), both under this
// object, and the item skin pool with its settings, rooted at this object.
class PickupInstaller final : public Kestrel::Engine::InstallerBehaviour {
public:
    // "pickupPrefab", "resourceViewPrefab", "pickupSkinPoolSettings" ({"initialSize", "maxSize"}).
    static void DeclareFields(Kestrel::Engine::FieldList<PickupInstaller>& fields);
    void InstallBindings(Kestrel::Di::Container& c) override;

    Kestrel::Engine::Ref<PickupProvider> pickupPrefab;
    Kestrel::Engine::Ref<ResourceAnimationView> resourceViewPrefab;
    int skinPoolInitialSize = 0;
    int skinPoolMaxSize = 64;
};

}  // namespace Cobbleton::Items
