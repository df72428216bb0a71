/*
 * Connects HUD buttons and window events to window opens, stage changes and the HUD lock.
 * Initialize subscribes handlers that capture the controller, and Dispose removes them; a flag at
 * each level turns a repeated call into a no-op. A button handler goes through OpenWindow, which
 * asks the model first and then queues the window on the manager. The bus events for opening and
 * closing then compare the manager's state with the one lock in hudLock. The home controller
 * extends that last step to its own screens.
 */
#include "ui/hud/controllers/HUDControllers.h"

#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/interfaces/ILogger.h"
#include "camera/IGameCameraController.h"
#include "home/components/HomeLocationTransitionLocker.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"
#include "quests/hints/IPopupMessage.h"
#include "ui/WindowsEventBus.h"
#include "ui/hud/BackpackView.h"
#include "ui/hud/HUDModel.h"
#include "ui/hud/HUDView.h"
#include "ui/lockers/Lockers.h"
#include "ui/screens/HudWindows.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Ui {

using Kestrel::Ui::BaseWindow;

namespace {

// Window opens from the HUD are fire and forget: their failures belong to the window framework.
void Forget(Kestrel::Task<void> task) {
    task.Forget();
}

}  // namespace

BaseHUDController::BaseHUDController(std::shared_ptr<HUDView> v, std::shared_ptr<HUDModel> m,
                                     std::shared_ptr<Kestrel::Ui::WindowManager> manager,
                                     std::shared_ptr<Locker::HUDLocker> locker,
                                     std::shared_ptr<Kestrel::Ui::WindowsEventBus> bus,
                                     std::shared_ptr<Quest::IPopupMessage> popup)
    : view(std::move(v)),
      model(std::move(m)),
      windowManager(std::move(manager)),
      popupMessage(std::move(popup)),
      hudLocker(std::move(locker)),
      windowsEventBus(std::move(bus)) {
    // The first null in this order is the one named: with both model and hudLocker missing, the
    // exception says "model". The popup is not checked, so it may be null and is tested before
    // each use.
    if (!view || !model || !windowManager || !hudLocker || !windowsEventBus) {
        throw Kestrel::ArgumentNullException(!view           ? "view"
                                             : !model        ? "model"
                                             : !windowManager ? "windowManager"
                                             : !hudLocker    ? "hudLocker"
                                                             : "windowsEventBus");
    }
}

BaseHUDController::~BaseHUDController() {
    // The derived part is already destroyed here, so only the base version can run. It does
    // nothing if Dispose was called before, because subscribed is then false.
    BaseHUDController::Dispose();
}

void BaseHUDController::Initialize() {
    if (subscribed) {
        return;
    }
    // The lambdas call virtual handlers, so an override in a derived controller receives these
    // events without a subscription of its own.
    openedSubscription = windowsEventBus->OnBeforeWindowOpened.Add([this](BaseWindow& w) { OnBeforeWindowOpened(w); });
    closedSubscription = windowsEventBus->OnBeforeWindowClosed.Add([this](BaseWindow& w) { OnBeforeWindowClosed(w); });
    toggleSubscription = windowsEventBus->OnToggleUI.Add([this](bool isVisible) { ToggleUI(isVisible); });
    subscribed = true;
}

void BaseHUDController::Dispose() {
    if (!subscribed) {
        return;
    }
    windowsEventBus->OnBeforeWindowOpened.Remove(openedSubscription);
    windowsEventBus->OnBeforeWindowClosed.Remove(closedSubscription);
    windowsEventBus->OnToggleUI.Remove(toggleSubscription);
    // Clearing the flag lets a later Initialize subscribe again.
    subscribed = false;
}

void BaseHUDController::ToggleUI(bool isVisible) {
    // Changes the view only; hudLock stays as it is, so IsHudLocked says nothing about a HUD
    // hidden this way.
    view->ToggleVisibility(isVisible);
}

bool BaseHUDController::CoversHud() const {
    // Asks the manager about its overall state, not about the window in the event. A window that
    // is not fullscreen still counts when the manager says the HUD should not show.
    return windowManager->IsAnyFullscreen() || !windowManager->ShouldShowHud();
}

void BaseHUDController::OnBeforeWindowOpened(BaseWindow&) {
    // Comes before the cover test, so a window that leaves the HUD visible hides the popup too.
    if (popupMessage) {
        popupMessage->Hide();
    }
    // One lock stands for all covering windows: if a second one opens while hudLock is set, no
    // other lock is taken, and a single release is enough.
    if (!hudLock && CoversHud()) {
        hudLock = hudLocker->LockInput();
    }
}

void BaseHUDController::OnBeforeWindowClosed(BaseWindow&) {
    // The lock stays as long as the manager reports a covering window; the first close event that
    // finds none releases it.
    if (CoversHud()) {
        return;
    }
    if (hudLock) {
        // The member is emptied before the release, so code that runs inside Dispose already sees
        // IsHudLocked() as false and cannot release the same lock again.
        auto lock = std::move(hudLock);
        hudLock.reset();
        lock->Dispose();
    }
}

Kestrel::Task<void> BaseHUDController::OpenWindow(Kestrel::Ui::WindowType type,
                                                  std::shared_ptr<const Kestrel::Ui::WindowData> data) {
    Kestrel::Task<bool> acquire = model->AcquireOpenWindow();
    if (acquire.IsCompleted()) {
        // The usual case: no frame of this controller stays suspended on the manager's queue,
        // which drops its waiting requests when the stage unloads.
        if (!acquire.Result()) {
            // A refusal ends as a normally completed task with nothing queued, so the caller
            // cannot tell it from an opened window.
            return Kestrel::Task<void>::CompletedTask();
        }
        return windowManager->Queue(type, std::move(data), 0, false);
    }
    // The model has not answered yet, so the rest must run in a coroutine.
    return OpenAfterAcquire(std::move(acquire), windowManager, type, std::move(data));
}

// Static on purpose of lifetime: every argument is taken by value and lives in the coroutine
// frame, including a share of the manager, so the wait does not depend on the controller still
// existing.
Kestrel::Task<void> BaseHUDController::OpenAfterAcquire(Kestrel::Task<bool> acquire,
                                                        std::shared_ptr<Kestrel::Ui::WindowManager> manager,
                                                        Kestrel::Ui::WindowType type,
                                                        std::shared_ptr<const Kestrel::Ui::WindowData> data) {
    if (!co_await acquire) {
        co_return;
    }
    // Same arguments as the direct call in OpenWindow; the two have to stay alike, or a window
    // would open differently depending on how fast the model answers.
    co_await manager->Queue(type, std::move(data), 0, false);
}

// The view is copied for the base and moved into explorationView afterwards; bases are built
// before members, so the base never gets an emptied pointer. The dependencies added here are not
// checked for null, and the handlers test them before use.
ExplorationHUDController::ExplorationHUDController(
    std::shared_ptr<ExplorationHUDView> v, std::shared_ptr<HUDModel> m,
    std::shared_ptr<Kestrel::Ui::WindowManager> manager, std::shared_ptr<Locker::HUDLocker> locker,
    std::shared_ptr<Kestrel::Ui::WindowsEventBus> bus, std::shared_ptr<Quest::IPopupMessage> popup,
    std::shared_ptr<Ecs::ICobbleWorld> w, std::shared_ptr<BackpackView> backpack,
    std::shared_ptr<Camera::IGameCameraController> camera, std::shared_ptr<Analytics::IAnalyticEventsSender> analytics,
    std::shared_ptr<App::ILogger> log, std::shared_ptr<Stages::LoadHomeStageCommand::Factory> homeFactory)
    : BaseHUDController(v, std::move(m), std::move(manager), std::move(locker), std::move(bus), std::move(popup)),
      explorationView(std::move(v)),
      world(std::move(w)),
      backpackView(std::move(backpack)),
      cameraController(std::move(camera)),
      analyticEventsSender(std::move(analytics)),
      logger(std::move(log)),
      loadHomeFactory(std::move(homeFactory)) {}

void ExplorationHUDController::Initialize() {
    // The base has its own flag, so this call is harmless on a second Initialize, before the check
    // below returns.
    BaseHUDController::Initialize();
    if (initialized) {
        return;
    }
    // The backpack has an inventory event of its own besides the HUD view's; both lead to the same
    // handler.
    if (backpackView) {
        backpackSubscription = backpackView->OnOpenInventory.Add([this] { OnOpenInventory(); });
    }
    ExplorationHUDView& v = *explorationView;
    // The position in this list is the only link between a subscription and its event. Dispose
    // walks an array of events in the same order, for example index 3 is OnOpenEquipment in both,
    // so a new button must be added at the same place in each.
    viewSubscriptions = {v.OnToggleZoom.Add([this] { OnToggleZoom(); }),
                         v.OnOpenInventory.Add([this] { OnOpenInventory(); }),
                         v.OnOpenSettings.Add([this] { OnOpenSettings(); }),
                         v.OnOpenEquipment.Add([this] { OnOpenEquipment(); }),
                         v.OnOpenMap.Add([this] { OnOpenMap(); }),
                         v.OnEnterHome.Add([this] { OnEnterHome(); })};
    resourceSubscription = model->OnResourceUpdate.Add([this](const Items::CountedEntityItem& item) { OnResourceUpdate(item); });
    if (world) {
        // Built once here so that OnEnterHome only has to iterate. Without a world the pointer
        // stays null and the lock check is skipped.
        lockerFilter = &world->Get().Filter().With<Home::HomeLocationTransitionLocker>().Build();
    }
    initialized = true;
}

void ExplorationHUDController::Dispose() {
    BaseHUDController::Dispose();
    if (!initialized) {
        return;
    }
    if (backpackView) {
        backpackView->OnOpenInventory.Remove(backpackSubscription);
    }
    ExplorationHUDView& v = *explorationView;
    Kestrel::Event<>* events[] = {&v.OnToggleZoom, &v.OnOpenInventory, &v.OnOpenSettings,
                                  &v.OnOpenEquipment, &v.OnOpenMap, &v.OnEnterHome};
    // Bounded by the stored subscriptions, which must not outnumber the entries in events.
    for (std::size_t i = 0; i < viewSubscriptions.size(); ++i) {
        events[i]->Remove(viewSubscriptions[i]);
    }
    viewSubscriptions.clear();
    model->OnResourceUpdate.Remove(resourceSubscription);
    lockerFilter = nullptr;
    initialized = false;
}

void ExplorationHUDController::OnToggleZoom() {
    if (!cameraController) {
        return;
    }
    // Toggled before logging, so the log gets the new zoom state. Without a camera controller
    // nothing is logged or sent either.
    cameraController->ToggleZoom();
    if (logger) {
        logger->LogZoom(cameraController->IsZoomOut());
    }
    if (analyticEventsSender) {
        analyticEventsSender->SendGameSettingsChange();
    }
}

void ExplorationHUDController::OnOpenInventory() {
    // The result is dropped, so the message below records the button press and is written even
    // when the model refuses the window.
    Forget(OpenWindow<InventoryWindow>());
    if (logger) {
        logger->LogMessage("UI: Открыть инвентарь");
    }
}

void ExplorationHUDController::OnOpenSettings() {
    Forget(OpenWindow<SettingsWindow>());
}

void ExplorationHUDController::OnOpenMap() {
    Forget(OpenWindow<MapWindow>());
    if (logger) {
        logger->LogMessage("UI: Открыть карту");
    }
}

void ExplorationHUDController::OnOpenEquipment() {
    // The equipment button opens the player menu window; there is no separate equipment window
    // type here.
    Forget(OpenWindow<PlayerMenuWindow>());
    if (logger) {
        logger->LogMessage("UI: Открыть экипировку");
    }
}

void ExplorationHUDController::OnEnterHome() {
    // No home mirror yet (no locker entity): going home counts as unlocked.
    if (lockerFilter != nullptr && world) {
        auto& lockers = world->Get().GetStash<Home::HomeLocationTransitionLocker>();
        for (auto entity : *lockerFilter) {
            // The stash lookup can give null, which is treated like an unlocked entity.
            const auto* locker = lockers.TryGet(entity);
            if (locker != nullptr && locker->IsLocked()) {
                // Locks without a hint refuse quietly.
                if (popupMessage && !locker->highestPriorityLockHint.IsEmpty()) {
                    popupMessage->ShowText(locker->highestPriorityLockHint);
                }
                // Leaves before the stage command and the log line, so a refused press starts
                // nothing and is not logged.
                return;
            }
            // Only the first matching entity decides; further ones would not be looked at.
            break;
        }
    }
    if (loadHomeFactory) {
        loadHomeFactory->Create()->Execute();
    }
    if (logger) {
        logger->LogMessage("UI: Переход на домашку");
    }
}

void ExplorationHUDController::OnResourceUpdate(const Items::CountedEntityItem&) {
    // Refreshes the backpack that the HUD view refers to, not the injected backpackView used for
    // the inventory event. The changed item is not passed on: the view is just told to update.
    if (BackpackView* backpack = explorationView->backpackView.Get()) {
        backpack->UpdateData();
    }
}

HomeHUDController::HomeHUDController(std::shared_ptr<HomeHUDView> v, std::shared_ptr<HUDModel> m,
                                     std::shared_ptr<Kestrel::Ui::WindowManager> manager,
                                     std::shared_ptr<Locker::HUDLocker> locker,
                                     std::shared_ptr<Kestrel::Ui::WindowsEventBus> bus,
                                     std::shared_ptr<Quest::IPopupMessage> popup,
                                     std::shared_ptr<MainHomeScreen> homeScreen,
                                     std::shared_ptr<CarriageStatusViewContainer> statusView,
                                     std::shared_ptr<Stages::LoadPreviousStageCommand::Factory> previousFactory)
    : BaseHUDController(v, std::move(m), std::move(manager), std::move(locker), std::move(bus), std::move(popup)),
      homeHUDView(std::move(v)),
      mainHomeScreen(std::move(homeScreen)),
      carriageStatusView(std::move(statusView)),
      loadPreviousFactory(std::move(previousFactory)) {}

void HomeHUDController::Initialize() {
    // Also installs the window handlers, which reach the overrides below through virtual calls.
    BaseHUDController::Initialize();
    if (initialized) {
        return;
    }
    previousSubscription = homeHUDView->OnEnterPreviousStage.Add([this] { OnEnterPreviousStage(); });
    settingsSubscription = homeHUDView->OnOpenSettings.Add([this] { OnOpenSettings(); });
    initialized = true;
}

void HomeHUDController::Dispose() {
    BaseHUDController::Dispose();
    if (!initialized) {
        return;
    }
    homeHUDView->OnEnterPreviousStage.Remove(previousSubscription);
    homeHUDView->OnOpenSettings.Remove(settingsSubscription);
    initialized = false;
}

void HomeHUDController::OnEnterPreviousStage() {
    if (loadPreviousFactory) {
        loadPreviousFactory->Create()->Execute();
    }
}

void HomeHUDController::OnOpenSettings() {
    Forget(OpenWindow<SettingsWindow>());
}

void HomeHUDController::SetHomeScreenActive(bool isActive) {
    // Both screens are optional, so each is tested by itself and one may exist without the other.
    if (carriageStatusView) {
        carriageStatusView->SetActive(isActive);
    }
    if (mainHomeScreen) {
        mainHomeScreen->SetActive(isActive);
    }
}

void HomeHUDController::OnBeforeWindowOpened(BaseWindow& window) {
    // A held lock means an earlier window already covers the HUD, so the popup, the lock and the
    // home screens are all left alone.
    if (IsHudLocked()) {
        return;
    }
    BaseHUDController::OnBeforeWindowOpened(window);
    // Narrower than CoversHud: with no fullscreen window but ShouldShowHud() false, the HUD is
    // locked while the home screens stay active.
    if (windowManager->IsAnyFullscreen()) {
        SetHomeScreenActive(false);
    }
}

void HomeHUDController::OnBeforeWindowClosed(BaseWindow& window) {
    BaseHUDController::OnBeforeWindowClosed(window);
    // Must follow the base call, which may just have released the lock. It is also true when no
    // lock was ever taken; the screens are then simply set active again.
    if (!IsHudLocked()) {
        SetHomeScreenActive(true);
    }
}

}  // namespace Cobbleton::Ui
