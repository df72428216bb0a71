/*
 * Fills dependency containers with the UI's bindings for the boot, the root, a stage and the home
 * screen. The stage and home installers run the base installer first and then add their own views
 * and pools. An optional view or pool template left unset gets no binding, while incomplete
 * required settings throw during installation. Work that needs resolved services, such as putting
 * canvases on the UI camera, sits in factory methods and initializers that run after the bindings
 * are made. Two closing functions register the component types by name and the data asset types.
 */
#include "ui/UIInstallers.h"

#include "buildings/upgrade/Upgrade.h"
#include "camera/IUiCamera.h"
#include "core/IInputLocker.h"
#include "core/assets/AssetResourceLoader.h"
#include "core/assets/DataAssetFields.h"
#include "core/assets/DataAssetRegistry.h"
#include "core/assets/InstantiateObjectFactory.h"
#include "home/ui/CarriageCloseupContainer.h"
#include "home/ui/CarriageStateView.h"
#include "home/ui/VerticalWorldScroll.h"
#include "items/receivers/views/ItemReceiverBalloon.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/di/Instantiator.h"
#include "platform/di/Lifecycle.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "ui/IWindowManagerObserver.h"
#include "ui/hints/PopupMessage.h"
#include "quests/IQuestService.h"
#include "quests/prices/QuestPriceViewSystem.h"
#include "stages/worldobjects/IWorldObjectRegistry.h"
#include "ui/IWindowsEventBus.h"
#include "ui/RaycastInterceptor.h"
#include "ui/WindowAdditionComponent.h"
#include "ui/WindowContainer.h"
#include "ui/routing/IRouterManager.h"
#include "ui/WindowFactory.h"
#include "ui/WindowManager.h"
#include "ui/WindowPathCache.h"
#include "ui/WindowsEventBus.h"
#include "ui/WindowsSystemInstaller.h"
#include "ui/fade/IScreenFade.h"
#include "ui/fade/ScreenFadeSystem.h"
#include "ui/balloons/Balloons.h"
#include "ui/canvas/EntityCanvas.h"
#include "ui/common/CommonUiRegistration.h"
#include "ui/common/FloatingText.h"
#include "ui/common/NumberFormatters.h"
#include "ui/common/TransitionAndWidgets.h"
#include "ui/hud/HUDView.h"
#include "ui/hud/ItemSlots.h"
#include "ui/lockers/Lockers.h"
#include "world/SystemGroupIds.h"
#include "world/systems/WorldSystemGroup.h"

namespace Kestrel::Ui {

using Cobbleton::Ecs::SystemGroupIds;
using Cobbleton::Ecs::Systems::WorldSystemGroup;

// windowPathCache has to be set or InstallBindings throws; questPriceView may stay empty, which
// leaves out both the price pool and the price system.
void BaseUIInstaller::DeclareFields(Engine::FieldList<BaseUIInstaller>& fields) {
    fields.Add("windowPathCache", &BaseUIInstaller::windowPathCache)
        .Add("questPriceView", &BaseUIInstaller::questPriceView);
}

void BaseUIInstaller::InstallBindings(Di::Container& c) {
    // Checked before anything is bound, so a missing cache stops the installation with the
    // installer's name in the message instead of surfacing later when a window is opened.
    if (!windowPathCache) {
        throw InvalidOperationException(Name() + ": windowPathCache is not set");
    }
    // Passed as the resolver interface, the same type the boot installer passes, so one windows
    // installer serves both kinds of path cache.
    c.Install<WindowsSystemInstaller>(std::shared_ptr<IWindowPathResolver>(windowPathCache));
    c.Bind<Cobbleton::Locker::HUDLocker>().AsSingle();
    c.Bind<Cobbleton::Locker::UILocker>().AsSingle();
    // The group is resolved from a sub-container of its own, so the late systems bound for it stay
    // out of the outer container. The lambda copies a plain flag instead of capturing the
    // installer, because it runs when the sub-container is built and not here.
    c.Bind<WorldSystemGroup>()
        .WithId(SystemGroupIds::Ui)
        .FromSubContainerResolve()
        .ByMethod([withPrices = static_cast<bool>(questPriceView)](Di::Container& s) { InstallUiSystems(s, withPrices); })
        .AsCached();
    // Tests the same reference as withPrices above, so the price system is bound exactly when its
    // pool is. Change the two conditions together.
    if (Cobbleton::Quest::QuestPriceView* view = questPriceView.Get()) {
        c.BindMemoryPool<Cobbleton::Quest::QuestPriceView::Pool>()
            .WithInitialSize(3)
            .FromComponentInNewPrefab(Engine::EngineObjectModel::ObjectPtrOf(view->GetGameObject()))
            .UnderTransformGroup("QuestPriceView");
    }
}

// Runs inside the sub-container. The group is bound here without an id, since the outer binding
// carries the id and asks this container for the plain type; the id is passed on as a constructor
// argument instead.
void BaseUIInstaller::InstallUiSystems(Di::Container& s, bool withPrices) {
    s.Bind<WorldSystemGroup>().AsSingle().WithArguments(SystemGroupIds::Ui);
    s.Bind<Ecs::ILateSystem>().To<Cobbleton::Ui::ScreenFadeSystem>().AsCached();
    if (withPrices) {
        s.Bind<Ecs::ILateSystem>().To<Cobbleton::Quest::QuestPriceViewSystem>().AsCached();
    }
}

// floatingText, floatingTextSettings and floatTextRect must be all set or all empty. Each balloon
// or view template can be left empty by itself and then only loses its own pool. stageHudCanvas is
// read only while the message display is being set up.
void UIStageInstaller::DeclareFields(Engine::FieldList<UIStageInstaller>& fields) {
    fields.Include<BaseUIInstaller>()
        .Add("floatingText", &UIStageInstaller::floatingText)
        .Add("floatingTextSettings", &UIStageInstaller::floatingTextSettings)
        .Add("floatTextRect", &UIStageInstaller::floatTextRect)
        .Add("stageHudCanvas", &UIStageInstaller::stageHudCanvas)
        .Add("hintView", &UIStageInstaller::hintView)
        .Add("hintBalloon", &UIStageInstaller::hintBalloon)
        .Add("priceView", &UIStageInstaller::priceView)
        .Add("priceBalloon", &UIStageInstaller::priceBalloon)
        .Add("itemReceiverPriceView", &UIStageInstaller::itemReceiverPriceView)
        .Add("itemReceiverBalloon", &UIStageInstaller::itemReceiverBalloon)
        .Add("upgradePopup", &UIStageInstaller::upgradePopup);
}

void UIStageInstaller::InstallBindings(Di::Container& c) {
    // The base goes first, so a missing path cache throws before any stage binding exists.
    BaseUIInstaller::InstallBindings(c);
    InstallMessageDisplay(c);
    InstallBalloonPools(c);
}

namespace {

// Binds a pool that copies the whole game object of the given component, with initialSize copies
// to begin with. An empty reference binds nothing, so resolving that pool type then fails unless
// it is bound elsewhere. The view type is deduced from the reference; the pool type has to be
// named by the caller and must match it.
template <class TPool, class TView>
void BindBalloonPool(Di::Container& c, const Engine::Ref<TView>& view, int initialSize, const char* group) {
    if (TView* prefab = view.Get()) {
        c.BindMemoryPool<TPool>()
            .WithInitialSize(initialSize)
            .FromComponentInNewPrefab(Engine::EngineObjectModel::ObjectPtrOf(prefab->GetGameObject()))
            .UnderTransformGroup(group);
    }
}

}  // namespace

// Single views and the balloons around them are pooled apart and grouped under different
// transforms. The starting sizes keep a ratio: 6 price views to 3 price balloons, 6 hint views to
// 3 hint balloons, and 3 receiver price views to 1 receiver balloon. When one size of a pair
// changes, look at the other.
void UIStageInstaller::InstallBalloonPools(Di::Container& c) {
    using namespace Cobbleton::Ui;
    BindBalloonPool<BalloonPriceView::Pool>(c, priceView, 6, BalloonElementPoolGO);
    BindBalloonPool<PriceBalloon::Pool>(c, priceBalloon, 3, BalloonPoolGO);
    BindBalloonPool<HintView::Pool>(c, hintView, 6, BalloonElementPoolGO);
    BindBalloonPool<HintBalloon::Pool>(c, hintBalloon, 3, BalloonPoolGO);
    BindBalloonPool<Cobbleton::Items::ItemReceiverPriceView::Pool>(c, itemReceiverPriceView, 3, BalloonElementPoolGO);
    BindBalloonPool<Cobbleton::Items::ItemReceiverBalloon::Pool>(c, itemReceiverBalloon, 1, BalloonPoolGO);
    BindBalloonPool<Cobbleton::Buildings::UpgradePopup::Pool>(c, upgradePopup, 2, UpgradePopupPoolGO);
}

// Binds the floating text display in a sub-container, which keeps its settings and its text pool
// private to it.
void UIStageInstaller::InstallMessageDisplay(Di::Container& c) {
    using Cobbleton::Ui::FloatingText;
    using Cobbleton::Ui::FloatingTextSettings;
    using Cobbleton::Ui::IMessageDisplay;
    using Cobbleton::Ui::MessageDisplay;
    // All three empty is a valid choice and returns quietly; a mixture is a setup mistake. With
    // floatingText alone set, this test is false and the next one is true, so the installer
    // throws.
    if (!floatingText && !floatingTextSettings && !floatTextRect) {
        return;  // a stage without floating texts
    }
    if (!floatingText || !floatingTextSettings || !floatTextRect) {
        throw InvalidOperationException(Name() + ": floatingText, floatingTextSettings and floatTextRect go together");
    }
    // The references are captured by value because the method runs when the sub-container is
    // built, after this function has returned.
    c.Bind<IMessageDisplay>()
        .FromSubContainerResolve()
        .ByMethod([templateRef = floatingText, settings = floatingTextSettings, textCanvas = floatTextRect,
                   hudCanvas = stageHudCanvas](Di::Container& s) {
            // No camera is bound in this sub-container, so the lookup is answered by the parent
            // container, which must have one.
            auto uiCamera = s.Resolve<IUiCamera>();
            // The HUD canvas is optional and has nothing to do with the texts; it is bound here
            // because this code runs at the start of the stage.
            if (Engine::Canvas* hud = hudCanvas.Get()) {
                uiCamera->Bind(*hud);
            }
            // The settings and the pool are bound further down. That order works because this
            // factory resolves them only when the display is created, by which time the whole
            // method has run.
            s.BindInterfacesTo<MessageDisplay, IMessageDisplay>()
                .FromMethod([textCanvas, uiCamera](Di::InjectContext& context) {
                    Engine::Canvas& canvas = *textCanvas;
                    uiCamera->Bind(canvas);
                    // The field floatTextRect refers to a canvas; the rectangle the display needs
                    // is taken from the same game object, and a canvas object without one is
                    // refused by name.
                    auto* rectangle = canvas.GetGameObject().GetComponent<Engine::RectTransform>();
                    if (!rectangle) {
                        throw InvalidOperationException("floatTextRect " + canvas.Name() + " has no RectTransform");
                    }
                    return std::make_shared<MessageDisplay>(context.Resolve<FloatingTextSettings>(),
                                                            context.Resolve<FloatingText::Pool>(), *rectangle,
                                                            context.Resolve<ICameraRectTransformUtility>());
                })
                .AsSingle();
            s.Bind<FloatingTextSettings>().FromInstance(settings).AsSingle();
            // Starts with 3 texts and is the one pool here that also sets a maximum size, 5.
            s.BindMemoryPool<FloatingText::Pool>()
                .WithInitialSize(3)
                .WithMaxSize(5)
                .FromComponentInNewPrefab(Engine::EngineObjectModel::ObjectPtrOf(templateRef->GetGameObject()))
                .UnderTransformGroup(FloatingTextPoolGO);
        })
        .AsSingle()
        // Built as the stage starts: it binds the HUD canvas to the UI camera, and until then taps
        // and highlights on that canvas would miss, whether or not a text ever floats.
        .NonLazy();
}

// The canvas, view and balloon references may be empty, and each is tested before use. scrollRect
// and focusSettings are handed on untested, so the scroll focus receives whatever is set.
void HomeUIInstaller::DeclareFields(Engine::FieldList<HomeUIInstaller>& fields) {
    fields.Include<BaseUIInstaller>()
        .Add("homeHud", &HomeUIInstaller::homeHud)
        .Add("carriageCloseupContainer", &HomeUIInstaller::carriageCloseupContainer)
        .Add("scrollRect", &HomeUIInstaller::scrollRect)
        .Add("focusSettings", &HomeUIInstaller::focusSettings)
        .Add("statusViewContainer", &HomeUIInstaller::statusViewContainer)
        .Add("mainHomeScreen", &HomeUIInstaller::mainHomeScreen)
        .Add("warehouseFullBalloon", &HomeUIInstaller::warehouseFullBalloon);
}

void HomeUIInstaller::InstallBindings(Di::Container& c) {
    // As for the stage, the base goes first so that its check of the path cache comes before the
    // home bindings.
    BaseUIInstaller::InstallBindings(c);
    InstallHomeHud(c);
    InstallTrainViews(c);
}

namespace {

// Puts the home HUD's canvases on the UI camera as the stage starts, before any view is pinned
// over the train through them.
class HomeHudCanvases final : public Di::IInitializable {
public:
    HomeHudCanvases(std::shared_ptr<IUiCamera> uiCamera, std::vector<Engine::Ref<Engine::Canvas>> canvases)
        : uiCamera(std::move(uiCamera)), canvases(std::move(canvases)) {}

    void Initialize() override {
        for (const Engine::Ref<Engine::Canvas>& canvas : canvases) {
            // An empty reference is skipped, so a home scene without a HUD canvas still starts.
            // The references are read at this point and not when the list was built.
            if (Engine::Canvas* live = canvas.Get()) {
                uiCamera->Bind(*live);
            }
        }
    }

private:
    std::shared_ptr<IUiCamera> uiCamera;
    std::vector<Engine::Ref<Engine::Canvas>> canvases;
};

// Gives a shared pointer that joins the component's existing ownership; wrapping the raw address
// in a new shared_ptr would create a second owner and delete the component twice. The component
// must already be held by a shared_ptr, otherwise shared_from_this throws. The cast is needed
// because shared_from_this yields a pointer to a base type.
template <class T>
std::shared_ptr<T> SharedOf(T& component) {
    return std::static_pointer_cast<T>(component.shared_from_this());
}

}  // namespace

// Binds the optional home views that already exist in the scene and gathers the canvases for the
// UI camera. The list always has the HUD reference, possibly empty, and gains the carriages'
// canvas only when the status container is set, so it holds one or two entries.
void HomeUIInstaller::InstallHomeHud(Di::Container& c) {
    using Cobbleton::Ui::CarriageStatusViewContainer;
    using Cobbleton::Ui::MainHomeScreen;
    std::vector<Engine::Ref<Engine::Canvas>> canvases{homeHud};
    if (CarriageStatusViewContainer* container = statusViewContainer.Get()) {
        canvases.push_back(container->carriagesCanvas);
        c.Bind<CarriageStatusViewContainer>().FromInstance(SharedOf(*container)).AsSingle();
    }
    // Built by a method because the canvas list comes from the scene and not from the container.
    // The list is copied into the lambda, so canvases have to be added before this binding is
    // made.
    c.BindInterfacesTo<HomeHudCanvases, Di::IInitializable>()
        .FromMethod([canvases](Di::InjectContext& context) {
            return std::make_shared<HomeHudCanvases>(context.Resolve<IUiCamera>(), canvases);
        })
        .AsSingle()
        .NonLazy();
    if (MainHomeScreen* screen = mainHomeScreen.Get()) {
        c.Bind<MainHomeScreen>().FromInstance(SharedOf(*screen)).AsSingle();
    }
}

// Binds what the home screen needs to show the train: the closeup, the scroll focus, a factory for
// carriage state views and a pool of balloons. Only the closeup and the balloons depend on their
// references being set.
void HomeUIInstaller::InstallTrainViews(Di::Container& c) {
    using namespace Cobbleton::Home;
    if (CarriageCloseupContainer* closeup = carriageCloseupContainer.Get()) {
        c.Bind<CarriageCloseupContainer>().FromInstance(SharedOf(*closeup)).AsSingle();
    }
    // One instance is bound as itself and as three lifecycle interfaces, so the container
    // initializes, ticks and disposes the same object that others resolve. TryResolve is used for
    // the window manager and the router because either may be absent, where Resolve would make
    // them required.
    c.BindInterfacesAndSelfTo<Cobbleton::Ui::CarriageScrollFocus, Di::IInitializable, Di::ITickable, Di::IDisposable>()
        .FromMethod([scroll = scrollRect, settings = focusSettings](Di::InjectContext& context) {
            return std::make_shared<Cobbleton::Ui::CarriageScrollFocus>(
                scroll.Get(), settings, context.Container().TryResolve<WindowManager>(),
                context.Container().TryResolve<Cobbleton::Ui::IRouterManager>());
        })
        .AsSingle();
    c.Bind<CarriageStateViewFactory>()
        .FromMethod([](Di::InjectContext& context) {
            // The factory keeps this raw pointer for as long as it lives, so it must not be used
            // once the container is gone.
            Di::Container* container = &context.Container();
            return std::make_shared<TemplateCarriageStateViewFactory>([container](CarriageStateView& viewTemplate) {
                // Instantiating through the container gives each copy its injected dependencies.
                // The shared pointer it returns is dropped at the end of the statement and only
                // the raw pointer goes out, so the caller does not own the view.
                return container
                    ->InstantiatePrefabForComponent<CarriageStateView>(
                        Engine::EngineObjectModel::ObjectPtrOf(viewTemplate.GetGameObject()), nullptr)
                    .get();
            });
        })
        .AsSingle();
    BindBalloonPool<WarehouseFullBalloon::Pool>(c, warehouseFullBalloon, 2, "WarehouseFullStateViews");
}

namespace {

// A copy of the slot template under the container's default parent, its Construct given the item
// and the special flag.
std::shared_ptr<Cobbleton::Ui::DynamicItemSlot> CreateDynamicItemSlot(Di::Container& container,
                                                                      Engine::Ref<Cobbleton::Ui::DynamicItemSlot> slotTemplate,
                                                                      Cobbleton::Items::CountedEntityItem item,
                                                                      bool isSpecial) {
    // The template arrives with each call and not at install time, so it is checked here every
    // time, before its game object is read.
    Cobbleton::Ui::DynamicItemSlot* prefab = slotTemplate.Get();
    if (prefab == nullptr) {
        throw InvalidOperationException("DynamicItemSlot.Factory: the slot template is missing");
    }
    return container.InstantiatePrefabForComponent<Cobbleton::Ui::DynamicItemSlot>(
        Engine::EngineObjectModel::ObjectPtrOf(prefab->GetGameObject()), nullptr, std::move(item), isSpecial);
}

}  // namespace

// Both references are optional; popupSettings also decides whether the transition popup itself is
// bound.
void UIRootInstaller::DeclareFields(Engine::FieldList<UIRootInstaller>& fields) {
    fields.Add("popupSettings", &UIRootInstaller::popupSettings).Add("popupMessage", &UIRootInstaller::popupMessage);
}

void UIRootInstaller::InstallBindings(Di::Container& c) {
    using Cobbleton::Ui::ITransitionAnimationPopup;
    using Cobbleton::Ui::TransitionAnimationPopup;
    using Cobbleton::Ui::TransitionAnimationPopupSettings;
    // A single bus stands behind all three types, so a lock taken through ILockable acts on the
    // same object that window containers report to. Resolving a plain ILockable from this
    // container therefore yields the bus.
    c.BindInterfacesAndSelfTo<WindowsEventBus, IWindowsEventBus, ILockable>().AsSingle();
    c.Bind<Cobbleton::Ui::CountersFormatter>().AsSingle();
    // The popup is an existing scene component, bound under its interface only, so it cannot be
    // resolved by its concrete type through this binding.
    if (Cobbleton::Quest::PopupMessage* popup = popupMessage.Get()) {
        c.Bind<Cobbleton::Quest::IPopupMessage>()
            .FromInstance(std::static_pointer_cast<Cobbleton::Quest::PopupMessage>(popup->shared_from_this()))
            .AsSingle();
    }
    // The popup is looked up in the scene hierarchy when resolved, not created. Its settings are
    // bound under the same condition below, so both are present or neither is.
    if (popupSettings) {
        c.Bind<ITransitionAnimationPopup>().To<TransitionAnimationPopup>().FromComponentInHierarchy().AsSingle();
    }
    // The function's parameters after the container are what callers pass to the factory:
    // template, item and special flag. Changing them means changing the factory type as well.
    c.BindFactory<Cobbleton::Ui::DynamicItemSlot::Factory>().FromMethod(&CreateDynamicItemSlot).AsSingle();
    if (popupSettings) {
        c.Bind<TransitionAnimationPopupSettings>().FromInstance(popupSettings).AsSingle();
    }
}

void BootWindowsInstaller::DeclareFields(Engine::FieldList<BootWindowsInstaller>& fields) {
    fields.Add("windowPaths", &BootWindowsInstaller::windowPaths);
}

// IfNotBound keeps a prefab factory that is already bound, so this one only fills a gap. It comes
// before the windows installer, which supplies the windows' own bindings.
void BootWindowsInstaller::InstallBindings(Di::Container& c) {
    // The boot's windows come from the pack's built-in resources, before the content system is up.
    c.Bind<IPrefabFactory>()
        .To<InstantiateObjectFactory>()
        .AsSingle()
        .WithArguments(std::shared_ptr<IAssetLoader>(std::make_shared<AssetResourceLoader>()))
        .IfNotBound();
    // The cache is built here around the installer's own windowPaths, so unlike the base installer
    // this one needs no cache asset to be set and has nothing to check.
    c.Install<WindowsSystemInstaller>(
        std::shared_ptr<IWindowPathResolver>(std::make_shared<WindowPathResourceCache>(windowPaths)));
}

// Each string is the simple name of the class beside it; a mismatch would register the type under
// a name that nobody asks for. BaseUIInstaller is not listed because its stage and home subclasses
// are registered and include its fields. The last four calls hand over to other UI areas, which
// register their own components.
void RegisterUiComponents() {
    Engine::RegisterComponent<WindowManager>("WindowManager");
    Engine::RegisterComponent<WindowContainer>("WindowContainer");
    Engine::RegisterComponent<WindowAdditionComponent>("WindowAdditionComponent");
    Engine::RegisterComponent<RaycastInterceptor>("RaycastInterceptor");
    Engine::RegisterComponent<UIRootInstaller>("UIRootInstaller");
    Engine::RegisterComponent<UIStageInstaller>("UIStageInstaller");
    Engine::RegisterComponent<HomeUIInstaller>("HomeUIInstaller");
    Engine::RegisterComponent<BootWindowsInstaller>("BootWindowsInstaller");
    Cobbleton::Ui::RegisterCommonUiComponents();
    Cobbleton::Ui::RegisterBalloonComponents();
    Cobbleton::Items::RegisterItemReceiverViewComponents();
    Cobbleton::UI::RegisterEntityCanvasComponents();
}

// Both kinds of window path cache are registered, the resource one and the addressable one, so an
// asset of either type can be recognised. The common UI adds its own types to the same registry.
void RegisterUiDataAssets(DataAssetRegistry& registry) {
    registry.Register<WindowPathResourceCache>();
    registry.Register<WindowPathAddressableCache>();
    Cobbleton::Ui::RegisterCommonUiDataAssets(registry);
}

}  // namespace Kestrel::Ui
