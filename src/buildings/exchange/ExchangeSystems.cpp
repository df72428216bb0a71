/*
 * Carries out exchange purchases, opens and closes the exchange window around the player's
 * movement and battles, and redraws it when its numbers change. Touching a building sets its view
 * flag, opens the window and locks the joystick; the lock is held until no building has the flag
 * set. Purchases arrive as request entities, which are paid from the player's storage and leave a
 * one-frame mark on the player. That mark, or a change in the player's storage, makes the open
 * window refresh, so the refresh has to run after the purchases and before the mark is cleaned up.
 */
#include "buildings/exchange/ExchangeSystems.h"

#include <fmt/format.h>

#include <limits>
#include <utility>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "buildings/exchange/ExchangeBuilding.h"
#include "buildings/exchange/ExchangeWindow.h"
#include "combat/battle/BattleState.h"
#include "combat/health/IsDeadFlag.h"
#include "items/storage/ItemStorageAspect.h"
#include "platform/base/IDisposable.h"
#include "platform/engine/Debug.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "ui/WindowFlags.h"
#include "ui/WindowManager.h"
#include "ui/lockers/Lockers.h"
#include "units/collision/CollisionComponents.h"
#include "units/components/PlayerComponents.h"
#include "units/interaction/InteractionComponents.h"
#include "world/ControlledByPlayer.h"
#include "world/common/activation/ActivationTags.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Buildings {

using Kestrel::Ecs::Entity;
using Ecs::Common::OneFrame::CleanupOrder;

// The quest handler may be null; trades then go through without an event.
ExchangeBuyRequestSystem::ExchangeBuyRequestSystem(std::shared_ptr<Quest::QuestEventHandler> questEvents)
    : questEvents(std::move(questEvents)) {}

void ExchangeBuyRequestSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<ExchangeCompleteFrame>(world, CleanupOrder::Cleanup);
    requests = &world.Filter().With<ExchangeBuyRequest>().Build();
}

void ExchangeBuyRequestSystem::OnUpdate(float) {
    if (requests->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& requestStash = world.GetStash<ExchangeBuyRequest>();
    auto& storages = world.GetStash<Items::ItemStorage>();
    auto& players = world.GetStash<Units::PlayerUnitStateComponent>();
    auto& aspects = world.GetAspectFactory<Items::ItemStorageAspect>();
    for (const Entity requestEntity : *requests) {
        // Marked before any check, so a rejected request is removed too and is not tried again
        // next frame. The request is still read below, which relies on the removal being deferred.
        Ecs::Extensions::MarkToRemove(requestEntity);
        const ExchangeBuyRequest& request = requestStash.Get(requestEntity);
        const Entity player = request.player;
        // Liveness is tested first so that the stashes are asked only about a live entity.
        if (!world.IsAlive(player) || !players.Has(player) || !storages.Has(player)) {
            Kestrel::Engine::Debug::LogError(fmt::format(
                "Exchange \"{}\": the request's player is not a live player with an item storage; dropped",
                request.exchangeBuildingId));
            continue;
        }
        const Items::ItemStorageAspect& storage = aspects.Get(player);
        const std::optional<std::string> origin = request.exchangeBuildingId;
        for (const auto& [recipe, times] : request.countedRecipes) {
            // Totals are computed in 64 bits because the product of two ints can exceed int:
            // 50,000 times a price of 50,000 is 2,500,000,000, above the limit of 2,147,483,647.
            // Such a recipe is refused instead of wrapping round to a wrong amount.
            const long long priceCount = static_cast<long long>(times) * recipe.price.count;
            const long long resultCount = static_cast<long long>(times) * recipe.result.count;
            const bool fits = priceCount <= std::numeric_limits<int>::max() &&
                              resultCount <= std::numeric_limits<int>::max();
            // The order matters: the range test stands before the storage query, so the narrowing
            // cast there only sees a value that fits. A refused recipe is skipped alone; trades
            // already made for this request stay, and later recipes are still tried.
            if (times < 1 || recipe.price.count < 1 || !fits ||
                !storage.HasItem(recipe.price.Id(), static_cast<int>(priceCount))) {
                Kestrel::Engine::Debug::LogWarning(
                    fmt::format("Exchange \"{}\": recipe \"{}\" asked {} times is not affordable; skipped",
                                request.exchangeBuildingId, recipe.id, times));
                continue;
            }
            // The whole batch moves as one item. A recipe of 5 for 2 applied 3 times removes 15,
            // adds 6 and fires a single quest event carrying those totals, not three events.
            const Items::CountedEntityItem price(recipe.price.item, static_cast<int>(priceCount));
            const Items::CountedEntityItem result(recipe.result.item, static_cast<int>(resultCount));
            // Payment comes first, and the result is granted only if it succeeded, so a failed
            // removal gives neither goods nor a quest event.
            if (!storage.RemoveItem(price, Items::SpendResourceType::Exchange, origin)) {
                continue;
            }
            storage.AddItem(result, Items::ItemSourceType::Exchange, origin);
            if (questEvents) {
                questEvents->FireEvent(Quest::ExchangeCompleteEvent(price, result));
            }
        }
        // Set once the request has been worked through, even if its recipes were all skipped, so
        // an open window is refreshed in that case as well.
        world.GetStash<ExchangeCompleteFrame>().Set(player, {});
    }
}

// Each of the three services may be null and is tested before use.
ExchangeBuildingTrackSystem::ExchangeBuildingTrackSystem(std::shared_ptr<Kestrel::Ui::WindowManager> windowManager,
                                                         std::shared_ptr<Locker::JoystickLocker> joystickLocker,
                                                         std::shared_ptr<Analytics::IAnalyticEventsSender> analytics)
    : windowManager(std::move(windowManager)),
      joystickLocker(std::move(joystickLocker)),
      analytics(std::move(analytics)) {}

void ExchangeBuildingTrackSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // Only a living player outside battle, with no interaction block and with fresh collision
    // data, can open a window.
    detectors = &world.Filter()
                     .With<Units::CollisionUpdateFrame>()
                     .With<Units::CollisionDataReady>()
                     .With<Units::PlayerUnitStateComponent>()
                     .Without<Units::InteractBlockFlag>()
                     .Without<Combat::InBattleStateFlag>()
                     .Without<Combat::IsDeadFlag>()
                     .Build();
    battleStart =
        &world.Filter().With<Units::PlayerUnitStateComponent>().With<Combat::EnterBattleStateFrame>().Build();
    buildings = &world.Filter().With<ExchangeBuildingComponent>().With<ExchangeViewComponent>().Build();
    popups = &world.Filter()
                  .With<ActivateExchangeBuildingPopup>()
                  .With<Ecs::Common::Activation::IsActive>()
                  .Build();
    openWindows = &world.Filter().With<ExchangeWindowComponent>().With<Kestrel::Ui::WindowOpenedFlag>().Build();
}

void ExchangeBuildingTrackSystem::OnUpdate(float) {
    // On the frame a battle starts, all the buildings are closed and the method returns before
    // handling entries, so a building touched in that same frame does not open its window. Popups
    // waiting to be shown keep their component and are handled on a later frame.
    if (!battleStart->IsEmpty() && !buildings->IsEmpty()) {
        for (const Entity building : *buildings) {
            CloseWindow(building);
        }
        if (!AnyWindowOpened()) {
            ReleaseLock();
        }
        return;
    }
    Enter();
    ShowPopups();
    // Checked every frame so that whoever clears a view flag need not know about the lock: it is
    // released once the last flag is cleared or the flagged building has left the filter.
    if (lockHandle && !AnyWindowOpened()) {
        ReleaseLock();
    }
}

void ExchangeBuildingTrackSystem::Enter() {
    if (detectors->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& collisions = world.GetStash<Units::CollisionUpdateFrame>();
    auto& views = world.GetStash<ExchangeViewComponent>();
    auto& components = world.GetStash<ExchangeBuildingComponent>();
    for (const Entity detector : *detectors) {
        const auto& frame = collisions.Get(detector);
        if (!frame.collisionEnter) {
            continue;
        }
        for (const Entity entered : *frame.collisionEnter) {
            if (!Units::IsAliveEntity(entered) || !components.Has(entered)) {
                continue;
            }
            ExchangeViewComponent* view = views.TryGet(entered);
            if (view == nullptr) {
                continue;
            }
            // A building whose flag is still set ends the whole pass, not just this entry, so
            // remaining contacts of the frame are ignored.
            if (view->isWindowOpened) {
                return;
            }
            // The flag is set before the window is requested, so it also covers the time the
            // window spends waiting to open, and another contact does not request it twice.
            view->isWindowOpened = true;
            if (windowManager) {
                windowManager->OpenSubwindow<ExchangeWindow>(std::make_shared<ExchangeWindowData>(entered, detector), 0)
                    .Forget();
            }
            // One handle serves all the buildings. If two are entered in the same frame, the
            // second finds the handle taken and does not overwrite it, which would lose the first
            // lock.
            if (!lockHandle && joystickLocker) {
                lockHandle = joystickLocker->LockInput();
            }
        }
    }
}

void ExchangeBuildingTrackSystem::ShowPopups() {
    if (popups->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& stash = world.GetStash<ActivateExchangeBuildingPopup>();
    for (const Entity building : *popups) {
        if (auto* popup = stash.Get(building).popup.Get()) {
            popup->SetActive(true);
        }
        // Removing the component makes this happen once per building; otherwise the popup would be
        // forced visible on every active frame.
        stash.Remove(building);
    }
}

// Buildings without the flag return at once, so with three buildings and one window open, only one
// of the calls closes anything or reports to analytics.
void ExchangeBuildingTrackSystem::CloseWindow(Entity building) {
    ExchangeViewComponent& view = World()->GetStash<ExchangeViewComponent>().Get(building);
    if (!view.isWindowOpened) {
        return;
    }
    view.isWindowOpened = false;
    ReleaseLock();
    if (openWindows->IsEmpty()) {
        return;
    }
    // Closing goes by window type, so the entity itself is not needed; the loop only makes one
    // close and one report for each open window.
    for (const Entity window : *openWindows) {
        (void)window;
        if (windowManager) {
            windowManager->CloseSubwindow<ExchangeWindow>(true).Forget();
        }
        if (analytics) {
            analytics->SendWindowClose(ExchangeWindow::WindowName, Kestrel::Ui::WindowTrigger::BattleStart);
        }
    }
}

bool ExchangeBuildingTrackSystem::AnyWindowOpened() const {
    if (buildings->IsEmpty()) {
        return false;
    }
    auto& views = World()->GetStash<ExchangeViewComponent>();
    for (const Entity building : *buildings) {
        if (views.Get(building).isWindowOpened) {
            return true;
        }
    }
    return false;
}

// The member is emptied before the handle is disposed, so a call made during disposal, or a second
// release later, finds nothing to do.
void ExchangeBuildingTrackSystem::ReleaseLock() {
    if (auto handle = std::move(lockHandle)) {
        lockHandle.reset();
        handle->Dispose();
    }
}

// The lock goes first, so tearing the system down while a window is open does not leave the
// joystick locked.
void ExchangeBuildingTrackSystem::Dispose() {
    ReleaseLock();
    SimpleUpdateSystem::Dispose();
}

void ExchangeWindowSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    openWindows = &world.Filter().With<ExchangeWindowComponent>().With<Kestrel::Ui::WindowOpenedFlag>().Build();
    // A player who has just traded is left out because the other filter already asks for the
    // refresh. The two are joined by "or", so the windows are redrawn once per frame at most.
    itemChanges = &world.Filter()
                       .With<Units::ControlledByPlayer>()
                       .With<Items::ItemStorage>()
                       .With<Items::ItemStorageChangedFrame>()
                       .Without<ExchangeCompleteFrame>()
                       .Build();
    exchanges = &world.Filter().With<ExchangeCompleteFrame>().Build();
}

void ExchangeWindowSystem::OnUpdate(float) {
    if (openWindows->IsEmpty() || (exchanges->IsEmpty() && itemChanges->IsEmpty())) {
        return;
    }
    auto& windows = World()->GetStash<ExchangeWindowComponent>();
    for (const Entity entity : *openWindows) {
        // The window reference can be empty even though the entity carries the component, so it is
        // tested before the call.
        if (ExchangeWindow* window = windows.Get(entity).Window.Get()) {
            window->UpdateWindow();
        }
    }
}

}  // namespace Cobbleton::Buildings
