/*
 * Builds a pickup out of two pools and takes it apart again. Create joins a pooled provider with a
 * skin looked up by the item's prefab and leaves it unable to collide; the systems that place or
 * land it turn the collider on. Destroy gives the skin back first and the provider last, because
 * despawning wipes the skin data it needs.
 */
#include "items/pickups/PickupFactory.h"

#include "items/components/EquipmentComponents.h"
#include "items/components/ItemTemplate.h"
#include "items/pickups/PickupProvider.h"
#include "items/pickups/PickupSystemSettings.h"
#include "items/transactions/ResourceSkinPoolManager.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/physics/Collider.h"

namespace Cobbleton::Items {

PickupFactory::PickupFactory(std::shared_ptr<IPickupPool> pool, std::shared_ptr<ResourceSkinPoolManager> skinPool,
                             std::shared_ptr<PickupSystemSettings> settings)
    : pool(std::move(pool)), skinPool(std::move(skinPool)), settings(std::move(settings)) {}

std::shared_ptr<PickupProvider> PickupFactory::Create(const PickupInfo& info) {
    if (!pool) {
        throw Kestrel::InvalidOperationException("PickupFactory: the stage has no pickup pool (PickupInstaller)");
    }
    std::shared_ptr<PickupProvider> provider = pool->Spawn();
    Pickup& pickup = provider->GetComponent();
    Kestrel::Engine::Transform* key = nullptr;
    if (const ItemTemplate* itemTemplate = info.item.Template(); itemTemplate != nullptr && itemTemplate->prefab) {
        key = &itemTemplate->prefab->GetTransform();
    }
    if (key != nullptr && skinPool) {
        if (std::shared_ptr<Kestrel::Engine::Transform> skin = skinPool->GetElement(key)) {
            // Parented before the pose is set, so zero and identity are relative to the pickup and
            // the skin sits at its origin.
            skin->SetParent(&provider->GetTransform(), false);
            skin->SetLocalPosition(Kestrel::Engine::Vector3::Zero());
            skin->SetLocalRotation(Kestrel::Engine::Quaternion::Identity());
            // skin only refers to the object, while skinInstance owns it and skinKey is the key
            // Destroy must return it under.
            pickup.skin = Kestrel::Engine::Ref<Kestrel::Engine::Transform>(skin.get());
            pickup.skinInstance = std::move(skin);
            pickup.skinKey = key;
        }
    }
    if (Kestrel::Engine::Collider* collider = pickup.collider.Get()) {
        collider->SetEnabled(false);
    }
    pickup.info = info;
    pickup.provider = provider;
    int mask = settings->defaultPickupLayerMask;
    // An item without a living entity keeps the default mask; with both templates, the resource
    // mask wins.
    if (Kestrel::Ecs::World* world = info.item.item.World(); world != nullptr && world->IsAlive(info.item.item)) {
        if (world->GetStash<ResourceTemplate>().Has(info.item.item)) {
            mask = settings->resourcePickupLayerMask;
        } else if (world->GetStash<EquipmentTemplate>().Has(info.item.item)) {
            mask = settings->equipmentPickupLayerMask;
        }
    }
    provider->GetGameObject().SetLayer(PickupSystemSettings::LayerOf(mask));
    return provider;
}

void PickupFactory::Destroy(const std::shared_ptr<PickupProvider>& provider) {
    // PickupDespawnSystem passes the Pickup's own provider field, so this copy keeps the object
    // alive even if that field changes on the way.
    const std::shared_ptr<PickupProvider> kept = provider;
    Pickup& pickup = kept->GetComponent();
    if (pickup.skinInstance) {
        pickup.skinInstance->SetLocalPosition(Kestrel::Engine::Vector3::Zero());
        pickup.skinInstance->SetLocalRotation(Kestrel::Engine::Quaternion::Identity());
        if (skinPool) {
            skinPool->ReturnElement(pickup.skinInstance, pickup.skinKey);
        }
        pickup.skinInstance.reset();
        pickup.skinKey = nullptr;
    }
    pool->Despawn(kept);
}

}  // namespace Cobbleton::Items
