/*
 * Ties a pooled pickup object to its entity and resets it between uses. Initialize sets the links
 * if there is a world, Reinitialize clears the pose on the way out of the pool, and OnDespawned
 * clears the item data on the way in.
 */
#include "items/pickups/PickupProvider.h"

#include "platform/engine/math/Quaternion.h"
#include "items/pickups/PickupAnimation.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/scenes/Fields.h"
#include "world/common/TransformComponent.h"

namespace Cobbleton::Items {

void PickupProvider::Initialize() {
    Kestrel::Ecs::World* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    Pickup& pickup = GetComponent();
    pickup.transform = Kestrel::Engine::Ref<Kestrel::Engine::Transform>(&GetTransform());
    world->GetStash<Ecs::Common::TransformComponent>().Set(
        GetEntity(), Ecs::Common::TransformComponent{Kestrel::Engine::Ref<Kestrel::Engine::Transform>(&GetTransform())});
}

void PickupProvider::Pool::Reinitialize(const std::shared_ptr<PickupProvider>& item) {
    Kestrel::Engine::Transform& transform = item->GetTransform();
    transform.SetLocalScale(Kestrel::Engine::Vector3::One());
    transform.SetLocalPosition(Kestrel::Engine::Vector3::Zero());
    transform.SetLocalRotation(Kestrel::Engine::Quaternion::Identity());
}

void PickupProvider::Pool::OnDespawned(const std::shared_ptr<PickupProvider>& item) {
    Pickup& pickup = item->GetComponent();
    pickup.skin = {};
    // The skin should be back in its pool by now, through PickupFactory::Destroy; this just drops
    // a reference and returns nothing.
    pickup.skinInstance.reset();
    // The empty id this leaves is how PickupDespawnSystem::Dispose tells an idle pooled pickup
    // from one in use.
    pickup.info = PickupInfo{};
    ObjectMemoryPool::OnDespawned(item);
}

}  // namespace Cobbleton::Items

namespace Cobbleton::Items {

void Pickup::DeclareFields(Kestrel::Engine::FieldList<Pickup>& fields) {
    fields.Add("idleAnimation", &Pickup::idleAnimation).Add("collider", &Pickup::collider).Add("skin", &Pickup::skin);
}

}  // namespace Cobbleton::Items
