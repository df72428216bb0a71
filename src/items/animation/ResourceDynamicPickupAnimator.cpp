/*
 * Flies resource views from an origin to a landing transform and reports when a flight starts,
 * when it lands and when nothing is left in the air. SendResource spawns a view from the pool,
 * lists it in views, awaits its flight and lands it through Despawn. Construct has to run before a
 * send, since without a pool SendResource ends right after announcing the start.
 */
#include "items/animation/ResourceDynamicPickupAnimator.h"

#include <algorithm>

#include "app/errors/IReloadingLocker.h"
#include "audio/feedback/PlayFeedbackEvent.h"
#include "platform/async/FrameWaits.h"
#include "platform/ecs/World.h"
#include "platform/engine/math/Quaternion.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Items {

void ResourceDynamicPickupAnimator::DeclareFields(Kestrel::Engine::FieldList<ResourceDynamicPickupAnimator>& fields) {
    fields.Add("target", &ResourceDynamicPickupAnimator::target);
}

void ResourceDynamicPickupAnimator::Construct(std::shared_ptr<ResourceAnimationView::Pool> viewPool,
                                              std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld,
                                              std::shared_ptr<App::IReloadingLocker> locker,
                                              Kestrel::CancellationToken session, Kestrel::CancellationToken stage) {
    pool = std::move(viewPool);
    world = std::move(cobbleWorld);
    reloadingLocker = std::move(locker);
    sessionToken = std::move(session);
    stageToken = std::move(stage);
}

Kestrel::Engine::Transform& ResourceDynamicPickupAnimator::Target() {
    Kestrel::Engine::Transform* landing = target.Get();
    return landing != nullptr ? *landing : GetTransform();
}

Kestrel::Task<> ResourceDynamicPickupAnimator::SendResource(Kestrel::Engine::Transform* skinTemplate,
                                                            Kestrel::Engine::Transform& origin, std::string itemId) {
    // A connection-error reload waits until the view has landed (or the flight ended otherwise).
    const std::shared_ptr<Kestrel::IDisposable> lock = reloadingLocker ? reloadingLocker->Lock() : nullptr;
    // The destructor runs on each way out of the coroutine, be it co_return, cancellation or
    // another exception, so the lock is given back once the flight is over. Without a locker the
    // pointer is null and nothing is disposed.
    struct Release {
        const std::shared_ptr<Kestrel::IDisposable>& lock;
        ~Release() {
            if (lock) {
                lock->Dispose();
            }
        }
    } release{lock};

    onInputStarted.Raise(itemId);
    if (world) {
        world->Get().GetEvent<Audio::PlayFeedbackEvent>().NextFrame({Audio::FeedbackActionType::InputItem});
    }
    if (!pool) {
        co_return;
    }
    const std::shared_ptr<ResourceAnimationView> view =
        pool->Spawn(skinTemplate, origin.Position(), Kestrel::Engine::Quaternion::Identity(), itemId);
    views.push_back(view);
    const Kestrel::CancellationToken token = stageToken;
    Kestrel::Task<> follow = view->Follow(Target().Position(), token);
    // A view never lands in the call that sends it: the sender finishes its bookkeeping first.
    const bool landedAtOnce = follow.IsCompletedSuccessfully();
    // Cancellation arrives as a bool instead of an exception, so the view can be cleaned up before
    // the cancellation is passed on.
    bool cancelled = co_await std::move(follow).SuppressCancellation();
    if (landedAtOnce && !cancelled) {
        cancelled = co_await Kestrel::Yield(Kestrel::FramePoint::Update, token).SuppressCancellation();
    }
    // A cancelled view leaves the list here and not through Despawn, so onViewsFollowCompletion
    // stays silent even when it was the last one.
    if (cancelled) {
        views.erase(std::remove(views.begin(), views.end(), view), views.end());
        if (!sessionToken.IsCancellationRequested()) {
            pool->Despawn(view);
        }
        // This throws when the stage token was the cause; the co_return covers a flight that was
        // cancelled in some other way.
        token.ThrowIfCancellationRequested();
        co_return;
    }
    Despawn(view);
    onInputCompleted.Raise(itemId);
}

void ResourceDynamicPickupAnimator::Despawn(const std::shared_ptr<ResourceAnimationView>& view) {
    const auto found = std::find(views.begin(), views.end(), view);
    // A view no longer listed has already landed, so a second call neither returns it to the pool
    // again nor repeats the event.
    if (found == views.end()) {
        return;
    }
    views.erase(found);
    pool->Despawn(view);
    // With two views in flight, landing the first leaves one and raises nothing; landing the
    // second raises the event.
    if (views.empty()) {
        onViewsFollowCompletion.Raise();
    }
}

}  // namespace Cobbleton::Items
