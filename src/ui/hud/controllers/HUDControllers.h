/*
 * Declares a shared base for HUD controllers and one final controller each for exploration and
 * home. The base owns the window flow: it listens to the window bus, holds at most one HUD lock
 * and opens windows once the model agrees. The derived classes add their buttons and follow the
 * same lifecycle, calling the base first in both Initialize and Dispose. Collaborators are shared
 * pointers handed in through the constructor, and event subscriptions are kept as tokens that
 * Dispose needs to remove them.
 */
#pragma once

#include <memory>

#include "platform/async/Task.h"
#include "platform/base/Event.h"
#include "platform/base/IDisposable.h"
#include "platform/di/Factory.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "stages/commands/StageCommands.h"
#include "ui/WindowData.h"
#include "ui/WindowManager.h"

namespace Kestrel::Ecs {
// The types declared from here on appear in this header only behind pointers, references or
// template arguments, so a declaration is enough. Code that calls into them has to include their
// own headers.
class Filter;
}

namespace Kestrel {
class IInputLocker;
}
namespace Kestrel::Ui {
class BaseWindow;
class WindowsEventBus;
}  // namespace Kestrel::Ui
namespace Cobbleton::Locker {
class HUDLocker;
}
namespace Cobbleton::Quest {
class IPopupMessage;
}
namespace Cobbleton::Ecs {
class ICobbleWorld;
}
namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}
namespace Cobbleton::App {
class ILogger;
}
namespace Cobbleton::Camera {
class IGameCameraController;
}
namespace Cobbleton::Items {
struct CountedEntityItem;
}

namespace Cobbleton::Ui {

class BackpackView;
class CarriageStatusViewContainer;
class ExplorationHUDView;
class HUDModel;
class HUDView;
class HomeHUDView;
class MainHomeScreen;

// A stage's HUD controller: opens the game's windows from the HUD and hides the HUD (one HUD lock)
// while a fullscreen window, or one that hides the HUD, is open.
class BaseHUDController : public Kestrel::Di::IInitializable, public Kestrel::Di::IDisposable {
public:
    ~BaseHUDController() override;

    // Can be called again after Dispose; while already subscribed it does nothing.
    void Initialize() override;
    void Dispose() override;

    // Read from the lock itself, so there is no second flag to keep in step. It covers only the
    // lock this controller holds, not locks that others take from HUDLocker.
    bool IsHudLocked() const { return hudLock != nullptr; }
    void ToggleUI(bool isVisible);

    // Completes once the window has opened (or at once when the model refuses the open).
    template <class T>
    Kestrel::Task<void> OpenWindow(std::shared_ptr<const Kestrel::Ui::WindowData> data = nullptr) {
        // Turns the window class into its run-time type and hands over to the overload below, so
        // both forms pass the same model check.
        return OpenWindow(Kestrel::Ui::WindowTypeOf<T>(), std::move(data));
    }
    Kestrel::Task<void> OpenWindow(Kestrel::Ui::WindowType type, std::shared_ptr<const Kestrel::Ui::WindowData> data);

protected:
    // Throws ArgumentNullException if an argument other than popupMessage is null.
    BaseHUDController(std::shared_ptr<HUDView> view, std::shared_ptr<HUDModel> model,
                      std::shared_ptr<Kestrel::Ui::WindowManager> windowManager,
                      std::shared_ptr<Locker::HUDLocker> hudLocker,
                      std::shared_ptr<Kestrel::Ui::WindowsEventBus> windowsEventBus,
                      std::shared_ptr<Quest::IPopupMessage> popupMessage);

    // An override has to call the base version, since that is where the lock is taken and
    // released; IsHudLocked is up to date only after that call.
    virtual void OnBeforeWindowOpened(Kestrel::Ui::BaseWindow& window);
    virtual void OnBeforeWindowClosed(Kestrel::Ui::BaseWindow& window);
    bool CoversHud() const;
    // Used when the model's answer is still pending; being static, it cannot touch controller
    // state after the wait.
    static Kestrel::Task<void> OpenAfterAcquire(Kestrel::Task<bool> acquire,
                                                std::shared_ptr<Kestrel::Ui::WindowManager> manager,
                                                Kestrel::Ui::WindowType type,
                                                std::shared_ptr<const Kestrel::Ui::WindowData> data);

    // The same object that the derived controllers keep under its concrete type, so the base's
    // null check covers their pointer too.
    std::shared_ptr<HUDView> view;
    std::shared_ptr<HUDModel> model;
    std::shared_ptr<Kestrel::Ui::WindowManager> windowManager;
    // May be null.
    std::shared_ptr<Quest::IPopupMessage> popupMessage;
    std::shared_ptr<Locker::HUDLocker> hudLocker;
    std::shared_ptr<Kestrel::Ui::WindowsEventBus> windowsEventBus;
    // Null while the HUD is free. Set when a covering window opens and disposed when a close event
    // finds no covering window left.
    std::shared_ptr<Kestrel::IDisposable> hudLock;

private:
    // These three tokens are meaningful only while subscribed is true.
    Kestrel::EventSubscription openedSubscription{};
    Kestrel::EventSubscription closedSubscription{};
    Kestrel::EventSubscription toggleSubscription{};
    bool subscribed = false;
};

// The exploration HUD: zoom, inventory, settings, equipment, map and home buttons.
class ExplorationHUDController final : public BaseHUDController {
public:
    using Dependencies = Kestrel::Di::Inject<
        std::shared_ptr<ExplorationHUDView>, std::shared_ptr<HUDModel>, std::shared_ptr<Kestrel::Ui::WindowManager>,
        std::shared_ptr<Locker::HUDLocker>, std::shared_ptr<Kestrel::Ui::WindowsEventBus>,
        std::shared_ptr<Quest::IPopupMessage>, std::shared_ptr<Ecs::ICobbleWorld>, std::shared_ptr<BackpackView>,
        std::shared_ptr<Camera::IGameCameraController>, std::shared_ptr<Analytics::IAnalyticEventsSender>,
        std::shared_ptr<App::ILogger>, std::shared_ptr<Stages::LoadHomeStageCommand::Factory>>;
    using Interfaces = Kestrel::Di::Types<Kestrel::Di::IInitializable, Kestrel::Di::IDisposable>;

    // The parameters match the Dependencies list one for one and in the same order; change the two
    // together.
    ExplorationHUDController(std::shared_ptr<ExplorationHUDView> view, std::shared_ptr<HUDModel> model,
                             std::shared_ptr<Kestrel::Ui::WindowManager> windowManager,
                             std::shared_ptr<Locker::HUDLocker> hudLocker,
                             std::shared_ptr<Kestrel::Ui::WindowsEventBus> windowsEventBus,
                             std::shared_ptr<Quest::IPopupMessage> popupMessage,
                             std::shared_ptr<Ecs::ICobbleWorld> world, std::shared_ptr<BackpackView> backpackView,
                             std::shared_ptr<Camera::IGameCameraController> cameraController,
                             std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender,
                             std::shared_ptr<App::ILogger> logger,
                             std::shared_ptr<Stages::LoadHomeStageCommand::Factory> loadHomeFactory);

    void Initialize() override;
    void Dispose() override;

    void OnToggleZoom();
    void OnOpenInventory();
    void OnOpenSettings();
    void OnOpenMap();
    void OnOpenEquipment();
    // Refused while the home transition is locked; the lock's hint is shown if it has one.
    void OnEnterHome();
    void OnResourceUpdate(const Items::CountedEntityItem& item);

private:
    std::shared_ptr<ExplorationHUDView> explorationView;
    std::shared_ptr<Ecs::ICobbleWorld> world;
    // Source of an inventory event only; resource updates go through the backpack reference inside
    // explorationView.
    std::shared_ptr<BackpackView> backpackView;
    std::shared_ptr<Camera::IGameCameraController> cameraController;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender;
    std::shared_ptr<App::ILogger> logger;
    // Factory is nested in the command class, which a forward declaration cannot name, hence the
    // include of the stage commands.
    std::shared_ptr<Stages::LoadHomeStageCommand::Factory> loadHomeFactory;
    // Not owned. Null before Initialize, after Dispose and when there is no world; OnEnterHome
    // then skips the lock check.
    Kestrel::Ecs::Filter* lockerFilter = nullptr;
    // Ordered like the events array in Dispose, which pairs them by index.
    std::vector<Kestrel::EventSubscription> viewSubscriptions;
    Kestrel::EventSubscription backpackSubscription{};
    Kestrel::EventSubscription resourceSubscription{};
    // Separate from the base's subscribed, which is private and already true by the time the
    // derived Initialize does its own check.
    bool initialized = false;
};

// The home HUD: back to the previous stage and settings; hides the main home screen and the
// carriage status canvases while a fullscreen window is open. Home features inject it to open
// the carriage windows.
class HomeHUDController final : public BaseHUDController {
public:
    using Dependencies = Kestrel::Di::Inject<
        std::shared_ptr<HomeHUDView>, std::shared_ptr<HUDModel>, std::shared_ptr<Kestrel::Ui::WindowManager>,
        std::shared_ptr<Locker::HUDLocker>, std::shared_ptr<Kestrel::Ui::WindowsEventBus>,
        std::shared_ptr<Quest::IPopupMessage>, Kestrel::Di::Optional<MainHomeScreen>,
        Kestrel::Di::Optional<CarriageStatusViewContainer>,
        std::shared_ptr<Stages::LoadPreviousStageCommand::Factory>>;
    using Interfaces = Kestrel::Di::Types<Kestrel::Di::IInitializable, Kestrel::Di::IDisposable>;

    // Here too the order follows the Dependencies list; the home screen and the status view are
    // the optional entries and may be null.
    HomeHUDController(std::shared_ptr<HomeHUDView> view, std::shared_ptr<HUDModel> model,
                      std::shared_ptr<Kestrel::Ui::WindowManager> windowManager,
                      std::shared_ptr<Locker::HUDLocker> hudLocker,
                      std::shared_ptr<Kestrel::Ui::WindowsEventBus> windowsEventBus,
                      std::shared_ptr<Quest::IPopupMessage> popupMessage,
                      std::shared_ptr<MainHomeScreen> mainHomeScreen,
                      std::shared_ptr<CarriageStatusViewContainer> carriageStatusView,
                      std::shared_ptr<Stages::LoadPreviousStageCommand::Factory> loadPreviousFactory);

    void Initialize() override;
    void Dispose() override;

    void OnEnterPreviousStage();
    void OnOpenSettings();

protected:
    // Adds the home screens to the base behaviour: off when a fullscreen window takes the HUD, on
    // again once the lock is gone.
    void OnBeforeWindowOpened(Kestrel::Ui::BaseWindow& window) override;
    void OnBeforeWindowClosed(Kestrel::Ui::BaseWindow& window) override;

private:
    // Switches the home screen and the carriage status together, so they cannot drift apart
    // through this controller.
    void SetHomeScreenActive(bool isActive);

    std::shared_ptr<HomeHUDView> homeHUDView;
    std::shared_ptr<MainHomeScreen> mainHomeScreen;
    std::shared_ptr<CarriageStatusViewContainer> carriageStatusView;
    std::shared_ptr<Stages::LoadPreviousStageCommand::Factory> loadPreviousFactory;
    Kestrel::EventSubscription previousSubscription{};
    Kestrel::EventSubscription settingsSubscription{};
    // Guards the two button subscriptions above, apart from the base's bus subscriptions.
    bool initialized = false;
};

}  // namespace Cobbleton::Ui
