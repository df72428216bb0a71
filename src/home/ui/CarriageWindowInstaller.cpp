/*
 * Fills the dependency container of the carriage window and registers the component types that its
 * templates name. InstallBindings sets up the factories and pools of the window, and hands the
 * description cells to a sub-container that InstallUpgradeDescriptionPool fills. The registration
 * function at the end is separate from the container: it ties type names to component classes, so
 * it has to run before a template that uses those names is loaded.
 */
#include "home/ui/CarriageWindow.h"

#include "analytics/sender/IAnalyticEventsSender.h"
#include "audio/AudioCueSource.h"
#include "fx/IVFXPlayer.h"
#include "home/ui/CarriageHint.h"
#include "home/ui/CarriageWindowModules.h"
#include "home/ui/FactoryModule.h"
#include "home/ui/ReceptionWindow.h"
#include "home/ui/UpgradeDescriptionPanel.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Construct.h"
#include "platform/di/Container.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "quests/hints/IPopupMessage.h"
#include "stages/StageTokenSource.h"
#include "ui/WindowManager.h"
#include "ui/common/PriceView.h"
#include "ui/common/TransitionAndWidgets.h"
#include "ui/hud/HudVFXPlayer.h"

namespace Cobbleton::Home {

using Kestrel::Engine::EngineObjectModel;

void CarriageWindowInstaller::UpgradeDescriptionPanelSettings::DeclareFields(
    Kestrel::Engine::FieldList<UpgradeDescriptionPanelSettings>& fields) {
    fields.Add("descriptionPrefab", &UpgradeDescriptionPanelSettings::descriptionPrefab)
        .Add("valuePrefab", &UpgradeDescriptionPanelSettings::valuePrefab)
        .Add("nextValuePrefab", &UpgradeDescriptionPanelSettings::nextValuePrefab);
}

void CarriageWindowInstaller::DeclareFields(Kestrel::Engine::FieldList<CarriageWindowInstaller>& fields) {
    fields.Add("priceView", &CarriageWindowInstaller::priceView)
        .Add("upgradeDescriptionPanelSettings", &CarriageWindowInstaller::upgradeDescriptionPanelSettings);
}

// The price view template is checked before the first binding, so a window set up without it fails
// here with a clear message and leaves the container untouched, instead of failing later when the
// pool dereferences it.
void CarriageWindowInstaller::InstallBindings(Kestrel::Di::Container& c) {
    if (!priceView) {
        throw Kestrel::InvalidOperationException("CarriageWindowInstaller: no price view template");
    }
    c.Bind<BaseCarriageWindowModule::Factory>().To<BaseCarriageWindowModule::PrefabFactory>().AsSingle();
    // The tab factory gets a callback rather than the container itself. The callback keeps a
    // pointer to the container that resolved the factory, so the factory must not be used after
    // that container is gone. Each call clones the game object that the passed template view sits
    // on and returns the view component of the clone, leaving the template as it was.
    c.Bind<CarriageScrollViewFactory>()
        .FromMethod([](Kestrel::Di::InjectContext& context) {
            Kestrel::Di::Container* container = &context.Container();
            return std::make_shared<TemplateCarriageScrollViewFactory>(
                [container](CarriageScrollView& viewTemplate) {
                    return container
                        ->InstantiatePrefabForComponent<CarriageScrollView>(
                            EngineObjectModel::ObjectPtrOf(viewTemplate.GetGameObject()), nullptr)
                        .get();
                });
        })
        .AsSingle();
    c.BindInterfacesTo<Ui::HudVFXPlayer>().AsSingle();
    // Five price views are made up front. The pool clones the game object of the template, not
    // just its component, and groups the clones under one transform.
    c.BindMemoryPool<Ui::PriceView::Pool>()
        .WithInitialSize(5)
        .FromComponentInNewPrefab(EngineObjectModel::ObjectPtrOf(priceView->GetGameObject()))
        .UnderTransformGroup("PriceViews");
    // The cells get a sub-container so that their three inner pools stay out of the window's own
    // container, where just the combined pool is visible. The lambda captures this installer,
    // which therefore has to be alive when the sub-container is built. The cell templates are
    // checked in that method, not here.
    c.Bind<CarriageUpgradeDescriptionPool>()
        .FromSubContainerResolve()
        .ByMethod([this](Kestrel::Di::Container& sub) { InstallUpgradeDescriptionPool(sub); })
        .AsSingle();
}

// Binds one combined pool on top of three memory pools: descriptions, current values and next
// values. The three templates are checked together before the first binding, so a single missing
// one stops the whole set.
void CarriageWindowInstaller::InstallUpgradeDescriptionPool(Kestrel::Di::Container& s) {
    const auto& cells = upgradeDescriptionPanelSettings;
    if (!cells.descriptionPrefab || !cells.valuePrefab || !cells.nextValuePrefab) {
        throw Kestrel::InvalidOperationException(
            "CarriageWindowInstaller: a description cell template is missing");
    }
    // This method resolves pools that are bound further down. That works because the lambda runs
    // when the combined pool is resolved, not when it is bound. The ids passed here must match the
    // WithId calls below.
    s.Bind<CarriageUpgradeDescriptionPool>()
        .FromMethod([](Kestrel::Di::InjectContext& context) {
            Kestrel::Di::Container& container = context.Container();
            return std::make_shared<CarriageUpgradeDescriptionPool>(
                container.Resolve<CarriageUpgradeDescription::Pool>(),
                container.Resolve<CarriageUpgradeValue::Pool>(CarriageUpgradeDescriptionValues::Value),
                container.Resolve<CarriageUpgradeValue::Pool>(CarriageUpgradeDescriptionValues::NextValue));
        })
        .AsSingle();
    s.BindMemoryPool<CarriageUpgradeDescription::Pool>()
        .WithInitialSize(2)
        .FromComponentInNewPrefab(EngineObjectModel::ObjectPtrOf(cells.descriptionPrefab->GetGameObject()))
        .UnderTransformGroup("UpgradeDescriptionPool");
    // Current and next values share one pool type, so the id is what tells the two bindings apart.
    // Without it a resolve could not choose between the two templates.
    s.BindMemoryPool<CarriageUpgradeValue::Pool>()
        .WithId(CarriageUpgradeDescriptionValues::Value)
        .WithInitialSize(2)
        .FromComponentInNewPrefab(EngineObjectModel::ObjectPtrOf(cells.valuePrefab->GetGameObject()))
        .UnderTransformGroup("UpgradeDescriptionPool");
    s.BindMemoryPool<CarriageUpgradeValue::Pool>()
        .WithId(CarriageUpgradeDescriptionValues::NextValue)
        .WithInitialSize(2)
        .FromComponentInNewPrefab(EngineObjectModel::ObjectPtrOf(cells.nextValuePrefab->GetGameObject()))
        .UnderTransformGroup("UpgradeDescriptionPool");
}

// The strings are the names that templates refer to, so renaming a class must not change its
// string unless the templates change too. CarriageWindow and WorkshopModule, which take their
// dependencies through Construct, go through RegisterComponent; a new component of that kind
// should follow them.
void RegisterCarriageWindowComponents() {
    auto& registry = Kestrel::Engine::ComponentRegistry::Global();
    Kestrel::Engine::RegisterComponent<CarriageWindow>("CarriageWindow");
    registry.Register<CarriageWindowComponentProvider>("CarriageWindowComponentProvider");
    registry.Register<CarriageWindowInstaller>("CarriageWindowInstaller");
    registry.Register<CarriageHint>("CarriageHint");
    Kestrel::Engine::RegisterComponent<UpgradeCarriageView>("UpgradeCarriageView");
    registry.Register<LevelUpgradePanel>("LevelUpgradePanel");
    registry.Register<UpgradeProgressView>("UpgradeProgressView");
    registry.Register<RepairProgressView>("RepairProgressView");
    // Module kinds by type name, so that the carriage templates name them; the module factory
    // hands them their data and world through Construct.
    Kestrel::Engine::RegisterComponent<WarehouseModule>("WarehouseModule");
    Kestrel::Engine::RegisterComponent<WorkshopModule>("WorkshopModule");
    Kestrel::Engine::RegisterComponent<LocomotiveModule>("LocomotiveModule");
    registry.Register<WorkshopModuleViewProvider>("WorkshopModuleViewProvider");
    // The reception window and the factory module register their own types, so calling this one
    // function covers them as well.
    RegisterReceptionWindowComponents();
    RegisterFactoryModuleComponents();
}

}  // namespace Cobbleton::Home
