#pragma once

#include <memory>
#include <vector>

#include "core/lifecycle/CancellationTokenIds.h"
#include "items/components/CountedItems.h"
#include "items/views/ResourceAnimationView.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "world/utilities/TwoDimensionalArray.h"

namespace Kestrel::Nav {
class NavMeshCutComponent;
}
namespace Cobbleton::Ecs {
class ICobbleWorld;
}

namespace Cobbleton::Items {

struct ItemTemplate;

// A pile's grid: the non-zero cells of `sequence` are the slots, their values the fill order;
// `dimensions` is the spacing along x, the layer height and the spacing along z.
struct ResourceStorageSettings {
    bool showGizmos = false;
    Kestrel::Engine::Vector3 dimensions{1, 1, 1};
    Utils::TwoDimensionalArray<int> sequence;

    // "showGizmos", "dimensions", "sequence".
    static void DeclareFields(Kestrel::Engine::FieldList<ResourceStorageSettings>& fields);
};

// A building's stored items shown as a pile of item skins, filled slot by slot and layer by layer.
class ResourceStorageView final : public Kestrel::Engine::Component {
public:
    using ConstructDependencies =
        Kestrel::Di::Inject<std::shared_ptr<ResourceAnimationView::Pool>, std::shared_ptr<Ecs::ICobbleWorld>,
                            Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>,
                            Kestrel::Di::Id<Kestrel::CancellationTokenIds::Stage, Kestrel::CancellationToken>>;

    // "navmeshCut", "settings".
    static void DeclareFields(Kestrel::Engine::FieldList<ResourceStorageView>& fields);
    void Construct(std::shared_ptr<ResourceAnimationView::Pool> viewPool, std::shared_ptr<Ecs::ICobbleWorld> world,
                   Kestrel::CancellationToken sessionToken, Kestrel::CancellationToken stageToken);

    // `count` skins of the item stacked at once.
    void Push(const ItemTemplate& itemTemplate, int count);
    // The item's skins fly one after another from the origin onto the pile.
    Kestrel::Task<> AnimatePush(Kestrel::Engine::Transform& origin, CountedEntityItem item);
    // Up to `count` from the top back to the pool.
    void Pop(int count);
    // Up to `count` from the top fly after the target (each on its own); a landing plays the
    // collector's pickup effect.
    void AnimatePop(Kestrel::Engine::Transform& target, Kestrel::Ecs::Entity collector, Kestrel::Ecs::Entity resource,
                    int count);
    void Despawn(const std::shared_ptr<ResourceAnimationView>& view);
    // The building goes: every stacked view back to the pool.
    void Dispose();

    // Where the item at stack index `index` lies; the object's position when the grid has no slots.
    Kestrel::Engine::Vector3 PilePosition(std::size_t index);
    // The slot offsets in fill order, turned by the object's rotation (computed once).
    const std::vector<Kestrel::Engine::Vector3>& Slots();
    std::size_t Count() const { return views.size(); }

    Kestrel::Engine::Ref<Kestrel::Nav::NavMeshCutComponent> navmeshCut;
    ResourceStorageSettings settings;

private:
    Kestrel::Task<> FlyOut(std::shared_ptr<ResourceAnimationView> view, Kestrel::Engine::Transform& target,
                           Kestrel::Ecs::Entity collector, Kestrel::Ecs::Entity resource);
    void PublishFeedback(bool input);
    void UpdateCut();

    std::shared_ptr<ResourceAnimationView::Pool> pool;
    std::shared_ptr<Ecs::ICobbleWorld> world;
    Kestrel::CancellationToken sessionToken;
    Kestrel::CancellationToken stageToken;
    std::vector<Kestrel::Engine::Vector3> sequence;
    bool sequenceReady = false;
    std::vector<std::shared_ptr<ResourceAnimationView>> views;
};

// A building's giver of resources: each item flies from the animator after a moving target.
class ResourcePickupAnimator final : public Kestrel::Engine::Component {
public:
    using ConstructDependencies =
        Kestrel::Di::Inject<std::shared_ptr<ResourceAnimationView::Pool>,
                            Kestrel::Di::Id<Kestrel::CancellationTokenIds::Stage, Kestrel::CancellationToken>>;
    void Construct(std::shared_ptr<ResourceAnimationView::Pool> viewPool, Kestrel::CancellationToken stageToken);

    Kestrel::Task<> SendResource(Kestrel::Engine::Transform* skinTemplate, Kestrel::Engine::Transform& target,
                                 std::string itemId);

private:
    std::shared_ptr<ResourceAnimationView::Pool> pool;
    Kestrel::CancellationToken stageToken;
};

// Registers the pile and the giver animator by name.
void RegisterResourceViewComponents();

}  // namespace Cobbleton::Items
