/*
 * Runs a window about one selected carriage of the train, with tabs for the others. Data passed to
 * InitializeWindow is kept as a snapshot, and the ECS world supplies the current state from which
 * the view data is built and handed to a module created from the carriage template's prefab.
 * Choosing another tab tears that module down and initializes the window again with the same data
 * and a new selection. The world has to be set before initialization, and disposal releases the
 * module and the tabs before the base window goes.
 */
#include "home/ui/CarriageWindow.h"

#include <fmt/format.h>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "buildings/repair/RepairComponents.h"
#include "home/carriages/CarriageAspect.h"
#include "home/components/BaseCarriageComponent.h"
#include "home/locomotive/LocomotiveComponents.h"
#include "home/ui/CarriageHint.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "ui/common/TransitionAndWidgets.h"
#include "ui/routing/Routers.h"
#include "ui/WindowTrigger.h"
#include "world/actions/UnlockComponents.h"
#include "world/extensions/EntityExtensions.h"
#include "world/timers/Timer.h"

namespace Cobbleton::Home {

// The event is a function-local static, so it is created on the first call and shared by every
// window in the process. Handlers outlive a single window unless they unsubscribe.
Kestrel::Event<const UpgradeCarriageView::Data&, const BaseCarriageWindowModule*>& CarriageWindowsShown() {
    static Kestrel::Event<const UpgradeCarriageView::Data&, const BaseCarriageWindowModule*> event;
    return event;
}

using Kestrel::Ecs::Entity;
using Timer = Ecs::Timers::Timer;

// The window shares ownership of these services. Where the code here uses the factory, the sender
// or the popup, it copes with null: no module is made, no analytics are sent, and closing happens
// without a transition.
void CarriageWindow::Construct(std::shared_ptr<BaseCarriageWindowModule::Factory> factory,
                               std::shared_ptr<Analytics::IAnalyticEventsSender> sender,
                               std::shared_ptr<CarriageScrollViewFactory> scrollViewFactory,
                               std::shared_ptr<Ui::ITransitionAnimationPopup> popup,
                               std::shared_ptr<Audio::AudioCueSource> cueSource) {
    moduleFactory = std::move(factory);
    analyticEventsSender = std::move(sender);
    carriageScrollViewFactory = std::move(scrollViewFactory);
    transitionAnimationPopup = std::move(popup);
    audioCueSource = std::move(cueSource);
}

// Keeps a plain pointer without ownership, so the world must outlive its use here. While it is
// null, InitializeWindow logs a warning and stops.
void CarriageWindow::SetWorld(Kestrel::Ecs::World& value) { world = &value; }

// Both numbers are level indices. With the locomotive at index 3 and under construction,
// requirement 2 passes, 3 fails until BrokenObjectComponent is gone, and 4 fails. A missing or
// dead locomotive meets no requirement.
bool CarriageWindow::IsLocomotiveLevelRequirementDone(int requirement) const {
    if (!data || world == nullptr || !world->IsAlive(data->LocomotiveEntity)) {
        return false;
    }
    const Entity locomotive = data->LocomotiveEntity;
    const int level = world->GetStash<BaseCarriageComponent>().Get(locomotive).currentLevelIndex;
    if (requirement < level) {
        return true;
    }
    // The level index rises when the upgrade starts: a level under construction does not count yet.
    return requirement == level && !world->GetStash<Buildings::BrokenObjectComponent>().Has(locomotive);
}

// Collects a fresh copy of the selected carriage's state on each call. Without data or a world it
// returns the default view, so callers get a valid object but no carriage in it.
UpgradeCarriageView::Data CarriageWindow::BuildViewData() const {
    UpgradeCarriageView::Data view;
    if (!data || world == nullptr) {
        return view;
    }
    const Entity carriage = data->SelectedCarriage;
    const CarriageAspect& aspect = world->GetAspectFactory<CarriageAspect>().Get(carriage);
    view.IsUpgrading = world->GetStash<Buildings::BrokenObjectComponent>().Has(carriage);
    view.IsMaxLevel = aspect.IsMaxLevel();
    if (view.IsMaxLevel) {
        view.DoneLevelRequirement = true;
    } else {
        // The next level sits one past the current index: at index 2 this reads entry 3. The
        // maximum level is handled in the other branch because it has no next entry to read.
        const CarriageTemplate::Level& next = aspect.Levels().at(static_cast<std::size_t>(aspect.LevelIndex() + 1));
        view.UpgradeLevel = next;
        view.DoneLevelRequirement = IsLocomotiveLevelRequirementDone(next.locomotiveLevelIndexRequirement);
    }
    view.CarriageEntity = carriage;
    view.Player = data->Player;
    view.LevelIndex = aspect.LevelIndex();
    view.Title = aspect.Title();
    view.CarriageId = aspect.Template().modelId;
    view.CurrentLevel = aspect.Level();
    view.Icon = aspect.ContextIcon();
    auto& timers = world->GetStash<Timer>();
    // Without a timer on the carriage, both time fields keep their defaults.
    if (timers.Has(carriage)) {
        const Timer& timer = timers.Get(carriage);
        view.RemainTime = timer.remainTime;
        view.NormalizedTime = timer.NormalizedTime();
    }
    return view;
}

std::vector<CarriageTabEntry> CarriageWindow::BuildTabEntries() const {
    std::vector<CarriageTabEntry> entries;
    if (!data || world == nullptr) {
        return entries;
    }
    auto& aspects = world->GetAspectFactory<CarriageAspect>();
    for (const Entity& entity : data->Carriages) {
        if (!world->IsAlive(entity)) {
            continue;
        }
        const CarriageAspect& aspect = aspects.Get(entity);
        const CarriageTemplate& carriageTemplate = aspect.Template();
        // The locomotive takes position 0 and carriages shift up by one to make room: total line
        // index 0 becomes 1, and 4 becomes 5.
        const int position = aspect.IsLocomotive() ? 0 : aspect.TotalLinesIndex() + 1;
        entries.push_back({carriageTemplate.modelId, entity, carriageTemplate.tabViewPrefab, position});
    }
    return entries;
}

// The snapshot and the selected entity are stored before the alive check, so after the early
// return they already describe the new request, while the module, tabs and hint are left as they
// were.
void CarriageWindow::InitializeWindow(const Data& value) {
    data = std::make_shared<const Data>(value);
    carriageEntity = value.SelectedCarriage;
    if (world == nullptr || !world->IsAlive(carriageEntity)) {
        Kestrel::Engine::Debug::LogWarning("CarriageWindow: нет вагона для окна");
        return;
    }
    MarkResourcePanelDirty();
    const CarriageAspect& aspect = world->GetAspectFactory<CarriageAspect>().Get(carriageEntity);
    carriageCloseupContainer = value.CarriageCloseupContainer;
    // The icon follows the presence of a timer, whereas IsUpgrading in the view data follows
    // BrokenObjectComponent.
    SetUpgradeState(world->GetStash<Timer>().Has(carriageEntity));
    AddModule();
    FillTabs();
    if (CarriageHint* bubble = hint.Get()) {
        bubble->Initialize(aspect.Title(), aspect.Description());
    }
    RenamePage(carriageEntity);
    PlayWelcomeSound(aspect.Template());
    RequestReinitialize();
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowOpen(WindowName, Kestrel::Ui::WindowTrigger::OpenButton);
    }
    // Prefers the module's own data, so the log and the event report what the module holds. A
    // carriage without a module gets data built on the spot.
    const UpgradeCarriageView::Data view = module ? module->ViewData() : BuildViewData();
    const char* state = view.IsUpgrading ? "стройка" : view.IsMaxLevel ? "максимум" : "улучшение";
    Kestrel::Engine::Debug::Log(fmt::format("UI: Окно вагона {} (уровень {}, модуль {}, {})", view.CarriageId,
                                            view.LevelIndex + 1, module ? "есть" : "нет", state));
    // Raised last, once the module and tabs are in place. The module pointer is null for a
    // carriage without one, and the view is a local that handlers must copy to keep.
    CarriageWindowsShown().Raise(view, module.get());
}

// Expects RemoveModule to have run for any earlier module: a template without a prefab returns
// early and leaves the module field untouched. It also relies on the caller having checked the
// world and the entity.
void CarriageWindow::AddModule() {
    const CarriageAspect& aspect = world->GetAspectFactory<CarriageAspect>().Get(carriageEntity);
    const std::shared_ptr<Kestrel::Engine::GameObject>& prefab = aspect.Template().windowModulePrefab;
    if (!prefab || !moduleFactory) {
        return;
    }
    module = moduleFactory->Create(prefab, BuildViewData(), world);
    if (!module) {
        return;
    }
    if (Kestrel::Engine::Transform* root = moduleRoot.Get()) {
        module->GetGameObject().GetTransform().SetParent(root, false);
    }
    module->UnsubscribeOnHintShown(hintSubscription);
    // The callback captures the window itself, so the token is stored for RemoveModule to drop the
    // subscription.
    hintSubscription = module->SubscribeOnHintShown([this] { ShowHint(); });
}

// Order matters: the subscription and the pooled views are released while the module is still
// usable, then its object is destroyed and the pointer cleared. The null check makes repeated
// calls harmless.
void CarriageWindow::RemoveModule() {
    if (!module) {
        return;
    }
    module->UnsubscribeOnHintShown(hintSubscription);
    hintSubscription = {};
    module->ReturnPooledViews();
    Kestrel::Engine::Object::Destroy(&module->GetGameObject());
    module.reset();
}

void CarriageWindow::RenamePage(Entity entity) {
    Ui::WindowPage* page = windowPage.Get();
    if (page == nullptr || world == nullptr || !world->IsAlive(entity)) {
        return;
    }
    page->Rename(world->GetAspectFactory<CarriageAspect>().Get(entity).Template().modelId);
}

// Handles a tab choice in two steps: it first requests the unlock of a finished construction, then
// switches the window if the entity differs from the current one.
void CarriageWindow::HandleSelection(Entity entity) {
    if (!data || world == nullptr || !world->IsAlive(entity)) {
        return;
    }
    RenamePage(entity);
    if (world->GetStash<Ecs::Actions::IsLocked>().Has(entity) &&
        !world->GetStash<Buildings::BrokenObjectComponent>().Has(entity)) {
        // The construction finished and waits for the player.
        world->GetStash<Ecs::Actions::UnlockRequest>().Set(entity, {});
        Ecs::Extensions::SetDirty(entity);
        const CarriageAspect& aspect = world->GetAspectFactory<CarriageAspect>().Get(entity);
        if (analyticEventsSender) {
            // The index already rose when the upgrade started, so adding one gives the new level
            // counted from one: index 2 is sent as 3.
            analyticEventsSender->SendCarriageUpgrade(aspect.Template().modelId, aspect.LevelIndex() + 1);
        }
    }
    // Placed after the unlock, so choosing the carriage already on display still collects its
    // finished construction without rebuilding the window.
    if (entity == data->SelectedCarriage) {
        return;
    }
    RemoveModule();
    if (CarriageHint* bubble = hint.Get()) {
        bubble->Hide();
    }
    // The stored snapshot is const, so the change is made on a copy that keeps the player,
    // locomotive and carriage list.
    Data next = *data;
    next.SelectedCarriage = entity;
    Initialize(next);
}

void CarriageWindow::UpdateView(bool isUpgrading) {
    SetUpgradeState(isUpgrading);
    // A carriage kind without a module shows only the icon.
    if (module) {
        module->UpdateView(BuildViewData());
    }
}

// A timer tick implies construction in progress, so the icon is switched on here. The module
// receives just the two time values, without rebuilding the view data.
void CarriageWindow::UpdateTimer(float remainTime, float progress01) {
    SetUpgradeState(true);
    if (module) {
        module->UpdateTimer(remainTime, progress01);
    }
}

void CarriageWindow::SetUpgradeState(bool isUpgrading) {
    if (Kestrel::Engine::GameObject* icon = upgradeAnimatedIcon.Get()) {
        icon->SetActive(isUpgrading);
    }
}

void CarriageWindow::CloseWindow() {
    if (!transitionAnimationPopup) {
        Close();
        return;
    }
    // The transition may run its action after the window is gone. The Ref then yields null and the
    // close is skipped, which a captured raw pointer could not detect.
    Kestrel::Engine::Ref<CarriageWindow> self(*this);
    transitionAnimationPopup->Animate(
        [self] {
            if (CarriageWindow* window = self.Get()) {
                window->Close();
            }
        },
        0);
}

void CarriageWindow::ShowHint() {
    if (CarriageHint* bubble = hint.Get()) {
        bubble->Show();
    }
}

Kestrel::Task<void> CarriageWindow::CloseWindowAsync(Kestrel::CancellationToken token) {
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowClose(WindowName, Kestrel::Ui::WindowTrigger::CloseButton);
    }
    Kestrel::Engine::Debug::Log("UI: Закрыть окно вагона");
    auto close = BaseWindow::OnClose(token);
    co_await close;
}

// The window's own parts are released first, while the base window is still intact.
void CarriageWindow::DisposeWindow() {
    DisableCloseup();
    RemoveModule();
    DisposeTabs();
    if (CarriageHint* bubble = hint.Get()) {
        bubble->Hide();
    }
    BaseWindow::Dispose();
}

}  // namespace Cobbleton::Home
