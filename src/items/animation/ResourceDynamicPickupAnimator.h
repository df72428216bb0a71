#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"
#include "items/views/ResourceAnimationView.h"

namespace Cobbleton::App {
class IReloadingLocker;
}
namespace Cobbleton::Ecs {
class ICobbleWorld;
}

namespace Cobbleton::Items {


// A building's receiver of flying resources: every item sent flies from its origin into `target`.
class ResourceDynamicPickupAnimator : public Kestrel::Engine::Component {
public:
    using ConstructDependencies =
        Kestrel::Di::Inject<std::shared_ptr<ResourceAnimationView::Pool>, std::shared_ptr<Ecs::ICobbleWorld>,
                            std::shared_ptr<App::IReloadingLocker>,
                            Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>,
                            Kestrel::Di::Id<Kestrel::CancellationTokenIds::Stage, Kestrel::CancellationToken>>;

    // "target".
    static void DeclareFields(Kestrel::Engine::FieldList<ResourceDynamicPickupAnimator>& fields);
    void Construct(std::shared_ptr<ResourceAnimationView::Pool> viewPool, std::shared_ptr<Ecs::ICobbleWorld> world,
                   std::shared_ptr<App::IReloadingLocker> reloadingLocker, Kestrel::CancellationToken sessionToken,
                   Kestrel::CancellationToken stageToken);

    // Where items land: the target, or the animator's own object when none is set.
    Kestrel::Engine::Transform& Target();
    // One item of `itemId` flies from where `origin` is now to where the target is now. Ends
    // cancelled when the stage unloads meanwhile (the view goes back to its pool unless the session
    // ended too).
    Kestrel::Task<> SendResource(Kestrel::Engine::Transform* skinTemplate, Kestrel::Engine::Transform& origin,
                                 std::string itemId);
    // Lands the view: back to its pool; the last one in flight raises OnViewsFollowCompletion.
    void Despawn(const std::shared_ptr<ResourceAnimationView>& view);
    std::size_t ViewsInFlight() const { return views.size(); }

    // An item of that id started flying into the building.
    Kestrel::Event<const std::string&>& OnInputStarted() { return onInputStarted; }
    // An item of that id landed.
    Kestrel::Event<const std::string&>& OnInputCompleted() { return onInputCompleted; }
    // No view is left in flight.
    Kestrel::Event<>& OnViewsFollowCompletion() { return onViewsFollowCompletion; }

    Kestrel::Engine::Ref<Kestrel::Engine::Transform> target;

protected:
    Kestrel::Event<const std::string&> onInputStarted;
    Kestrel::Event<const std::string&> onInputCompleted;
    Kestrel::Event<> onViewsFollowCompletion;

private:
    std::shared_ptr<ResourceAnimationView::Pool> pool;
    std::shared_ptr<Ecs::ICobbleWorld> world;
    std::shared_ptr<App::IReloadingLocker> reloadingLocker;
    Kestrel::CancellationToken sessionToken;
    Kestrel::CancellationToken stageToken;
    std::vector<std::shared_ptr<ResourceAnimationView>> views;
};

}  // namespace Cobbleton::Items
