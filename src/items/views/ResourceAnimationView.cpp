/*
 * Dresses a pooled view in an item's skin, flies it, and gives the skin back when the view is
 * despawned. Two pools are at work: the view comes from its own Pool, whose hooks call Spawned and
 * Despawned, and the skin from ResourceSkinPoolManager, which Construct must supply first.
 */
#include "items/views/ResourceAnimationView.h"

#include "items/transactions/ResourceSkinPoolManager.h"

namespace Cobbleton::Items {

void ResourceAnimationView::DeclareFields(Kestrel::Engine::FieldList<ResourceAnimationView>& fields) {
    fields.Add("resourceAnimationFollowComponent", &ResourceAnimationView::resourceAnimationFollowComponent);
}

void ResourceAnimationView::Construct(std::shared_ptr<ResourceSkinPoolManager> skinPool) {
    resourceSkinPoolManager = std::move(skinPool);
}

// Without a skin pool, prefab or pooled skin the view still works and can fly, only with nothing
// to show.
void ResourceAnimationView::Spawned(Kestrel::Engine::Transform* skinPrefab, Kestrel::Engine::Vector3 position,
                                    Kestrel::Engine::Quaternion rotation, std::string id) {
    GetTransform().SetPositionAndRotation(position, rotation);
    prefab = skinPrefab;
    if (resourceSkinPoolManager && prefab != nullptr) {
        skin = resourceSkinPoolManager->GetElement(prefab);
        if (skin) {
            skin->SetParent(&GetTransform(), false);
        }
    }
    itemId = std::move(id);
}

void ResourceAnimationView::Despawned() {
    if (skin && resourceSkinPoolManager) {
        // The prefab is the key the skin was taken with, so it must not be cleared before this
        // call.
        resourceSkinPoolManager->ReturnElement(skin, prefab);
    }
    skin.reset();
    prefab = nullptr;
    resourceAnimationFollowComponent.Dispose();
}

Kestrel::Task<> ResourceAnimationView::Follow(Kestrel::Engine::Transform& target, Kestrel::CancellationToken token) {
    return resourceAnimationFollowComponent.Follow(GetTransform(), GetTransform().Position(), target, token);
}

Kestrel::Task<> ResourceAnimationView::Follow(Kestrel::Engine::Vector3 target, Kestrel::CancellationToken token) {
    return resourceAnimationFollowComponent.MoveTo(GetTransform(), GetTransform().Position(), target, token);
}

void ResourceAnimationView::Pool::Reinitialize(const std::shared_ptr<ResourceAnimationView>& item,
                                               Kestrel::Engine::Transform* prefab, Kestrel::Engine::Vector3 position,
                                               Kestrel::Engine::Quaternion rotation, std::string itemId) {
    item->Spawned(prefab, position, rotation, std::move(itemId));
}

// The skin is returned before the base class puts the view away, so an idle view holds none.
void ResourceAnimationView::Pool::OnDespawned(const std::shared_ptr<ResourceAnimationView>& item) {
    item->Despawned();
    ObjectMemoryPool::OnDespawned(item);
}

}  // namespace Cobbleton::Items
