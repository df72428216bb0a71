/*
 * Flies an icon for each reward group that the delay service announces. OnAdded queues the group,
 * a single SendLoop waits out the delay of the front group and hands it to Fly, and Fly takes a
 * view from the pool and starts FlyAsync, which returns the view when the flight ends. Loop and
 * flights run as detached tasks, so they check after each wait that the component still exists.
 * The stage token cancels both.
 */
#include "ui/hud/HUDResourceAnimator.h"

#include <algorithm>
#include <chrono>

#include "items/components/ItemTemplate.h"
#include "platform/async/FrameWaits.h"
#include "platform/engine/ui/Graphic.h"
#include "stages/StageTokenSource.h"

namespace Cobbleton::Ui {

using Kestrel::Engine::Ref;
using Kestrel::Engine::Transform;

void HUDResourceAnimationView::DeclareFields(Kestrel::Engine::FieldList<HUDResourceAnimationView>& fields) {
    fields.Add("icon", &HUDResourceAnimationView::icon);
}

void HUDResourceAnimationView::Setup(Transform& origin, const Utils::AnimationFollowComponent& flight,
                                     std::shared_ptr<Kestrel::Engine::Sprite> sprite) {
    // Follow runs this copy, so Setup must come before it.
    animation = flight;
    GetTransform().SetPosition(origin.Position());
    if (Kestrel::Engine::Image* image = icon.Get()) {
        image->SetSprite(std::move(sprite));
    }
}

Kestrel::Task<> HUDResourceAnimationView::Follow(Transform& origin, Transform& target, Kestrel::CancellationToken token) {
    if (hasFlight) {
        tokenSource.Dispose();
    }
    // The linked source ends the flight when the caller's token is cancelled or when OnDespawned
    // cancels the source itself.
    tokenSource = Kestrel::CancellationTokenSource::CreateLinkedTokenSource(token);
    hasFlight = true;
    return animation.Follow(GetTransform(), origin, target, tokenSource.Token());
}

Kestrel::Task<> HUDResourceAnimationView::Follow(Kestrel::Engine::Vector3 origin, Transform& target,
                                                 Kestrel::CancellationToken token) {
    if (hasFlight) {
        tokenSource.Dispose();
    }
    tokenSource = Kestrel::CancellationTokenSource::CreateLinkedTokenSource(token);
    hasFlight = true;
    return animation.Follow(GetTransform(), origin, target, tokenSource.Token());
}

void HUDResourceAnimationView::OnDespawned() {
    // A view despawned without a flight has nothing to cancel; clearing the flag readies the view
    // for its next use.
    if (hasFlight) {
        tokenSource.Cancel();
        tokenSource.Dispose();
        hasFlight = false;
    }
}

void HUDResourceAnimator::Settings::DeclareFields(Kestrel::Engine::FieldList<Settings>& fields) {
    fields.Add("type", &Settings::type).Add("origin", &Settings::origin).Add("target", &Settings::target);
}

void HUDResourceAnimator::DeclareFields(Kestrel::Engine::FieldList<HUDResourceAnimator>& fields) {
    fields.Add("settings", &HUDResourceAnimator::settings);
}

void HUDResourceAnimator::Construct(std::shared_ptr<HUDInventoryDelayService> delayService,
                                    std::shared_ptr<HUDResourceAnimationViewPool> viewPool,
                                    std::shared_ptr<HUDResourceAnimatorSettings> settingsAsset,
                                    std::shared_ptr<Stages::IStageTokenProvider> tokenProvider) {
    hud = std::move(delayService);
    pool = std::move(viewPool);
    animatorSettings = std::move(settingsAsset);
    stageTokenProvider = std::move(tokenProvider);
    // Construct and OnEnable can come in either order: the later one subscribes, and the
    // subscription check prevents a second handler.
    if (IsActiveAndEnabled() && hud && !subscription) {
        subscription = hud->OnAddItem().Add([this](const HUDAnimatedResourceData& group) { OnAdded(group); });
    }
}

void HUDResourceAnimator::OnEnable() {
    if (hud && !subscription) {
        subscription = hud->OnAddItem().Add([this](const HUDAnimatedResourceData& group) { OnAdded(group); });
    }
}

void HUDResourceAnimator::OnDisable() {
    if (hud && subscription) {
        // The exchange leaves the member empty, so the next OnEnable subscribes again. Groups
        // already queued still fly.
        hud->OnAddItem().Remove(std::exchange(subscription, {}));
    }
}

Kestrel::CancellationToken HUDResourceAnimator::StageToken() const {
    return stageTokenProvider ? stageTokenProvider->Token() : Kestrel::CancellationToken{};
}

void HUDResourceAnimator::OnAdded(const HUDAnimatedResourceData& group) {
    // SendLoop keeps a group at the front while it waits, so a non-empty queue means that a loop
    // is already running and will reach the new group.
    const bool wasEmpty = resourcesToSend.empty();
    resourcesToSend.push_back(group);
    if (wasEmpty) {
        SendLoop().Forget();
    }
}

Kestrel::Task<> HUDResourceAnimator::SendLoop() {
    const Ref<HUDResourceAnimator> self(this);
    // Taken once, so every wait of this loop belongs to the stage that was current when the loop
    // began.
    const Kestrel::CancellationToken token = StageToken();
    while (self.Get() != nullptr && !resourcesToSend.empty()) {
        // The group stays first in the queue while it waits, so that groups announced meanwhile
        // join this loop and the waits add up (d, 3d, 6d) rather than run side by side.
        const HUDAnimatedResourceData group = resourcesToSend.front();
        auto wait = Kestrel::Delay(std::chrono::duration<float>(group.delayToSend), Kestrel::DelayType::DeltaTime, token)
                        .SuppressCancellation();
        const bool cancelled = co_await wait;
        // The component may have been destroyed during the wait, so this check must precede any
        // use of its members.
        if (self.Get() == nullptr) {
            co_return;
        }
        if (cancelled) {
            // The queue must end up empty here: OnAdded starts a new loop only when it finds it
            // so.
            resourcesToSend.clear();
            co_return;
        }
        if (!resourcesToSend.empty()) {
            resourcesToSend.pop_front();
        }
        // Works on the copy made before the wait, since the queue's own element is gone by now.
        Fly(group);
    }
}

void HUDResourceAnimator::Fly(const HUDAnimatedResourceData& group) {
    const auto own = std::find_if(settings.begin(), settings.end(), [&](const Settings& s) { return s.type == group.type; });
    const HUDResourceAnimatorSettings::Settings* kind = animatorSettings ? animatorSettings->Find(group.type) : nullptr;
    // The start and end points come from this component, the flight from the shared settings. If
    // either part is missing, the group is skipped without an icon, which doesn't affect its
    // crediting.
    if (own == settings.end() || kind == nullptr || !pool || own->origin.Get() == nullptr || own->target.Get() == nullptr) {
        return;
    }
    std::shared_ptr<Kestrel::Engine::Sprite> sprite;
    if (const Items::ItemTemplate* itemTemplate = group.item.Template()) {
        sprite = itemTemplate->icon;
    }
    std::shared_ptr<HUDResourceAnimationView> view = pool->Spawn();
    view->Setup(*own->origin.Get(), kind->animationFollowComponent, std::move(sprite));
    // Listed before the flight starts, because FlyAsync can finish without suspending and returns
    // only a view that it finds in this list.
    flying.push_back(view);
    FlyAsync(std::move(view), own->origin, own->target).Forget();
}

Kestrel::Task<> HUDResourceAnimator::FlyAsync(std::shared_ptr<HUDResourceAnimationView> view, Ref<Transform> origin,
                                              Ref<Transform> target) {
    const Ref<HUDResourceAnimator> self(this);
    // With an end point gone there is no flight, and the view goes straight back to the pool.
    if (origin.Get() != nullptr && target.Get() != nullptr) {
        auto flight = view->Follow(*origin.Get(), *target.Get(), StageToken());
        // A cancellation only ends the wait. (Kept in a local: g++ 12 and temporaries in a co_await.)
        auto ended = flight.SuppressCancellation();
        co_await ended;
    }
    // The list and the pool belong to the component, so neither may be touched once it is gone.
    if (self.Get() == nullptr) {
        co_return;
    }
    const auto listed = std::find(flying.begin(), flying.end(), view);
    if (listed != flying.end()) {
        flying.erase(listed);
        pool->Despawn(view);
    }
}

}  // namespace Cobbleton::Ui
