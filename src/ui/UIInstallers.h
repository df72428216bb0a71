#pragma once

#include <memory>
#include <vector>

#include "platform/di/Installer.h"
#include "platform/engine/injection/InstallerBehaviour.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "ui/WindowPathCache.h"
#include "ui/home/CarriageScrollFocus.h"

namespace Cobbleton::Quest {
class QuestPriceView;
}

namespace Cobbleton::Items {
class ItemReceiverBalloon;
class ItemReceiverPriceView;
}  // namespace Cobbleton::Items

namespace Cobbleton::Home {
class CarriageCloseupContainer;
class VerticalWorldScroll;
class WarehouseFullBalloon;
}  // namespace Cobbleton::Home

namespace Kestrel::Engine {
class Camera;
class Canvas;
}  // namespace Kestrel::Engine

namespace Cobbleton::Buildings {
class UpgradePopup;
}

namespace Cobbleton::Quest {
class PopupMessage;
}

namespace Cobbleton::Ui {
class BalloonPriceView;
class CarriageStatusViewContainer;
class MainHomeScreen;
class FloatingText;
class HintBalloon;
class HintView;
class PriceBalloon;
class FloatingTextSettings;
class TransitionAnimationPopupSettings;
}  // namespace Cobbleton::Ui

namespace Kestrel {
class DataAssetRegistry;
}

namespace Kestrel::Ui {

class WindowPathCacheBase;

// The UI of a stage scene: its window system with the scene's path cache, and the stage's UI
// system group.
class BaseUIInstaller : public Engine::InstallerBehaviour {
public:
    static void DeclareFields(Engine::FieldList<BaseUIInstaller>& fields);

    void InstallBindings(Di::Container& c) override;

    std::shared_ptr<WindowPathCacheBase> windowPathCache;
    // The quest price panels' item view ("questPriceView": {"template": ...}); none: no panels.
    Engine::Ref<Cobbleton::Quest::QuestPriceView> questPriceView;

private:
    static void InstallUiSystems(Di::Container& s, bool withPrices);
};

// The UI of an exploration stage. The message display is bound when the floating-text fields
// ("floatingText" template, "floatingTextSettings", "floatTextRect", "stageHudCanvas") are set;
// each balloon pool when its template ("priceView", "priceBalloon", "hintView", "hintBalloon",
// "itemReceiverPriceView", "itemReceiverBalloon", "upgradePopup") is.
class UIStageInstaller final : public BaseUIInstaller {
public:
    static constexpr const char* FloatingTextPoolGO = "Pools/FloatingTextPool";
    static constexpr const char* BalloonElementPoolGO = "Pools/BalloonElementPool";
    static constexpr const char* BalloonPoolGO = "Pools/BalloonPool";
    static constexpr const char* UpgradePopupPoolGO = "Pools/UpgradePopupPool";

    static void DeclareFields(Engine::FieldList<UIStageInstaller>& fields);

    void InstallBindings(Di::Container& c) override;

    Engine::Ref<Cobbleton::Ui::FloatingText> floatingText;
    std::shared_ptr<Cobbleton::Ui::FloatingTextSettings> floatingTextSettings;
    Engine::Ref<Engine::Canvas> floatTextRect;
    Engine::Ref<Engine::Canvas> stageHudCanvas;
    Engine::Ref<Cobbleton::Ui::HintView> hintView;
    Engine::Ref<Cobbleton::Ui::HintBalloon> hintBalloon;
    Engine::Ref<Cobbleton::Ui::BalloonPriceView> priceView;
    Engine::Ref<Cobbleton::Ui::PriceBalloon> priceBalloon;
    Engine::Ref<Cobbleton::Items::ItemReceiverPriceView> itemReceiverPriceView;
    Engine::Ref<Cobbleton::Items::ItemReceiverBalloon> itemReceiverBalloon;
    // The upgrade popup over buildings ("upgradePopup"); none: no popups.
    Engine::Ref<Cobbleton::Buildings::UpgradePopup> upgradePopup;

private:
    void InstallMessageDisplay(Di::Container& c);
    void InstallBalloonPools(Di::Container& c);
};

// The UI of the home stage: the base's bindings, the home HUD's canvases on the UI camera, the
// train's views and the HUD parts the home systems use.
class HomeUIInstaller final : public BaseUIInstaller {
public:
    // The base's fields, "homeHud", "carriageCloseupContainer", "scrollRect", "focusSettings",
    // "statusViewContainer", "mainHomeScreen" and "warehouseFullBalloon".
    static void DeclareFields(Engine::FieldList<HomeUIInstaller>& fields);

    void InstallBindings(Di::Container& c) override;

    Engine::Ref<Engine::Canvas> homeHud;
    Engine::Ref<Cobbleton::Home::CarriageCloseupContainer> carriageCloseupContainer;
    Engine::Ref<Cobbleton::Home::VerticalWorldScroll> scrollRect;
    Cobbleton::Ui::CarriageScrollFocus::ScrollFocusSettings focusSettings;
    Engine::Ref<Cobbleton::Ui::CarriageStatusViewContainer> statusViewContainer;
    Engine::Ref<Cobbleton::Ui::MainHomeScreen> mainHomeScreen;
    // The warehouse's balloon template; none: no balloons.
    Engine::Ref<Cobbleton::Home::WarehouseFullBalloon> warehouseFullBalloon;

private:
    void InstallHomeHud(Di::Container& c);
    void InstallTrainViews(Di::Container& c);
};

// Common UI services of a scene, among them the windows event bus. The transition popup (the
// first in the scene's hierarchy) is bound with its settings when "popupSettings" is set.
class UIRootInstaller final : public Engine::InstallerBehaviour {
public:
    static void DeclareFields(Engine::FieldList<UIRootInstaller>& fields);

    void InstallBindings(Di::Container& c) override;

    std::shared_ptr<Cobbleton::Ui::TransitionAnimationPopupSettings> popupSettings;
    // The UI root's popup message; without one the popup is left to the scene's fallbacks.
    Engine::Ref<Cobbleton::Quest::PopupMessage> popupMessage;
};

// The boot scene's window system with its path cache, written out in the scene because the boot
// scene loads before any settings can be named (until the boot installer takes it over). Its UI
// camera is the cameras installer's.
class BootWindowsInstaller final : public Engine::InstallerBehaviour {
public:
    static void DeclareFields(Engine::FieldList<BootWindowsInstaller>& fields);

    void InstallBindings(Di::Container& c) override;

    std::vector<PathCacheEntry> windowPaths;
};

// Registers the window framework's scene components and installers by name.
void RegisterUiComponents();
// Registers the path cache settings classes.
void RegisterUiDataAssets(DataAssetRegistry& registry);

}  // namespace Kestrel::Ui
