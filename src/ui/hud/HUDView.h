#pragma once

#include <memory>
#include <vector>

#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {
class Canvas;
class RectTransform;
class Transform;
}  // namespace Kestrel::Engine
namespace Kestrel::Ui {
class WindowAdditionComponent;
}
namespace Kestrel {
class ICameraRectTransformUtility;
class ICameraUtility;
}  // namespace Kestrel
namespace Cobbleton::Ui {

class BackpackView;

// Ids of the flying-resource view pools of the HUD installers.
struct HUDResourceAnimationIds {
    static constexpr const char* BaseId = "BaseResourceAnimationId";
    static constexpr const char* CarriageId = "CarriageResourceAnimationId";
};

// The stage's HUD: its canvas, the backpack counter, and the window additions under the canvas
// that were active when the HUD hid (only those come back when it shows).
class HUDView : public Kestrel::Engine::Component {
public:
    // "backpackView", "canvas".
    static void DeclareFields(Kestrel::Engine::FieldList<HUDView>& fields);
    void UpdateBackpack();
    void ToggleVisibility(bool isVisible);
    bool IsVisible() const;

    Kestrel::Engine::Ref<BackpackView> backpackView;
    Kestrel::Engine::Ref<Kestrel::Engine::Canvas> canvas;

protected:
    HUDView() = default;

private:
    void SetSupplementsActive(bool isActive);

    std::vector<Kestrel::Engine::Ref<Kestrel::Ui::WindowAdditionComponent>> additions;
};

// The exploration HUD's buttons: each operation raises its event for the controller.
class ExplorationHUDView final : public HUDView {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<ExplorationHUDView>& fields);

    void ToggleZoom() { OnToggleZoom.Raise(); }
    void OpenInventory() { OnOpenInventory.Raise(); }
    void OpenSettings() { OnOpenSettings.Raise(); }
    void OpenEquipment() { OnOpenEquipment.Raise(); }
    void OpenMap() { OnOpenMap.Raise(); }
    void EnterHome() { OnEnterHome.Raise(); }

    Kestrel::Event<> OnToggleZoom;
    Kestrel::Event<> OnOpenInventory;
    Kestrel::Event<> OnOpenSettings;
    Kestrel::Event<> OnOpenEquipment;
    Kestrel::Event<> OnOpenMap;
    Kestrel::Event<> OnEnterHome;
};

// The home HUD's buttons.
class HomeHUDView final : public HUDView {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<HomeHUDView>& fields);

    void EnterPreviousStage() { OnEnterPreviousStage.Raise(); }
    void OpenSettings() { OnOpenSettings.Raise(); }

    Kestrel::Event<> OnEnterPreviousStage;
    Kestrel::Event<> OnOpenSettings;
};

// The home stage's main screen with the build balloon over the carriage being offered.
class MainHomeScreen final : public Kestrel::Engine::Component {
public:
    // "buildBalloon", "buildBalloonParent".
    static void DeclareFields(Kestrel::Engine::FieldList<MainHomeScreen>& fields);
    using ConstructDependencies = Kestrel::Di::Inject<std::shared_ptr<Kestrel::ICameraRectTransformUtility>,
                                                      std::shared_ptr<Kestrel::ICameraUtility>>;
    void Construct(std::shared_ptr<Kestrel::ICameraRectTransformUtility> uiCamera,
                   std::shared_ptr<Kestrel::ICameraUtility> cameraUtility);

    void SetActive(bool value);
    void SetBuildBalloonPosition(const Kestrel::Engine::Transform& target);
    void ToggleBuildBalloon(bool isActive);

    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> buildBalloon;
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> buildBalloonParent;

private:
    std::shared_ptr<Kestrel::ICameraRectTransformUtility> uiCamera;
    std::shared_ptr<Kestrel::ICameraUtility> cameraUtility;
};

// The canvases under which the carriage and locomotive status views are placed.
class CarriageStatusViewContainer final : public Kestrel::Engine::Component {
public:
    // "carriagesCanvas", "locomotiveCanvas".
    static void DeclareFields(Kestrel::Engine::FieldList<CarriageStatusViewContainer>& fields);

    Kestrel::Engine::Canvas* CarriagesCanvas() const { return carriagesCanvas.Get(); }
    Kestrel::Engine::RectTransform* CarriagesRoot() const;
    Kestrel::Engine::RectTransform* LocomotiveRoot() const;
    void SetActive(bool isActive);

    Kestrel::Engine::Ref<Kestrel::Engine::Canvas> carriagesCanvas;
    Kestrel::Engine::Ref<Kestrel::Engine::Canvas> locomotiveCanvas;
};

}  // namespace Cobbleton::Ui
