/*
 * Turns a list of names set in the scene into a route and hands it to the router manager on
 * request, and sets up the container and component registry that routing relies on. ShowMeUiAction
 * builds its route once in Awake and reuses it for each ShowHint. RouterInstaller binds the
 * manager, its matcher factory and, if one is assigned, the focus highlight that routers receive
 * by injection.
 */
#include "ui/routing/ShowMeUiAction.h"

#include "camera/CameraInterfaces.h"
#include "platform/base/IDisposable.h"
#include "platform/di/Container.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "quests/hints/HintSettings.h"
#include "quests/hints/IPopupMessage.h"
#include "stages/StageTokenSource.h"
#include "ui/routing/Matchers.h"
#include "ui/routing/MatcherFactory.h"
#include "ui/routing/QuestRouteMatchers.h"
#include "ui/routing/RouterManager.h"
#include "ui/routing/Routers.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Ui {

using namespace Kestrel;

void ShowMeUiAction::DeclareFields(Engine::FieldList<ShowMeUiAction>& fields) {
    fields.Add("address", &ShowMeUiAction::address)
        .Add("isRelative", &ShowMeUiAction::isRelative)
        .Method("ShowHint", &ShowMeUiAction::ShowHint);
}

void ShowMeUiAction::Construct(std::shared_ptr<IRouterManager> routerManager) {
    routerManager_ = std::move(routerManager);
}

void ShowMeUiAction::Awake() {
    // With address {"Home", "Shop", "Buy"}, an absolute route starts from "Home" and matches
    // "Shop", then "Buy"; a relative one has no start and matches all three names in order. An
    // empty absolute address builds nothing, so addressRouter_ keeps its initial value. Changes to
    // address after Awake do not reach the route.
    if (isRelative) {
        auto builder = RouterData::Builder(std::nullopt);
        for (const auto& name : address) {
            builder.Add<NameMatcher>(name);
        }
        addressRouter_ = builder.Build();
    } else if (!address.empty()) {
        auto builder = RouterData::Builder(address.front());
        for (std::size_t i = 1; i < address.size(); ++i) {
            builder.Add<NameMatcher>(address[i]);
        }
        addressRouter_ = builder.Build();
    }
}

void ShowMeUiAction::ShowHint() {
    if (routerManager_) {
        // Not awaited: the route outlives this call and is bounded by sessionToken_.
        routerManager_->RouteTo(addressRouter_, sessionToken_).Forget();
    }
}

void RouterInstaller::DeclareFields(Engine::FieldList<RouterInstaller>& fields) {
    fields.Add("focusHighlight", &RouterInstaller::focusHighlight);
}

void RouterInstaller::InstallBindings(Di::Container& c) {
    // IfNotBound lets settings or a popup service bound earlier take precedence over these
    // defaults.
    c.Bind<Quest::HintSettings>().FromInstance(std::make_shared<Quest::HintSettings>()).AsSingle().IfNotBound();
    c.Bind<Quest::IPopupMessage>().To<Quest::KeptPopupMessages>().AsSingle().IfNotBound();
    c.Bind<MatcherFactory>()
        .FromMethod([](Di::InjectContext& context) {
            auto factory = std::make_shared<MatcherFactory>();
            // The world is optional here, so the two matchers built on it must cope with a null
            // pointer. Their lambdas share ownership, which keeps the world alive as long as the
            // factory.
            std::shared_ptr<Ecs::ICobbleWorld> world = context.Container().TryResolve<Ecs::ICobbleWorld>();
            factory->Register<NameMatcher>([](const std::string& id) { return std::make_shared<NameMatcher>(id); });
            factory->Register<GetResourceMatcher>(
                [world](const std::string& id) { return std::make_shared<GetResourceMatcher>(world, id); });
            factory->Register<UpgradeCarriageMatcher>(
                [world](const std::string& id) { return std::make_shared<UpgradeCarriageMatcher>(world, id); });
            return factory;
        })
        .AsSingle();
    c.Bind<IRouterManager>()
        .FromMethod([](Di::InjectContext& context) {
            // The first four dependencies are required and must be bound by the time the manager
            // is resolved; the world may be missing and is then passed on as null.
            return std::make_shared<RouterManager>(
                context.Resolve<Stages::IStageTokenProvider>(), context.Resolve<Quest::HintSettings>(),
                context.Resolve<MatcherFactory>(), context.Resolve<Quest::IPopupMessage>(),
                context.Container().TryResolve<Ecs::ICobbleWorld>());
        })
        .AsSingle();
    // Without a highlight nothing is bound here. BaseRouter takes IFocusHighlight as optional, so
    // routes still wait for taps, just with nothing shown.
    if (focusHighlight) {
        // The highlight itself goes to its preview only.
        c.BindInterfacesTo<FocusHighlightPreview, IFocusHighlight, IDisposable>()
            .FromMethod([highlight = focusHighlight](Di::InjectContext& context) {
                // Runs at resolution, not at install, so the captured highlight must still exist
                // then. The single preview serves both interfaces.
                return std::make_shared<FocusHighlightPreview>(*highlight,
                                                               context.Resolve<ICameraRectTransformUtility>());
            })
            .AsSingle();
    }
}

// The names are strings kept apart from the types, so renaming a class does not change the name it
// is registered under. Derived routers and pages need their own entries beside their bases.
void RegisterRoutingComponents() {
    Engine::RegisterComponent<ShowMeUiAction>("ShowMeUiAction");
    Engine::RegisterComponent<RouterInstaller>("RouterInstaller");
    Engine::RegisterComponent<BaseRouter>("BaseRouter");
    Engine::RegisterComponent<WindowRouter>("WindowRouter");
    Engine::RegisterComponent<CarriageWindowRouter>("CarriageWindowRouter");
    Engine::RegisterComponent<TransitionRouter>("TransitionRouter");
    Engine::RegisterComponent<CarriageBuildCardRouter>("CarriageBuildCardRouter");
    Engine::RegisterComponent<RootPage>("RootPage");
    Engine::RegisterComponent<WindowPage>("WindowPage");
    Engine::RegisterComponent<CarriageWindowPage>("CarriageWindowPage");
    Engine::RegisterComponent<FocusHighlight>("FocusHighlight");
    Engine::RegisterComponent<FocusVignette>("FocusVignette");
    Engine::RegisterComponent<CanvasGroupAnimator>("CanvasGroupAnimator");
    Engine::RegisterComponent<ScrollFocusTarget>("ScrollFocusTarget");
    Engine::RegisterComponent<OverrideFocusTarget>("OverrideFocusTarget");
}

}  // namespace Cobbleton::Ui
