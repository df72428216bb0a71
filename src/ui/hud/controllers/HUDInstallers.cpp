/*
 * Sets up the HUD's dependency injection per stage and registers its components by name. The base
 * installer binds what both stages share, and each stage installer calls it first, then adds its
 * own view and controller. Views are taken from the scene hierarchy, while models and controllers
 * are built by the container as single instances. Pools for flying resource views are created from
 * templates set on the installer and told apart by id.
 */
#include "ui/hud/controllers/HUDInstallers.h"

#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/interfaces/ILogger.h"
#include "camera/CameraInterfaces.h"
#include "camera/IGameCameraController.h"
#include "fx/IVFXPlayer.h"
#include "input/handlers/GestureHandlers.h"
#include "items/components/InventoryModel.h"
#include "platform/di/Container.h"
#include "quests/IQuestService.h"
#include "quests/hints/HintSettings.h"
#include "quests/hints/IHintService.h"
#include "quests/hints/IPopupMessage.h"
#include "stages/StageTokenSource.h"
#include "ui/WindowsEventBus.h"
#include "ui/lockers/Lockers.h"
#include "world/ICobbleWorld.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "ui/hud/BackpackView.h"
#include "ui/hud/HUDModel.h"
#include "ui/hud/HUDResourceAnimator.h"
#include "ui/hud/HUDView.h"
#include "ui/hud/HudVFXPlayer.h"
#include "ui/hud/ItemSlots.h"
#include "ui/hud/OnScreenJoystick.h"
#include "ui/hud/QuestView.h"
#include "ui/hud/ResourcesViewComponents.h"
#include "ui/hud/MarkerComponents.h"
#include "ui/hud/ZoomButtonView.h"
#include "ui/hud/controllers/HUDControllers.h"

namespace Cobbleton::Ui {

namespace {

void BindFlyingPool(Kestrel::Di::Container& c, const Kestrel::Engine::Ref<HUDResourceAnimationView>& view,
                    HudPoolIds id) {
    // An unset template means no pool is bound under this id, so whoever needs that pool depends
    // on the scene setting the template.
    if (HUDResourceAnimationView* prefab = view.Get()) {
        c.BindMemoryPool<HUDResourceAnimationViewPool>()
            .WithId(id)
            .WithInitialSize(6)
            .FromComponentInNewPrefab(Kestrel::Engine::EngineObjectModel::ObjectPtrOf(prefab->GetGameObject()))
            .UnderTransformGroup(BaseHUDInstaller::PoolGroup);
    }
}

}  // namespace

void BaseHUDInstaller::DeclareFields(Kestrel::Engine::FieldList<BaseHUDInstaller>& fields) {
    fields.Add("flyingViewTemplate", &BaseHUDInstaller::flyingViewTemplate);
}

void BaseHUDInstaller::InstallBindings(Kestrel::Di::Container& c) {
    c.Bind<BackpackView>().FromComponentInHierarchy().AsSingle();
    c.Bind<QuestView>().FromComponentInHierarchy().AsSingle();
    // Bound under its own type as well as its interfaces, because the HUD controllers ask for
    // HUDModel itself.
    c.BindInterfacesAndSelfTo<HUDModel>().AsSingle();
    BindFlyingPool(c, flyingViewTemplate, HudPoolIds::BaseResourceAnimationId);
    c.BindInterfacesTo<HudVFXPlayer>().AsSingle();
}

void ExplorationHUDInstaller::InstallBindings(Kestrel::Di::Container& c) {
    // Brings in the model and the backpack view that the exploration controller takes in its
    // constructor.
    BaseHUDInstaller::InstallBindings(c);
    c.Bind<ExplorationHUDView>().FromComponentInHierarchy().AsSingle();
    // Interfaces only: the controller is reached through its lifecycle, not injected by its class.
    c.BindInterfacesTo<ExplorationHUDController>().AsSingle();
}

void HomeHUDInstaller::DeclareFields(Kestrel::Engine::FieldList<HomeHUDInstaller>& fields) {
    // The base fields are included explicitly; without that, flyingViewTemplate would not be among
    // the fields declared for the home installer.
    fields.Include<BaseHUDInstaller>().Add("carriageFlyingViewTemplate", &HomeHUDInstaller::carriageFlyingViewTemplate);
}

void HomeHUDInstaller::InstallBindings(Kestrel::Di::Container& c) {
    BaseHUDInstaller::InstallBindings(c);
    c.Bind<HomeHUDView>().FromComponentInHierarchy().AsSingle();
    // Bound under its own class too, since home features inject the controller to open windows.
    c.BindInterfacesAndSelfTo<HomeHUDController>().AsSingle();
    // A second pool beside the base one: the home stage can have both, each with its own template
    // and id.
    BindFlyingPool(c, carriageFlyingViewTemplate, HudPoolIds::CarriageResourceAnimationId);
}

// Each string is the name a type is registered under and here equals the class name; renaming a
// class does not change the string, so names already in use keep working.
void RegisterHudComponents() {
    using Kestrel::Engine::RegisterComponent;
    RegisterComponent<BackpackView>("BackpackView");
    RegisterComponent<OnScreenJoystick>("OnScreenJoystick");
    RegisterComponent<QuestView>("QuestView");
    RegisterComponent<ZoomButtonView>("ZoomButtonView");
    RegisterComponent<ExplorationHUDView>("ExplorationHUDView");
    RegisterComponent<HomeHUDView>("HomeHUDView");
    RegisterComponent<MainHomeScreen>("MainHomeScreen");
    RegisterComponent<CarriageStatusViewContainer>("CarriageStatusViewContainer");
    // The two stage installers are registered, but not their shared base, which they call
    // themselves.
    RegisterComponent<ExplorationHUDInstaller>("ExplorationHUDInstaller");
    RegisterComponent<HomeHUDInstaller>("HomeHUDInstaller");
    RegisterComponent<DynamicItemSlot>("DynamicItemSlot");
    RegisterComponent<ResourcesView>("ResourcesView");
    RegisterComponent<ResourceScrollRect>("ResourceScrollRect");
    // The ECS providers go straight to the global registry instead of through the
    // RegisterComponent helper used above.
    auto& registry = Kestrel::Engine::ComponentRegistry::Global();
    registry.Register<MarkerViewProvider>("MarkerViewProvider");
    registry.Register<ZoomButtonProvider>("ZoomButtonProvider");
    registry.Register<HomeButtonViewProvider>("HomeButtonViewProvider");
    registry.Register<EquipmentWindowButtonProvider>("EquipmentWindowButtonProvider");
    registry.Register<ResourcesViewComponentProvider>("ResourcesViewComponentProvider");
    registry.Register<StaticItemSlotProvider>("StaticItemSlotProvider");
}

}  // namespace Cobbleton::Ui
