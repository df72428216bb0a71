#pragma once

#include <memory>
#include <string>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/di/MemoryPool.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"
#include "world/utils/AnimationFollowComponent.h"

namespace Cobbleton::Items {

class ResourceSkinPoolManager;

// A pooled item flying through the world: the item's skin from the skin pool under a view that the
// follow component moves.
class ResourceAnimationView final : public Kestrel::Engine::Component {
public:
    // Spawned with (skin template, world position, world rotation, item id).
    class Pool final : public Kestrel::Di::ObjectMemoryPool<ResourceAnimationView, Kestrel::Engine::Transform*,
                                                            Kestrel::Engine::Vector3, Kestrel::Engine::Quaternion,
                                                            std::string> {
    protected:
        void Reinitialize(const std::shared_ptr<ResourceAnimationView>& item, Kestrel::Engine::Transform* prefab,
                          Kestrel::Engine::Vector3 position, Kestrel::Engine::Quaternion rotation,
                          std::string itemId) override;
        void OnDespawned(const std::shared_ptr<ResourceAnimationView>& item) override;
    };

    // "resourceAnimationFollowComponent".
    static void DeclareFields(Kestrel::Engine::FieldList<ResourceAnimationView>& fields);
    void Construct(std::shared_ptr<ResourceSkinPoolManager> skinPool);

    // Flies from where the view is after the moving target / to the fixed point.
    Kestrel::Task<> Follow(Kestrel::Engine::Transform& target, Kestrel::CancellationToken token);
    Kestrel::Task<> Follow(Kestrel::Engine::Vector3 target, Kestrel::CancellationToken token);

    const std::string& ItemId() const { return itemId; }

    Utils::AnimationFollowComponent resourceAnimationFollowComponent;

private:
    void Spawned(Kestrel::Engine::Transform* prefab, Kestrel::Engine::Vector3 position,
                 Kestrel::Engine::Quaternion rotation, std::string itemId);
    void Despawned();

    std::shared_ptr<ResourceSkinPoolManager> resourceSkinPoolManager;
    Kestrel::Engine::Transform* prefab = nullptr;
    std::shared_ptr<Kestrel::Engine::Transform> skin;
    std::string itemId;
};

}  // namespace Cobbleton::Items
