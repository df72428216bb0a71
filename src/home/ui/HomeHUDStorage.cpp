/*
 * Turns stored items into icons that fly from a carriage to the home HUD, in two stages that meet
 * on HomeHUDStorageAnimationRequest entities. The storage system splits a request into parts,
 * finds where they start and gives each part an entity of its own. The animation system puts a
 * timer on such an entity, and once that timer finishes it spawns a pooled view, hands it to a
 * detached coroutine and disposes the entity. From then on the flight depends on no entity, only
 * on references that it checks again after waiting.
 */
#include "home/ui/HomeHUDStorage.h"

#include <algorithm>

#include <fmt/format.h>

#include "fx/IVFXPlayer.h"
#include "fx/VFX.h"
#include "home/ui/CarriageStateView.h"
#include "home/ui/CarriageWindow.h"
#include "items/components/ItemTemplate.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ui/RectTransform.h"
#include "stages/StageTokenSource.h"
#include "ui/WindowFlags.h"
#include "ui/home/HomeHUDResourceAnimatorSettings.h"
#include "ui/home/HomeHudStorageRequest.h"
#include "world/timers/TimerAspect.h"

namespace Cobbleton::Home {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::Ref;
using Kestrel::Engine::Transform;
using Kestrel::Engine::Vector3;

void HomeHUDResourceAnimator::SettingsData::DeclareFields(Kestrel::Engine::FieldList<SettingsData>& fields) {
    fields.Add("id", &SettingsData::id).Add("target", &SettingsData::target);
}

void HomeHUDResourceAnimator::DeclareFields(Kestrel::Engine::FieldList<HomeHUDResourceAnimator>& fields) {
    fields.Add("settings", &HomeHUDResourceAnimator::settings)
        .Add("root", &HomeHUDResourceAnimator::root)
        .Add("startVFX", &HomeHUDResourceAnimator::startVFX)
        .Add("finishVFX", &HomeHUDResourceAnimator::finishVFX);
}

// Scans the entries in order and takes the first whose id matches; later entries with the same id
// are not consulted. Launch treats null as an item with no place on the HUD and drops the flight.
Transform* HomeHUDResourceAnimator::TargetOf(const std::string& itemId) const {
    const auto found =
        std::find_if(settings.begin(), settings.end(), [&](const SettingsData& entry) { return entry.id == itemId; });
    return found != settings.end() ? found->target.Get() : nullptr;
}

// With a count of 10, a maxGroupCount of 3 and a delay of 0.1, the item gives parts of 4, 3 and 3
// that wait 0.1, 0.2 and 0.3; the next item's first part then waits 0.4, because the running total
// is not reset between items.
void DivideInParts(const Ui::HomeHUDResourceAnimatorSettings& settings, const std::vector<Items::CountedEntityItem>& items,
                   std::vector<HomeHUDStorageAnimationRequest>& parts) {
    float total = 0;
    for (const Items::CountedEntityItem& item : items) {
        const Ui::HomeHUDResourceAnimatorSettings::Settings* entry = settings.Find(item.Id());
        if (entry == nullptr) {
            continue;
        }
        const int groups = std::min(item.count, entry->maxGroupCount);
        // Also guards the division below: a count or maxGroupCount of zero would divide by zero,
        // and a negative one is left out the same way.
        if (groups < 1) {
            continue;
        }
        const int perGroup = item.count / groups;
        const int rest = item.count % groups;
        for (int i = 0; i < groups; ++i) {
            total += settings.delay;
            HomeHUDStorageAnimationRequest part;
            part.item = {item.item, perGroup + (i == 0 ? rest : 0)};
            part.delayToSend = total;
            parts.push_back(part);
        }
    }
}

HomeHUDStorageSystem::HomeHUDStorageSystem(std::shared_ptr<Ui::HomeHUDResourceAnimatorSettings> settings)
    : animatorSettings(std::move(settings)) {}

void HomeHUDStorageSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    requestFilter = &world.Filter().With<Ui::HomeHudStorageRequest>().Build();
    // Only asked whether it is empty: one open carriage window, of whichever carriage, is enough
    // to turn on the override points.
    windowFilter = &world.Filter().With<CarriageWindowComponent>().With<Kestrel::Ui::WindowOpenedFlag>().Build();
}

namespace {

// The start of a carriage's flights: its override point while a carriage window is open, else its
// state view's rectangle; null with neither alive.
Transform* OriginOf(Kestrel::Ecs::World& world, Entity carriage, bool windowOpen, bool& isWindow) {
    isWindow = false;
    if (!carriage.IsAlive()) {
        return nullptr;
    }
    // An open window alone does not decide it: a carriage without an override, or whose override
    // transform is gone, falls through to its state view and isWindow stays false.
    if (windowOpen) {
        const auto* override = world.GetStash<HUDResourceAnimationOriginOverrideComponent>().TryGet(carriage);
        if (override != nullptr && override->transform.Get() != nullptr) {
            isWindow = true;
            return override->transform.Get();
        }
    }
    const auto* holder = world.GetStash<CarriageStateViewHolder>().TryGet(carriage);
    if (holder == nullptr || !holder->entity.IsAlive()) {
        return nullptr;
    }
    const auto* view = world.GetStash<CarriageStateViewComponent>().TryGet(holder->entity);
    Kestrel::Engine::RectTransform* rect = view != nullptr ? view->Transform() : nullptr;
    return rect != nullptr ? &rect->GetTransform() : nullptr;
}

}  // namespace

void HomeHUDStorageSystem::OnUpdate(float) {
    if (requestFilter->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& requests = world.GetStash<Ui::HomeHudStorageRequest>();
    auto& flights = world.GetStash<HomeHUDStorageAnimationRequest>();
    const bool windowOpen = !windowFilter->IsEmpty();
    for (const Entity entity : *requestFilter) {
        const Ui::HomeHudStorageRequest& request = requests.Get(entity);
        // The buffer is a member reused for each request, and DivideInParts appends, so parts of
        // the previous request would fly again without this.
        parts.clear();
        if (animatorSettings) {
            DivideInParts(*animatorSettings, request.items, parts);
        }
        bool isWindow = false;
        Transform* origin = parts.empty() ? nullptr : OriginOf(world, request.entity, windowOpen, isWindow);
        const std::size_t launched = origin != nullptr ? parts.size() : 0;
        Kestrel::Engine::Debug::Log(fmt::format("HUD дома: запрос склада, предметов {}, полётов {}{}",
                                                request.items.size(), launched, isWindow ? " (из окна)" : ""));
        if (origin != nullptr) {
            for (HomeHUDStorageAnimationRequest& part : parts) {
                part.origin = origin;
                part.isWindow = isWindow;
                flights.Set(world.CreateEntity(), part);
            }
        }
        // The request goes even when it made no flight; left alive it would match the filter again
        // on the next update.
        if (entity.IsAlive()) {
            world.DisposeEntity(entity);
        }
    }
}

HomeHUDStorageAnimationSystem::HomeHUDStorageAnimationSystem(std::shared_ptr<Ui::HomeHUDResourceAnimatorSettings> settings,
                                                             std::shared_ptr<Fx::IVFXPlayer> player,
                                                             std::shared_ptr<ViewPool> viewPool,
                                                             std::shared_ptr<Stages::IStageTokenProvider> token)
    : animatorSettings(std::move(settings)),
      vfxPlayer(std::move(player)),
      pool(std::move(viewPool)),
      stageToken(std::move(token)) {}

void HomeHUDStorageAnimationSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    animatorFilter = &world.Filter().With<HomeHUDResourceAnimator>().Build();
    // Leaving out entities that have a Timer means a flight is picked up for starting only while
    // it has none, so its wait is not started over on each update.
    requestFilter = &world.Filter().With<HomeHUDStorageAnimationRequest>().Without<Ecs::Timers::Timer>().Build();
    finishedFilter =
        &world.Filter().With<HomeHUDStorageAnimationRequest>().With<Ecs::Timers::TimerFinishedFrame>().Build();
}

namespace {

// One flight: the start effect, the path, then (also after a cancellation) the finish effect and
// the view back to its pool, as long as the root and the pool still live.
Kestrel::Task<> SendResource(std::shared_ptr<Ui::HUDResourceAnimationView> view, Vector3 start, Vector3 effectPoint,
                             Ref<Transform> root, Ref<Transform> target, Ref<Fx::VFX> startVFX, Ref<Fx::VFX> finishVFX,
                             std::weak_ptr<Fx::IVFXPlayer> player, std::weak_ptr<Ui::HUDResourceAnimationViewPool> pool,
                             Kestrel::CancellationToken token, std::string label) {
    // The coroutine is detached, so it holds the player and the pool weakly and the transforms as
    // Ref; each is looked up right before use, and a missing one skips its step.
    if (auto vfx = player.lock(); vfx && root.Get() != nullptr) {
        vfx->PlayVfx(startVFX.Get(), *root.Get(), effectPoint, 1.0f, token);
    }
    if (target.Get() != nullptr) {
        auto flight = view->Follow(start, *target.Get(), token);
        // A cancellation only ends the wait. (Kept in a local: g++ 12 and temporaries in a co_await.)
        auto ended = flight.SuppressCancellation();
        co_await ended;
    }
    // Taken only after the wait, since the pool or the root may have gone while the icon was in
    // the air; then the view is not despawned and this reference to it is simply released.
    const std::shared_ptr<Ui::HUDResourceAnimationViewPool> owner = pool.lock();
    Transform* rootTransform = root.Get();
    if (!owner || rootTransform == nullptr) {
        co_return;
    }
    if (auto vfx = player.lock(); vfx && target.Get() != nullptr) {
        vfx->PlayVfx(finishVFX.Get(), *rootTransform, rootTransform->InverseTransformPoint(target.Get()->Position()),
                     1.0f, token);
    }
    owner->Despawn(view);
    Kestrel::Engine::Debug::Log(fmt::format("HUD дома: полёт {} прилетел", label));
}

}  // namespace

void HomeHUDStorageAnimationSystem::OnUpdate(float) {
    if (requestFilter->IsEmpty() && finishedFilter->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto timers = world.GetAspectFactory<Ecs::Timers::TimerAspect>();
    auto& requests = world.GetStash<HomeHUDStorageAnimationRequest>();
    for (const Entity entity : *requestFilter) {
        timers.Get(entity).StartTimer(requests.Get(entity).delayToSend);
    }
    if (finishedFilter->IsEmpty()) {
        return;
    }
    auto& animators = world.GetStash<HomeHUDResourceAnimator>();
    // Only the first animator is used; with none, an empty Entity takes its place and the IsAlive
    // test below sends the finished flights to DropOnce.
    const Entity animator = animatorFilter->IsEmpty() ? Entity{} : animatorFilter->First();
    for (const Entity entity : *finishedFilter) {
        const HomeHUDStorageAnimationRequest& flight = requests.Get(entity);
        if (!animator.IsAlive()) {
            DropOnce(flight.item.Id(), "нет аниматора HUD");
        } else {
            Launch(animators.Get(animator), flight);
        }
        // Launched or dropped, the flight's entity ends here, so a failed launch is not tried
        // again. Launch has to be done with the flight reference by now, as it belongs to this
        // entity's component.
        if (entity.IsAlive()) {
            world.DisposeEntity(entity);
        }
    }
}

bool HomeHUDStorageAnimationSystem::Launch(const HomeHUDResourceAnimator& animator,
                                           const HomeHUDStorageAnimationRequest& flight) {
    const std::string& id = flight.item.Id();
    const Ui::HomeHUDResourceAnimatorSettings::Settings* settings =
        animatorSettings ? animatorSettings->Find(id) : nullptr;
    Transform* target = animator.TargetOf(id);
    Transform* root = animator.root.Get();
    Transform* origin = flight.origin.Get();
    if (settings == nullptr || target == nullptr) {
        DropOnce(id, "нет цели на HUD");
        return false;
    }
    if (!pool || root == nullptr || origin == nullptr) {
        DropOnce(id, "нет пула, корня или точки вылета");
        return false;
    }
    const Items::ItemTemplate* itemTemplate = flight.item.Template();
    // Spawned after the checks, so an early return never leaves a view outside the pool.
    std::shared_ptr<Ui::HUDResourceAnimationView> view = pool->Spawn();
    view->GetTransform().SetParent(root, false);
    view->Setup(*origin, settings->animationFollowComponent, itemTemplate != nullptr ? itemTemplate->icon : nullptr);

    const Vector3 position = origin->Position();
    Vector3 start = position;
    Vector3 effectPoint = root->InverseTransformPoint(position);
    if (flight.isWindow) {
        start = root->TransformPoint(position);
        effectPoint = start;
    }
    std::string label = fmt::format("{} x{}", id, flight.item.count);
    Kestrel::Engine::Debug::Log(fmt::format("HUD дома: полёт {} вылетел", label));
    // Forget detaches the task: Launch returns true once the flight has been started, not when it
    // has landed. Without a token provider a default token is passed.
    SendResource(std::move(view), start, effectPoint, animator.root, target, animator.startVFX, animator.finishVFX,
                 vfxPlayer, pool, stageToken ? stageToken->Token() : Kestrel::CancellationToken{}, std::move(label))
        .Forget();
    return true;
}

void HomeHUDStorageAnimationSystem::DropOnce(const std::string& itemId, const char* why) {
    // insert reports true only for an id not seen before, so an item is warned about once per
    // system, with its first reason; a later drop for another reason stays silent.
    if (dropped.insert(itemId).second) {
        Kestrel::Engine::Debug::LogWarning(fmt::format("HUD дома: полёт {} без вида: {}", itemId, why));
    }
}

}  // namespace Cobbleton::Home
