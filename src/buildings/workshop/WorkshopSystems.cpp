/*
 * Opens a workshop's window on contact, charges for upgrades and keeps open windows in step with
 * the result. The three systems do not call each other; they hand work on through components.
 * Contact sets isWindowOpened and opens a window, a slot's buy button puts a WorkshopBuyRequest on
 * the workshop, the buy system trades it for payment and an upgrade frame on the player, and the
 * late system reads that frame to play the slot's effect and refresh the slots. Upgrade frames are
 * short-lived, so the late system has to see them before their cleanup.
 */
#include "buildings/workshop/WorkshopSystems.h"

#include <memory>

#include <fmt/format.h>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "audio/feedback/PlayFeedbackFrame.h"
#include "buildings/repair/RepairComponents.h"
#include "buildings/workshop/WorkshopComponents.h"
#include "buildings/workshop/WorkshopWindow.h"
#include "combat/battle/BattleState.h"
#include "combat/health/IsDeadFlag.h"
#include "items/components/ItemStorage.h"
#include "items/equipment/EquipmentAspect.h"
#include "items/equipment/EquipmentComponent.h"
#include "items/storage/ItemStorageAspect.h"
#include "items/tools/ToolAspect.h"
#include "items/tools/ToolComponents.h"
#include "platform/engine/Debug.h"
#include "ui/WindowFlags.h"
#include "ui/WindowManager.h"
#include "units/collision/CollisionComponents.h"
#include "units/components/PlayerComponents.h"
#include "units/interaction/InteractionComponents.h"
#include "world/ControlledByPlayer.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"
#include "world/timers/Timer.h"
#include "world/timers/TimerAspect.h"

namespace Cobbleton::Buildings {

using Ecs::Common::OneFrame::CleanupOrder;
using Kestrel::Ecs::Entity;

// Either service may be null, as the Optional dependencies allow, so each use below tests its
// pointer first. The open flag on the workshop is kept up even without a window manager.
WorkshopTrackSystem::WorkshopTrackSystem(std::shared_ptr<Kestrel::Ui::WindowManager> windowManager,
                                         std::shared_ptr<Analytics::IAnalyticEventsSender> analytics)
    : windowManager(std::move(windowManager)), analytics(std::move(analytics)) {}

void WorkshopTrackSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    battleStart = &world.Filter().With<Units::ControlledByPlayer>().With<Combat::EnterBattleStateFrame>().Build();
    workshops = &world.Filter().With<WorkshopComponent>().With<WorkshopViewComponent>().Build();
    openWindows = &world.Filter().With<WorkshopWindowComponent>().With<Kestrel::Ui::WindowOpenedFlag>().Build();
    // Opening asks more of the player than leaving does: one who is blocked, fighting or dead
    // opens nothing, yet still matches `leaving`. With the same exclusions on both filters, a
    // player walking out in such a state would leave isWindowOpened set, and the workshop would
    // refuse to open on the next visit.
    entering = &world.Filter()
                    .With<Units::CollisionUpdateFrame>()
                    .With<Units::CollisionDataReady>()
                    .With<Units::ControlledByPlayer>()
                    .Without<Units::InteractBlockFlag>()
                    .Without<Combat::InBattleStateFlag>()
                    .Without<Combat::IsDeadFlag>()
                    .Build();
    leaving = &world.Filter()
                   .With<Units::CollisionUpdateFrame>()
                   .With<Units::CollisionDataReady>()
                   .With<Units::ControlledByPlayer>()
                   .Build();
}

void WorkshopTrackSystem::OnUpdate(float) {
    // The start of a fight goes before contact: the workshops are closed and the update ends
    // there, so a workshop still being touched is not opened again right after its flag was
    // cleared.
    if (!battleStart->IsEmpty() && !workshops->IsEmpty()) {
        for (const Entity workshop : *workshops) {
            Close(workshop);
        }
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& collisions = world.GetStash<Units::CollisionUpdateFrame>();
    auto& components = world.GetStash<WorkshopComponent>();
    auto& broken = world.GetStash<BrokenObjectComponent>();
    // Entering is handled before leaving, so a workshop listed in both activeCollision and
    // collisionExit ends the update closed.
    for (const Entity player : *entering) {
        const auto& frame = collisions.Get(player);
        if (!frame.activeCollision) {
            continue;
        }
        for (const Entity touched : *frame.activeCollision) {
            // The contact lists hold plain entities that may have been destroyed since, hence
            // IsAlive before the stash lookups. Opening also asks for an unbroken workshop; the
            // exit loop below leaves that test out, so a workshop that breaks while its window is
            // open can still be closed.
            if (world.IsAlive(touched) && components.Has(touched) && !broken.Has(touched)) {
                Open(touched, player);
            }
        }
    }
    for (const Entity player : *leaving) {
        const auto& frame = collisions.Get(player);
        if (!frame.collisionExit) {
            continue;
        }
        for (const Entity left : *frame.collisionExit) {
            if (world.IsAlive(left) && components.Has(left)) {
                Close(left);
            }
        }
    }
}

// Opens the window that the workshop's tag selects. isWindowOpened works as a latch: the same
// contact may be reported in many updates, and once the first has passed the check the others
// return early until Close clears the flag.
void WorkshopTrackSystem::Open(Entity workshop, Entity player) {
    Kestrel::Ecs::World& world = *World();
    WorkshopViewComponent* view = world.GetStash<WorkshopViewComponent>().TryGet(workshop);
    if (view == nullptr || view->isWindowOpened) {
        return;
    }
    // Set before the open task is started, because that task is not awaited: the window may still
    // be queued when the next update reports the same contact.
    view->isWindowOpened = true;
    auto data = std::make_shared<BaseWorkshopWindowData>(workshop, player, false);
    const char* name = nullptr;
    if (world.GetStash<ToolWorkshopComponent>().Has(workshop)) {
        name = ToolWorkshopWindow::WindowName;
        if (windowManager) {
            windowManager->OpenSubwindow<ToolWorkshopWindow>(std::move(data), 0).Forget();
        }
    } else if (world.GetStash<EquipmentWorkshopComponent>().Has(workshop)) {
        name = EquipmentWorkshopWindow::WindowName;
        if (windowManager) {
            windowManager->OpenSubwindow<EquipmentWorkshopWindow>(std::move(data), 0).Forget();
        }
    } else {
        return;
    }
    if (analytics) {
        analytics->SendWindowOpen(name, Kestrel::Ui::WindowTrigger::EnterInteractZone);
    }
}

// Clears the latch, then closes the window of the workshop's kind. The latch is cleared whatever
// openWindows holds: if the player has already dismissed the window, a later visit must still be
// able to open it.
void WorkshopTrackSystem::Close(Entity workshop) {
    Kestrel::Ecs::World& world = *World();
    WorkshopViewComponent* view = world.GetStash<WorkshopViewComponent>().TryGet(workshop);
    if (view == nullptr || !view->isWindowOpened) {
        return;
    }
    view->isWindowOpened = false;
    const bool isTool = world.GetStash<ToolWorkshopComponent>().Has(workshop);
    const bool isEquipment = !isTool && world.GetStash<EquipmentWorkshopComponent>().Has(workshop);
    // This filter decides whether there is anything to close; which window to close comes from the
    // workshop's tag. With no open workshop window, neither the close call nor the analytics event
    // is made, so a window already closed by its button is not reported a second time.
    for (const Entity window : *openWindows) {
        (void)window;
        if (isTool) {
            if (windowManager) {
                windowManager->CloseSubwindow<ToolWorkshopWindow>(true).Forget();
            }
            if (analytics) {
                analytics->SendWindowClose(ToolWorkshopWindow::WindowName, Kestrel::Ui::WindowTrigger::ExitInteractZone);
            }
        } else if (isEquipment) {
            if (windowManager) {
                windowManager->CloseSubwindow<EquipmentWorkshopWindow>(true).Forget();
            }
            if (analytics) {
                analytics->SendWindowClose(EquipmentWorkshopWindow::WindowName,
                                           Kestrel::Ui::WindowTrigger::ExitInteractZone);
            }
        }
    }
}

// The frames that Handle writes are registered for cleanup here. An upgrade frame left on the
// player would be highlighted again in each late update, and would keep that player out of the
// window system's storageChanged filter.
void WorkshopBuyRequestSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<Items::ToolUpgradeFrame>(world, CleanupOrder::Cleanup);
    Ecs::Extensions::RegisterOneFrameFilter<Items::EquipmentUpgradeFrame>(world, CleanupOrder::Cleanup);
    Ecs::Extensions::RegisterOneFrameFilter<Audio::PlayFeedbackFrame>(world, CleanupOrder::Cleanup);
    toolRequests = &world.Filter().With<ToolWorkshopComponent>().With<WorkshopBuyRequest>().Build();
    equipmentRequests = &world.Filter().With<EquipmentWorkshopComponent>().With<WorkshopBuyRequest>().Build();
}

void WorkshopBuyRequestSystem::OnUpdate(float) {
    if (!toolRequests->IsEmpty()) {
        for (const Entity workshop : *toolRequests) {
            Handle(workshop, true);
        }
    }
    if (!equipmentRequests->IsEmpty()) {
        for (const Entity workshop : *equipmentRequests) {
            Handle(workshop, false);
        }
    }
}

// Takes the request off the workshop, then checks level, price, recipe, payer and balance before
// anything is spent. A failed check returns with the request already gone, so it is not tried
// again in the next update. The level is not written here: the upgrade frame set on the player
// carries the item and recipe onward.
void WorkshopBuyRequestSystem::Handle(Entity workshop, bool isTool) {
    Kestrel::Ecs::World& world = *World();
    auto& requests = world.GetStash<WorkshopBuyRequest>();
    // Copied, not referenced: the next line removes the component, and `price` further down points
    // into this copy's recipe.
    const WorkshopBuyRequest request = requests.Get(workshop);
    requests.Remove(workshop);
    const std::string& origin = world.GetStash<WorkshopComponent>().Get(workshop).id;

    // Starting from true sends an invalid tool or equipment entity out through the max-level exit,
    // without a log line.
    bool isMaxLevel = true;
    int levelIndex = 0;
    std::string itemId;
    if (isTool) {
        const Items::ToolAspect tool(world, request.item);
        if (tool.IsValid()) {
            isMaxLevel = tool.IsMaxLevel();
            levelIndex = tool.LevelIndex();
            itemId = tool.Id();
        }
    } else {
        const Items::EquipmentAspect equipment(world, request.item);
        if (equipment.IsValid()) {
            isMaxLevel = equipment.IsMaxLevel();
            levelIndex = equipment.LevelIndex();
            itemId = equipment.Id();
        }
    }
    if (isMaxLevel) {
        return;
    }
    // levelIndex counts from 0, while prices are keyed by level number, and the purchase is for
    // the level after the current one. An item at index 0 is at level 1 and needs the price under
    // 2; at index 3 it is at level 4 and needs the one under 5. The slot looks up the same key as
    // its shown level plus 1.
    const int levelNumber = levelIndex + 2;
    const std::vector<Items::CountedEntityItem>* price = request.recipe.PriceOf(levelNumber);
    if (price == nullptr) {
        Kestrel::Engine::Debug::LogWarning(fmt::format(
            "Workshop \"{}\": recipe \"{}\" has no price for level {}; the purchase is dropped", origin,
            request.recipe.itemId, levelNumber));
        return;
    }
    // The request carries item and recipe separately, so their ids are compared; otherwise the
    // price of one item could raise another.
    if (request.recipe.itemId != itemId) {
        Kestrel::Engine::Debug::LogWarning(
            fmt::format("Workshop \"{}\": recipe \"{}\" does not upgrade \"{}\"; the purchase is dropped", origin,
                        request.recipe.itemId, itemId));
        return;
    }
    if (!world.IsAlive(request.player) || !world.GetStash<Units::PlayerUnitStateComponent>().Has(request.player) ||
        !world.GetStash<Items::ItemStorage>().Has(request.player)) {
        Kestrel::Engine::Debug::LogWarning(fmt::format(
            "Workshop \"{}\": the payer is not a player with an item storage; the purchase is dropped", origin));
        return;
    }
    const Items::ItemStorageAspect& storage = world.GetAspectFactory<Items::ItemStorageAspect>().Get(request.player);
    // The whole list is checked before the first removal. A price of 10 of one item and 5 of
    // another is therefore not half taken when the player has only the first.
    if (!storage.HasItems(*price)) {
        return;
    }
    for (const Items::CountedEntityItem& item : *price) {
        storage.RemoveItem(item, Items::SpendResourceType::Workshop, origin);
    }
    // The upgrade frame outlives this call, while `request` is a local, so the recipe is handed
    // over as a shared copy.
    auto recipe = std::make_shared<const WorkshopRecipe>(request.recipe);
    if (isTool) {
        world.GetStash<Items::ToolUpgradeFrame>().Set(request.player, Items::ToolUpgradeFrame{request.item, recipe});
    } else {
        world.GetStash<Items::EquipmentUpgradeFrame>().Set(request.player,
                                                           Items::EquipmentUpgradeFrame{request.item, recipe});
    }
    // The feedback goes on a new entity of its own, so it cannot overwrite a PlayFeedbackFrame set
    // elsewhere in the same frame.
    world.GetStash<Audio::PlayFeedbackFrame>().Set(Ecs::Extensions::CreateOneFrameEntity(world),
                                                   Audio::PlayFeedbackFrame{Audio::FeedbackActionType::Upgrade});
}

void WorkshopWindowSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    openWindows = &world.Filter().With<WorkshopWindowComponent>().With<Kestrel::Ui::WindowOpenedFlag>().Build();
    // A purchase changes the storage too, but players with an upgrade frame are left out:
    // Highlight already refreshes the slots for them and decides when to sort. Matching them here
    // as well would redo the same slots in one update.
    storageChanged = &world.Filter()
                          .With<Units::PlayerUnitStateComponent>()
                          .With<Items::ItemStorage>()
                          .With<Items::ItemStorageChangedFrame>()
                          .Without<Items::ToolUpgradeFrame>()
                          .Without<Items::EquipmentUpgradeFrame>()
                          .Build();
    toolUpgrades = &world.Filter().With<Units::PlayerUnitStateComponent>().With<Items::ToolUpgradeFrame>().Build();
    equipmentUpgrades =
        &world.Filter().With<Units::PlayerUnitStateComponent>().With<Items::EquipmentUpgradeFrame>().Build();
    resortDue = &world.Filter().With<WorkshopWindowComponent>().With<Ecs::Timers::TimerFinishedFlag>().Build();
    closedWithTimer = &world.Filter()
                           .With<WorkshopWindowComponent>()
                           .With<Ecs::Timers::Timer>()
                           .With<Kestrel::Ui::WindowClosedFlag>()
                           .Build();
    world.GetAspectFactory<Ecs::Timers::TimerAspect>();
}

// Handles upgrades, finished timers, closed windows and storage changes, in that order. The timers
// go before the storage step because there a timer on a window means that its sort is still
// pending.
void WorkshopWindowSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& windows = world.GetStash<WorkshopWindowComponent>();
    auto& timers = world.GetAspectFactory<Ecs::Timers::TimerAspect>();
    if (!toolUpgrades->IsEmpty()) {
        auto& frames = world.GetStash<Items::ToolUpgradeFrame>();
        for (const Entity player : *toolUpgrades) {
            Highlight(frames.Get(player).toolEntity);
        }
    }
    if (!equipmentUpgrades->IsEmpty()) {
        auto& frames = world.GetStash<Items::EquipmentUpgradeFrame>();
        for (const Entity player : *equipmentUpgrades) {
            Highlight(frames.Get(player).equipmentEntity);
        }
    }
    if (!resortDue->IsEmpty()) {
        for (const Entity entity : *resortDue) {
            if (BaseWorkshopWindow* window = windows.Get(entity).Window.Get()) {
                window->SortRecipes();
            }
            // Done even when the window object is gone. Left in place, the finished timer would
            // keep the entity in resortDue and sort it again in each update.
            timers.Get(entity).Remove();
        }
    }
    if (!closedWithTimer->IsEmpty()) {
        // A window closed during its delay would otherwise carry the old timer into its next
        // opening.
        for (const Entity entity : *closedWithTimer) {
            timers.Get(entity).Remove();
        }
    }
    if (storageChanged->IsEmpty() || openWindows->IsEmpty()) {
        return;
    }
    auto& timerStash = world.GetStash<Ecs::Timers::Timer>();
    for (const Entity player : *storageChanged) {
        (void)player;
        for (const Entity entity : *openWindows) {
            BaseWorkshopWindow* window = windows.Get(entity).Window.Get();
            if (window == nullptr) {
                continue;
            }
            // What the player can afford may have changed, so the slots are redrawn at once. Their
            // order is left alone while a timer is present, since the sort that follows the timer
            // covers this change too.
            window->UpdateRecipeSlots();
            if (!timerStash.Has(entity)) {
                window->SortRecipes();
            }
        }
    }
}

// Plays the effect on the slot of `item` and redraws the other slots as well, because the payment
// may have put their prices out of reach. An open window with no slot for the item gets only the
// redraw.
void WorkshopWindowSystem::Highlight(Entity item) {
    if (openWindows->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& windows = world.GetStash<WorkshopWindowComponent>();
    auto& timerStash = world.GetStash<Ecs::Timers::Timer>();
    auto& timers = world.GetAspectFactory<Ecs::Timers::TimerAspect>();
    for (const Entity entity : *openWindows) {
        const WorkshopWindowComponent& component = windows.Get(entity);
        BaseWorkshopWindow* window = component.Window.Get();
        if (window == nullptr) {
            continue;
        }
        window->HighlightRecipeUpgrade(item);
        window->UpdateRecipeSlots();
        // With a positive delay the sort is left to the resortDue pass in OnUpdate, so the bought
        // slot keeps its place while its effect starts.
        if (component.upgradeResortDelay > 0) {
            if (timerStash.Has(entity)) {
                timers.Get(entity).Restart(0, 0);
            } else {
                timers.Get(entity).Restart(component.upgradeResortDelay, 0);
            }
        } else {
            window->SortRecipes();
        }
    }
}

}  // namespace Cobbleton::Buildings
