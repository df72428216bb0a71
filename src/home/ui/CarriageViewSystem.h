#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

// Complete types for the container's binding of the dependencies.
#include "analytics/sender/IAnalyticEventsSender.h"
#include "camera/CameraInterfaces.h"
#include "home/carriages/CarriageAspect.h"
#include "home/ui/CarriageCloseupContainer.h"
#include "home/ui/CarriageStateView.h"
#include "quests/hints/IPopupMessage.h"
#include "ui/common/TransitionAndWidgets.h"
#include "ui/hud/HUDView.h"
#include "ui/hud/controllers/HUDControllers.h"
#include "home/locomotive/LocomotiveAspect.h"
#include "items/storage/ItemStorageAspect.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/Stash.h"
#include "platform/engine/objects/Ref.h"
#include "ui/WindowType.h"
#include "world/systems/BaseUpdateSystem.h"

namespace Kestrel::Ui {
class WindowData;
}

namespace Cobbleton::Ui {
class InteractEntityButton;
}
namespace Cobbleton::Buildings {
struct BrokenObjectComponent;
}

namespace Cobbleton::Home {

struct CarriageView;

// Process-wide, for whoever writes the train's taps down. Each wiring: the slot's line and index
// (both -1 for the locomotive), what a tap does ("carriage window", "build window", "hint") and the
// router name.
Kestrel::Event<int, int, std::string_view, std::string_view>& CarriageButtonsWired();
// Each construction effect played: the carriage's model id and whether it was the first build.
Kestrel::Event<const std::string&, bool>& CarriageEffectsPlayed();

// Makes the train answer taps (carriage window, build window, coming-soon hint), keeps a state
// view pinned over the locomotive and each built carriage and switches its looks, and plays a
// finished construction's effect.
class CarriageViewSystem : public Ecs::Systems::BaseUpdateSystem<>, public virtual Kestrel::Ecs::ILateSystem {
public:
    using Dependencies =
        Kestrel::Di::Inject<Kestrel::Di::Optional<Ui::HomeHUDController>, Kestrel::Di::Optional<CarriageCloseupContainer>,
                            Kestrel::Di::Optional<Quest::IPopupMessage>,
                            Kestrel::Di::Optional<Ui::CarriageStatusViewContainer>,
                            Kestrel::Di::Optional<CarriageStateViewFactory>,
                            Kestrel::Di::Optional<Kestrel::ICameraRectTransformUtility>,
                            Kestrel::Di::Optional<Ui::ITransitionAnimationPopup>,
                            Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>,
                            Kestrel::Di::Optional<Kestrel::ICameraUtility>>;
    CarriageViewSystem(std::shared_ptr<Ui::HomeHUDController> hudController,
                       std::shared_ptr<CarriageCloseupContainer> carriageCloseupContainer,
                       std::shared_ptr<Quest::IPopupMessage> popupMessage,
                       std::shared_ptr<Ui::CarriageStatusViewContainer> statusViewContainer,
                       std::shared_ptr<CarriageStateViewFactory> stateViewFactory,
                       std::shared_ptr<Kestrel::ICameraRectTransformUtility> uiCamera,
                       std::shared_ptr<Ui::ITransitionAnimationPopup> transitionAnimationPopup,
                       std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender,
                       std::shared_ptr<Kestrel::ICameraUtility> cameraUtility);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

    // The tap actions (given the entity the tapped button carries).
    void OpenCarriageWindow(Kestrel::Ecs::Entity entity);
    void OpenBuildWindow(Kestrel::Ecs::Entity slot);
    void ShowHint(Kestrel::Ecs::Entity slot);

    bool CanBeUpgraded(const CarriageAspect& carriage) const;
    bool CanUpgradeLocomotive(const LocomotiveAspect& locomotive, Kestrel::Ecs::Entity player) const;

protected:
    // Through the HUD controller, not awaited.
    virtual void OpenHudWindow(Kestrel::Ui::WindowType type, std::shared_ptr<const Kestrel::Ui::WindowData> data);

private:
    enum class Action { OpenCarriageWindow, OpenBuildWindow, ShowHint };

    void SetStateView();
    void InitializeButtons();
    void UpdateStatusPosition();
    void UpdateStateView();
    void TryPlayRepairVfx();
    void SetLocomotiveStateView(Kestrel::Ecs::Entity locomotive);
    void UpdateActiveState(Kestrel::Ecs::Entity entity, CarriageStateViewComponent& view);
    void Wire(CarriageView& view, Kestrel::Ecs::Entity entity, Action action);
    void RemoveCarriageListeners(Ui::InteractEntityButton* button);
    void SetRouterName(const CarriageView& view, const std::string& name);
    bool IsLockedAndFinished(Kestrel::Ecs::Entity entity) const;
    Kestrel::Ecs::Entity FirstPlayer() const;
    Kestrel::Ecs::Entity FirstLocomotive() const;

    std::shared_ptr<Ui::HomeHUDController> hudController;
    std::shared_ptr<CarriageCloseupContainer> carriageCloseupContainer;
    std::shared_ptr<Quest::IPopupMessage> popupMessage;
    std::shared_ptr<Ui::CarriageStatusViewContainer> statusViewContainer;
    std::shared_ptr<CarriageStateViewFactory> stateViewFactory;
    std::shared_ptr<Kestrel::ICameraRectTransformUtility> uiCamera;
    std::shared_ptr<Ui::ITransitionAnimationPopup> transitionAnimationPopup;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender;
    std::shared_ptr<Kestrel::ICameraUtility> cameraUtility;

    Kestrel::Ecs::Filter* stubSpawnFilter = nullptr;
    Kestrel::Ecs::Filter* initFilter = nullptr;
    Kestrel::Ecs::Filter* locomotiveInitFilter = nullptr;
    Kestrel::Ecs::Filter* baseCarriageInitFilter = nullptr;
    Kestrel::Ecs::Filter* stateViewComponentFilter = nullptr;
    Kestrel::Ecs::Filter* statusFilter = nullptr;
    Kestrel::Ecs::Filter* repairStartFilter = nullptr;
    Kestrel::Ecs::Filter* repairCompleteFilter = nullptr;
    Kestrel::Ecs::Filter* unlockFilter = nullptr;
    Kestrel::Ecs::Filter* locomotiveUpgradeFilter = nullptr;
    Kestrel::Ecs::Filter* inventoryUpgradeFilter = nullptr;
    Kestrel::Ecs::Filter* activeCarriageFilter = nullptr;
    Kestrel::Ecs::Filter* carriageFilter = nullptr;
    Kestrel::Ecs::Filter* playRepairVfxFilter = nullptr;
    Kestrel::Ecs::Filter* locomotiveFilter = nullptr;
    Kestrel::Ecs::Filter* playerStorageFilter = nullptr;
    Kestrel::Ecs::Filter* isLoadingFilter = nullptr;
    Kestrel::Ecs::Filter* screenFadeFilter = nullptr;
    Kestrel::Ecs::Filter* worldReadyFilter = nullptr;

    Kestrel::Ecs::Stash<CarriageSlotComponent>* slotStash = nullptr;
    Kestrel::Ecs::Stash<Buildings::BrokenObjectComponent>* brokenStash = nullptr;
    Kestrel::Ecs::Stash<LocomotiveComponent>* locomotiveStash = nullptr;
    Kestrel::Ecs::Stash<CarriageView>* viewStash = nullptr;
    Kestrel::Ecs::Stash<CarriageStateViewComponent>* stateViewStash = nullptr;
    Kestrel::Ecs::Stash<CarriageStateViewHolder>* holderStash = nullptr;
    Kestrel::Ecs::AspectFactory<Items::ItemStorageAspect>* storages = nullptr;
    Kestrel::Ecs::AspectFactory<CarriageAspect>* carriages = nullptr;
    Kestrel::Ecs::AspectFactory<LocomotiveAspect>* locomotives = nullptr;

    // The one action this system holds on each button; the button may go before the system.
    struct Listener {
        Kestrel::Engine::Ref<Ui::InteractEntityButton> button;
        Kestrel::EventSubscription subscription;
    };
    std::unordered_map<Ui::InteractEntityButton*, Listener> listeners;
    // Read by a transition's pending action: false once the system is disposed.
    std::shared_ptr<bool> lifetime = std::make_shared<bool>(true);
};

}  // namespace Cobbleton::Home
