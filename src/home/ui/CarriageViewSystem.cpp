/*
 * Ties carriage slots and the locomotive to their state views, tap buttons and particle effects.
 * An update creates missing state views and wires new buttons, commits those changes, then pins
 * the views to the screen, refreshes their looks from this frame's events and plays waiting
 * effects. Taps arrive outside that flow through button listeners, which open a window, show a
 * hint or unlock a finished carriage. The listeners map keeps one subscription per button, and a
 * shared lifetime flag guards the window opening that a transition may run later.
 */
#include "home/ui/CarriageViewSystem.h"

#include <algorithm>

#include <fmt/format.h>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "buildings/repair/RepairCompleteFrame.h"
#include "buildings/repair/RepairComponents.h"
#include "camera/CameraInterfaces.h"
#include "home/ui/BuildCarriageWindow.h"
#include "home/ui/CarriageStateView.h"
#include "home/ui/CarriageCloseupContainer.h"
#include "home/ui/CarriageView.h"
#include "home/ui/CarriageWindow.h"
#include "items/components/ItemStorage.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "quests/hints/IPopupMessage.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/train/TrainDataModels.h"
#include "ui/common/CommonControls.h"
#include "ui/common/TransitionAndWidgets.h"
#include "ui/fade/ScreenFadeComponent.h"
#include "ui/hud/HUDView.h"
#include "ui/hud/controllers/HUDControllers.h"
#include "ui/routing/Routers.h"
#include "units/components/PlayerComponents.h"
#include "world/WorldReadyFlag.h"
#include "world/actions/UnlockComponents.h"
#include "world/common/CommonTags.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Home {

using Kestrel::Ecs::Entity;
namespace Engine = Kestrel::Engine;
using Ecs::Common::IsInitialized;
using Ecs::Common::IsInitializedFrame;

// Carries the line index, the slot index, the wired action in words and the route name. The
// locomotive has no slot and is reported with -1 for both indices.
Kestrel::Event<int, int, std::string_view, std::string_view>& CarriageButtonsWired() {
    static Kestrel::Event<int, int, std::string_view, std::string_view> event;
    return event;
}

// Carries the model id and whether the construction effect (true) or the upgrade effect (false)
// was started.
Kestrel::Event<const std::string&, bool>& CarriageEffectsPlayed() {
    static Kestrel::Event<const std::string&, bool> event;
    return event;
}

namespace {

// The numbers are those that InitializeButtons hands to its log helper: 0 for the carriage window,
// 1 for the build window, and anything else reads as the hint.
const char* ActionName(int action) {
    switch (action) {
        case 0:
            return "окно вагона";
        case 1:
            return "окно стройки";
        default:
            return "подсказка";
    }
}

}  // namespace

// The services may be null: the methods below test a service before calling it and leave out the
// part that needs it.
CarriageViewSystem::CarriageViewSystem(std::shared_ptr<Ui::HomeHUDController> hud,
                                       std::shared_ptr<CarriageCloseupContainer> closeup,
                                       std::shared_ptr<Quest::IPopupMessage> popup,
                                       std::shared_ptr<Ui::CarriageStatusViewContainer> statusViews,
                                       std::shared_ptr<CarriageStateViewFactory> factory,
                                       std::shared_ptr<Kestrel::ICameraRectTransformUtility> ui,
                                       std::shared_ptr<Ui::ITransitionAnimationPopup> transition,
                                       std::shared_ptr<Analytics::IAnalyticEventsSender> sender,
                                       std::shared_ptr<Kestrel::ICameraUtility> camera)
    : hudController(std::move(hud)),
      carriageCloseupContainer(std::move(closeup)),
      popupMessage(std::move(popup)),
      statusViewContainer(std::move(statusViews)),
      stateViewFactory(std::move(factory)),
      uiCamera(std::move(ui)),
      transitionAnimationPopup(std::move(transition)),
      analyticEventsSender(std::move(sender)),
      cameraUtility(std::move(camera)) {}

void CarriageViewSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    using Stages::IsLoadingFlag;
    stubSpawnFilter = &world.Filter().With<StubCarriageSpawnFrame>().Build();
    // IsInitialized keeps a slot from being wired again on each update. Slots still loading are
    // left out until their flag goes.
    initFilter = &world.Filter()
                      .With<CarriageSlotComponent>()
                      .With<CarriageView>()
                      .Without<IsLoadingFlag>()
                      .Without<IsInitialized>()
                      .Build();
    locomotiveInitFilter =
        &world.Filter().With<LocomotiveComponent>().Without<IsLoadingFlag>().Without<IsInitialized>().Build();
    // The missing holder marks a carriage whose state view has not been asked for yet. The slot
    // component keeps out a locomotive without one; the locomotive's view is made in
    // SetLocomotiveStateView.
    baseCarriageInitFilter = &world.Filter()
                                  .With<CarriageSlotComponent>()
                                  .With<BaseCarriageComponent>()
                                  .Without<CarriageStateViewHolder>()
                                  .Build();
    stateViewComponentFilter = &world.Filter().With<CarriageStateViewComponent>().Build();
    statusFilter = &world.Filter()
                        .With<CarriageView>()
                        .With<CarriageStateViewHolder>()
                        .With<IsInitialized>()
                        .Without<IsLoadingFlag>()
                        .Build();
    repairStartFilter = &world.Filter().With<BaseCarriageComponent>().With<Buildings::RepairStartFrame>().Build();
    // Completion counts only while the carriage is still locked, that is, before the tap that
    // unlocks it.
    repairCompleteFilter = &world.Filter()
                                .With<BaseCarriageComponent>()
                                .With<Buildings::RepairCompleteFrame>()
                                .With<Ecs::Actions::IsLocked>()
                                .Build();
    unlockFilter = &world.Filter().With<BaseCarriageComponent>().With<Ecs::Actions::ObjectUnlockedFrame>().Build();
    locomotiveUpgradeFilter =
        &world.Filter().With<LocomotiveComponent>().With<Ecs::Actions::ObjectUnlockedFrame>().Build();
    inventoryUpgradeFilter = &world.Filter().With<Items::ItemStorageChangedFrame>().Build();
    activeCarriageFilter = &world.Filter().With<BaseCarriageComponent>().Without<Ecs::Actions::IsLocked>().Build();
    carriageFilter = &world.Filter().With<BaseCarriageComponent>().Build();
    // A request on a carriage that is still broken stays unmatched and waits until the broken
    // component is gone.
    playRepairVfxFilter = &world.Filter()
                               .With<BaseCarriageComponent>()
                               .With<PlayRepairVfxRequest>()
                               .Without<Buildings::BrokenObjectComponent>()
                               .Build();
    locomotiveFilter = &world.Filter().With<LocomotiveComponent>().Build();
    playerStorageFilter = &world.Filter().With<Units::PlayerUnitStateComponent>().With<Items::ItemStorage>().Build();
    isLoadingFilter = &world.Filter().With<IsLoadingFlag>().Build();
    screenFadeFilter = &world.Filter().With<Ui::ScreenFadeComponent>().Build();
    worldReadyFilter = &world.Filter().With<Ecs::WorldReadyFlag>().Build();

    slotStash = &world.GetStash<CarriageSlotComponent>();
    brokenStash = &world.GetStash<Buildings::BrokenObjectComponent>();
    locomotiveStash = &world.GetStash<LocomotiveComponent>();
    viewStash = &world.GetStash<CarriageView>();
    stateViewStash = &world.GetStash<CarriageStateViewComponent>();
    holderStash = &world.GetStash<CarriageStateViewHolder>();
    storages = &world.GetAspectFactory<Items::ItemStorageAspect>();
    carriages = &world.GetAspectFactory<CarriageAspect>();
    locomotives = &world.GetAspectFactory<LocomotiveAspect>();
    // IsInitializedFrame is set in InitializeButtons and never removed there; this registration
    // has it cleared at the cleanup stage.
    Ecs::Extensions::RegisterOneFrameFilter<IsInitializedFrame>(world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
}

// The order matters: UpdateStatusPosition needs both the holder set by the first call and the
// IsInitialized flag set by the second. With the commit between them, a new view can be pinned in
// the same update that created it.
void CarriageViewSystem::OnUpdate(float) {
    SetStateView();
    InitializeButtons();
    // The holders and flags added above must be seen by the queries below.
    World()->Commit();
    UpdateStatusPosition();
    UpdateStateView();
    TryPlayRepairVfx();
}

// The buttons can outlive this system and their listeners capture it, so the subscriptions are
// taken off here. Clearing the lifetime flag also stops an opening action that a transition still
// holds.
void CarriageViewSystem::Dispose() {
    for (auto& [key, listener] : listeners) {
        if (Ui::InteractEntityButton* button = listener.button.Get()) {
            button->OnClick().Remove(listener.subscription);
        }
    }
    listeners.clear();
    *lifetime = false;
}

// Locked without a broken component means the construction is over but the player has not yet
// tapped to open the carriage. While the broken component remains, the answer is false.
bool CarriageViewSystem::IsLockedAndFinished(Entity entity) const {
    return World()->GetStash<Ecs::Actions::IsLocked>().Has(entity) && !brokenStash->Has(entity);
}

// Gives a null entity when nothing matches, so callers test IsNull before reading components from
// it.
Entity CarriageViewSystem::FirstPlayer() const { return playerStorageFilter->FirstOrDefault(); }
Entity CarriageViewSystem::FirstLocomotive() const { return locomotiveFilter->FirstOrDefault(); }

// ---- state views

void CarriageViewSystem::SetStateView() {
    for (const Entity& entity : *baseCarriageInitFilter) {
        const CarriageAspect& carriage = carriages->Get(entity);
        const CarriageSlotComponent& slot = slotStash->Get(entity);
        const CarriageTemplate& carriageTemplate = carriage.Template();
        CarriageStateView* viewTemplate =
            carriageTemplate.stateViewPrefab ? carriageTemplate.stateViewPrefab->GetComponent<CarriageStateView>() : nullptr;
        Entity view;
        if (stateViewFactory) {
            view = stateViewFactory->Create(
                entity, viewTemplate, fmt::format("Carriage State View {} {}", slot.lineIndex, slot.index),
                {entity, statusViewContainer ? statusViewContainer->CarriagesRoot() : nullptr});
        }
        // A missing view is not asked for again every frame.
        holderStash->Set(entity, {view});
        CarriageStateViewComponent* component = stateViewStash->TryGet(view);
        if (component == nullptr) {
            continue;
        }
        // The level, title and icon are set before the state, in the same order as in the later
        // refreshes.
        component->SetData(carriage.LevelIndex(), carriageTemplate.title, carriageTemplate.contextIcon);
        if (IsLockedAndFinished(entity)) {
            component->SetCompleteState();
        } else {
            component->SetActiveState(CanBeUpgraded(carriage));
        }
    }
}

// Called from InitializeButtons once a player with a storage exists, because the upgrade mark
// depends on what that player holds. The holder is stored even if no view was made.
void CarriageViewSystem::SetLocomotiveStateView(Entity locomotive) {
    const LocomotiveAspect& aspect = locomotives->Get(locomotive);
    const CarriageTemplate& carriageTemplate = aspect.Template();
    CarriageStateView* viewTemplate =
        carriageTemplate.stateViewPrefab ? carriageTemplate.stateViewPrefab->GetComponent<CarriageStateView>() : nullptr;
    Entity view;
    if (stateViewFactory) {
        view = stateViewFactory->Create(locomotive, viewTemplate, "Locomotive State View",
                                        {locomotive, statusViewContainer ? statusViewContainer->LocomotiveRoot() : nullptr});
    }
    holderStash->Set(locomotive, {view});
    CarriageStateViewComponent* component = stateViewStash->TryGet(view);
    if (component == nullptr) {
        return;
    }
    component->SetData(aspect.LevelIndex(), carriageTemplate.title, carriageTemplate.contextIcon);
    // A finished locomotive shows the complete look whatever the player holds, so the price is not
    // checked.
    if (IsLockedAndFinished(locomotive)) {
        component->SetCompleteState();
        return;
    }
    for (const Entity& player : *playerStorageFilter) {
        component->SetActiveState(CanUpgradeLocomotive(aspect, player));
    }
}

bool CarriageViewSystem::CanUpgradeLocomotive(const LocomotiveAspect& locomotive, Entity player) const {
    // The maximum-level test has to come first: it keeps LevelIndex() + 1 inside Levels(). At
    // level index 0 the price is read from Levels()[1].
    if (locomotive.IsMaxLevel()) {
        return false;
    }
    const auto& next = locomotive.Levels()[static_cast<std::size_t>(locomotive.LevelIndex() + 1)];
    return storages->Get(player).HasItems(next.upgradePrice);
}

// True only if there is a player, a further level, enough items for its price and a locomotive of
// the needed level. With a requirement of index 2 and a locomotive at index 1 the answer is false
// even when the price is covered.
bool CarriageViewSystem::CanBeUpgraded(const CarriageAspect& carriage) const {
    const Entity player = FirstPlayer();
    if (player.IsNull() || carriage.IsMaxLevel()) {
        return false;
    }
    const auto& next = carriage.Levels()[static_cast<std::size_t>(carriage.LevelIndex() + 1)];
    const bool hasItems = storages->Get(player).HasItems(next.upgradePrice);
    const Entity locomotive = FirstLocomotive();
    if (locomotive.IsNull()) {
        return false;
    }
    return hasItems && locomotives->Get(locomotive).GetLevelIndex() >= next.locomotiveLevelIndexRequirement;
}

// ---- buttons

void CarriageViewSystem::RemoveCarriageListeners(Ui::InteractEntityButton* button) {
    // Looks the button up by its pointer and drops only the subscription this system made.
    // Listeners added to the same button elsewhere stay.
    const auto found = listeners.find(button);
    if (found == listeners.end()) {
        return;
    }
    button->OnClick().Remove(found->second.subscription);
    listeners.erase(found);
}

void CarriageViewSystem::SetRouterName(const CarriageView& view, const std::string& name) {
    if (Ui::CarriageWindowRouter* router = view.router.Get()) {
        router->SetId(name);
    }
}

// Replaces the button's action instead of adding one: without the removal first, a slot rewired
// from the build window to the carriage window would react to a tap with both. A view without a
// button is skipped.
void CarriageViewSystem::Wire(CarriageView& view, Entity entity, Action action) {
    Ui::InteractEntityButton* button = view.interactEntityButton.Get();
    if (button == nullptr) {
        return;
    }
    RemoveCarriageListeners(button);
    button->SetEntity(entity);
    // The action is captured, but the entity comes from the click event, so the handler does not
    // hold on to the one known at wiring time.
    listeners[button] = {button, button->OnClick().Add([this, action](Entity tapped) {
        switch (action) {
            case Action::OpenCarriageWindow:
                OpenCarriageWindow(tapped);
                break;
            case Action::OpenBuildWindow:
                OpenBuildWindow(tapped);
                break;
            case Action::ShowHint:
                ShowHint(tapped);
                break;
        }
    })};
}

// Runs three passes: slots marked with a stub spawn, slots not yet initialized, then the
// locomotive. The first pass ignores IsInitialized, which lets a slot that was set up empty gain
// its build action when a stub appears there later.
void CarriageViewSystem::InitializeButtons() {
    auto& built = World()->GetStash<IsBuilt>();
    auto& comingSoon = World()->GetStash<ComingSoonCarriage>();
    auto& initialized = World()->GetStash<IsInitialized>();
    auto& initializedFrame = World()->GetStash<IsInitializedFrame>();
    const auto log = [this](Entity entity, int action, const std::string& name) {
        // The action number indexes this array directly, so it must stay between 0 and 2 and in
        // step with ActionName.
        static constexpr std::string_view Told[] = {"carriage window", "build window", "hint"};
        const CarriageSlotComponent* slot = slotStash->TryGet(entity);
        const std::string where =
            slot != nullptr ? fmt::format("линия {}, место {}", slot->lineIndex, slot->index) : std::string("локомотив");
        Engine::Debug::Log(fmt::format("Кнопка вагона: {} → {}, маршрут \"{}\"", where, ActionName(action), name));
        CarriageButtonsWired().Raise(slot != nullptr ? slot->lineIndex : -1, slot != nullptr ? slot->index : -1,
                                     Told[action], name);
    };
    for (const Entity& entity : *stubSpawnFilter) {
        CarriageView* view = viewStash->TryGet(entity);
        if (view == nullptr) {
            continue;
        }
        SetRouterName(*view, "Build");
        Wire(*view, entity, Action::OpenBuildWindow);
        log(entity, 1, "Build");
    }
    for (const Entity& entity : *initFilter) {
        CarriageView& view = viewStash->Get(entity);
        // The old listener goes before a case is chosen, because a slot that fits none of the
        // cases below must end up without a tap action of this system.
        if (Ui::InteractEntityButton* button = view.interactEntityButton.Get()) {
            button->SetEntity(entity);
            RemoveCarriageListeners(button);
        }
        const CarriageSlotComponent& slot = slotStash->Get(entity);
        const Engine::Transform* holder = slot.visualHolder.Get();
        // The order sets the priority: a built carriage opens its window, then a coming-soon slot
        // shows the hint, and only then does a child under the holder count as a stub to build on.
        // An empty holder leaves the slot unwired, yet it is still flagged as initialized below.
        if (built.Has(entity) && World()->GetStash<BaseCarriageComponent>().Has(entity)) {
            const std::string& modelId = carriages->Get(entity).Template().modelId;
            SetRouterName(view, modelId);
            Wire(view, entity, Action::OpenCarriageWindow);
            log(entity, 0, modelId);
        } else if (comingSoon.Has(entity)) {
            SetRouterName(view, "");
            Wire(view, entity, Action::ShowHint);
            log(entity, 2, "");
        } else if (holder != nullptr && holder->ChildCount() > 0) {
            SetRouterName(view, "Build");
            Wire(view, entity, Action::OpenBuildWindow);
            log(entity, 1, "Build");
        }
        initialized.Set(entity, {});
        initializedFrame.Set(entity, {});
    }
    for (const Entity& entity : *locomotiveInitFilter) {
        // Without a player storage the locomotive stays uninitialized and is tried again on the
        // next update. The return skips no other work, since this is the last pass.
        if (playerStorageFilter->IsEmpty()) {
            return;
        }
        if (CarriageView* view = viewStash->TryGet(entity)) {
            const std::string& modelId = locomotives->Get(entity).Template().modelId;
            Wire(*view, entity, Action::OpenCarriageWindow);
            SetRouterName(*view, modelId);
            log(entity, 0, modelId);
        }
        SetLocomotiveStateView(entity);
        initialized.Set(entity, {});
        initializedFrame.Set(entity, {});
    }
}

// ---- pinning and looks

void CarriageViewSystem::UpdateStatusPosition() {
    // Both cameras are needed: one projects the world point to the screen, the other turns the
    // screen point into the parent's coordinates.
    if (!cameraUtility || !uiCamera) {
        return;
    }
    for (const Entity& entity : *statusFilter) {
        const Entity view = holderStash->Get(entity).entity;
        CarriageStateViewComponent* component = stateViewStash->TryGet(view);
        const Engine::Transform* target = viewStash->Get(entity).statusTarget.Get();
        // The holder may name a null or destroyed view, since it is stored even when creation gave
        // nothing; such carriages are passed over.
        if (component == nullptr || target == nullptr || !World()->IsAlive(view)) {
            continue;
        }
        const Engine::RectTransform* parent = component->parent.Get();
        if (parent == nullptr) {
            continue;
        }
        // Worked out anew on each update, so the view follows its target when the camera or the
        // train moves. The result is local to the view's parent rectangle, which is why a view
        // without a parent is skipped.
        const Engine::Vector3 screen = cameraUtility->WorldToScreenPoint(target->Position());
        const Engine::Vector2 local = uiCamera->ScreenToLocalInRectangle(*parent, screen);
        component->SetPosition(local.x, local.y);
    }
}

void CarriageViewSystem::UpdateActiveState(Entity entity, CarriageStateViewComponent& view) {
    // Guards against refreshing a view with the data of a carriage it does not belong to.
    if (entity != view.carriageEntity || !World()->GetStash<BaseCarriageComponent>().Has(entity)) {
        return;
    }
    const CarriageAspect& carriage = carriages->Get(entity);
    view.SetData(carriage.LevelIndex(), carriage.Title(), carriage.ContextIcon());
    view.SetActiveState(CanBeUpgraded(carriage));
}

void CarriageViewSystem::UpdateStateView() {
    // Only a view's own carriage changes its looks: each view asks about its carriage alone, so
    // that a storage change costs one refresh per view.
    const bool starts = !repairStartFilter->IsEmpty();
    const bool completes = !repairCompleteFilter->IsEmpty();
    const bool unlocks = !unlockFilter->IsEmpty();
    // A locomotive upgrade or a storage change can alter the answer of CanBeUpgraded for many
    // carriages at once, so either one refreshes all the unlocked ones and not just the entity
    // that changed.
    const bool refreshActive = !locomotiveUpgradeFilter->IsEmpty() || !inventoryUpgradeFilter->IsEmpty();
    // On most updates none of these events is present, and the walk over the views is avoided.
    if (!starts && !completes && !unlocks && !refreshActive) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& bases = world.GetStash<BaseCarriageComponent>();
    auto& locked = world.GetStash<Ecs::Actions::IsLocked>();
    auto& startFrames = world.GetStash<Buildings::RepairStartFrame>();
    auto& completeFrames = world.GetStash<Buildings::RepairCompleteFrame>();
    auto& unlockFrames = world.GetStash<Ecs::Actions::ObjectUnlockedFrame>();
    for (const Entity& viewEntity : *stateViewComponentFilter) {
        CarriageStateViewComponent& view = stateViewStash->Get(viewEntity);
        const Entity carriage = view.carriageEntity;
        // A view can still exist when its carriage is gone or has lost its base component; reading
        // the carriage's data would then fail.
        if (!world.IsAlive(carriage) || !bases.Has(carriage)) {
            continue;
        }
        // The blocks run in the order start, complete, unlock, refresh, and a later one overrides
        // the look set by an earlier one. The flags taken above spare a lookup per view for events
        // that did not occur.
        if (starts && startFrames.Has(carriage)) {
            if (CarriageView* carriageView = viewStash->TryGet(carriage)) {
                // The slot now holds a carriage, so a tap that opened the build window until now
                // must lead to the carriage window.
                Wire(*carriageView, carriage, Action::OpenCarriageWindow);
            }
            view.SetRepairState();
            Engine::Debug::Log(fmt::format("Вид вагона {}: стройка", carriages->Get(carriage).Template().modelId));
        }
        // The lock is checked again on this carriage, because the flag only says that some
        // carriage matched the filter.
        if (completes && completeFrames.Has(carriage) && locked.Has(carriage)) {
            if (CarriageView* carriageView = viewStash->TryGet(carriage)) {
                Wire(*carriageView, carriage, Action::OpenCarriageWindow);
            }
            view.SetCompleteState();
            Engine::Debug::Log(fmt::format("Вид вагона {}: готов", carriages->Get(carriage).Template().modelId));
        }
        if (unlocks && unlockFrames.Has(carriage)) {
            UpdateActiveState(carriage, view);
        }
        // Locked carriages keep their repair or complete look; a change in the player's items must
        // not replace it with the active one.
        if (refreshActive && !locked.Has(carriage)) {
            UpdateActiveState(carriage, view);
        }
    }
}

// Waits until the world is ready, nothing is loading and no screen fade exists, so the effect is
// not spent behind a covered screen. Requests stay on their entities until then.
void CarriageViewSystem::TryPlayRepairVfx() {
    if (worldReadyFilter->IsEmpty() || !isLoadingFilter->IsEmpty() || !screenFadeFilter->IsEmpty()) {
        return;
    }
    auto& requests = World()->GetStash<PlayRepairVfxRequest>();
    for (const Entity& entity : *playRepairVfxFilter) {
        const int levelIndex = World()->GetStash<BaseCarriageComponent>().Get(entity).currentLevelIndex;
        if (const CarriageView* view = viewStash->TryGet(entity)) {
            // Level index 0 or below plays the construction effect; index 1 and up plays the
            // upgrade effect.
            const bool first = levelIndex <= 0;
            Engine::ParticleSystem* vfx = first ? view->buildVfx.Get() : view->upgradeVfx.Get();
            if (vfx != nullptr) {
                vfx->Play();
                const std::string& modelId = carriages->Get(entity).Template().modelId;
                Engine::Debug::Log(fmt::format("Эффект вагона {}: {}", modelId, first ? "постройка" : "улучшение"));
                CarriageEffectsPlayed().Raise(modelId, first);
            }
        }
        // Removed even if there was no view or effect to play; otherwise the request would be
        // tried again on each update.
        requests.Remove(entity);
    }
}

// ---- tap actions

void CarriageViewSystem::OpenHudWindow(Kestrel::Ui::WindowType type, std::shared_ptr<const Kestrel::Ui::WindowData> data) {
    // Forget lets the opening run on without waiting for it, so callers return before the window
    // is necessarily shown.
    if (hudController) {
        hudController->OpenWindow(type, std::move(data)).Forget();
    }
}

void CarriageViewSystem::OpenBuildWindow(Entity slot) {
    for (const Entity& locomotive : *locomotiveFilter) {
        const LocomotiveAspect& aspect = locomotives->Get(locomotive);
        const LocomotiveComponent& component = aspect.Locomotive();
        // Once the number of built carriages reaches the number of models on offer, there is
        // nothing left to build and the tap shows the hint instead.
        if (static_cast<int>(component.builtTemplates.size()) >= aspect.CarriageModelsCount()) {
            ShowHint(slot);
            return;
        }
        const Entity player = FirstPlayer();
        if (player.IsNull()) {
            Engine::Debug::LogWarning("CarriageViewSystem: окно стройки без игрока не открыть");
            return;
        }
        const Items::ItemStorageAspect& storage = storages->Get(player);
        std::vector<BuildCarriageInfo> infos;
        const int levels = static_cast<int>(aspect.LocomotiveTemplate().levels.size());
        // Goes through all locomotive levels, including those not reached yet: their cards are
        // still listed, with doneLevel telling whether the level is met.
        for (int level = 0; level < levels; ++level) {
            for (const CarriageDataModelInfo& info : aspect.GetCarriageModels(level)) {
                if (!info.model()) {
                    continue;
                }
                const auto same = [&info](const CarriageDataModelInfo& other) { return other == info; };
                // Counts the copies already built plus the cards already in this list. With a
                // model count of 2 and one copy built, the first occurrence sees 1 and gets a
                // card; the next sees 2 and is skipped.
                const auto taken = std::count_if(component.builtTemplates.begin(), component.builtTemplates.end(), same) +
                                   std::count_if(infos.begin(), infos.end(),
                                                 [&info](const BuildCarriageInfo& other) { return other.Info == info; });
                if (taken >= aspect.GetModelCount(info)) {
                    continue;
                }
                // A model without build info has no price to meet, and its card is marked as not
                // affordable.
                const bool donePrice = info.buildInfo() && storage.HasItems(info.buildInfo()->price);
                const auto& modelLevels = info.model()->Levels();
                // The requirement counts levels from 1 while GetLevelIndex counts from 0: a needed
                // level of 3 is met from index 2. A model without levels needs level 1, which
                // index 0 meets.
                const int needed = modelLevels.empty() ? 1 : modelLevels.front()->locomotiveLevel;
                const bool doneLevel = aspect.GetLevelIndex() >= needed - 1;
                infos.push_back({info, donePrice, doneLevel});
            }
        }
        // Logged before the list is moved into the window data, after which its size could no
        // longer be relied on.
        Engine::Debug::Log(fmt::format("UI: Окно стройки вагона ({} карточек)", infos.size()));
        OpenHudWindow(Kestrel::Ui::WindowTypeOf<BuildCarriageWindow>(),
                      std::make_shared<BuildCarriageWindow::Data>(std::move(infos), player));
    }
}

// The text comes from the locomotive and the position from the slot's visual holder. A slot
// without a holder falls back to a default vector.
void CarriageViewSystem::ShowHint(Entity slot) {
    for (const Entity& locomotive : *locomotiveFilter) {
        const Engine::LocalizedString& hint = locomotiveStash->Get(locomotive).comingSoonHint;
        if (hint.IsEmpty() || !popupMessage) {
            return;
        }
        const CarriageSlotComponent* component = slotStash->TryGet(slot);
        const Engine::Transform* holder = component != nullptr ? component->visualHolder.Get() : nullptr;
        const Engine::Vector3 position = holder != nullptr ? holder->Position() : Engine::Vector3{};
        popupMessage->ShowText(hint, position);
        Engine::Debug::Log("UI: Подсказка «скоро» над местом вагона");
    }
}

// Serves two kinds of tap. On a finished but locked carriage it requests the unlock, and if a
// state view belongs to the carriage it refreshes that view and stops there, so the window takes
// another tap. Otherwise it goes on to open the carriage window.
void CarriageViewSystem::OpenCarriageWindow(Entity entity) {
    Kestrel::Ecs::World& world = *World();
    if (!world.IsAlive(entity) || !world.GetStash<BaseCarriageComponent>().Has(entity)) {
        return;
    }
    if (IsLockedAndFinished(entity)) {
        world.GetStash<Ecs::Actions::UnlockRequest>().Set(entity, {});
        Ecs::Extensions::SetDirty(entity);
        const CarriageAspect& carriage = carriages->Get(entity);
        if (analyticEventsSender) {
            // The level is reported as index plus one: index 0 goes out as level 1.
            analyticEventsSender->SendCarriageUpgrade(carriage.Template().modelId, carriage.LevelIndex() + 1);
        }
        Engine::Debug::Log(fmt::format("UI: Вагон {} открыт (уровень {})", carriage.Template().modelId,
                                       carriage.LevelIndex() + 1));
        // Refreshes the look right at the tap, without waiting for the unlock frame that
        // UpdateStateView reacts to.
        for (const Entity& viewEntity : *stateViewComponentFilter) {
            CarriageStateViewComponent& view = stateViewStash->Get(viewEntity);
            if (view.carriageEntity == entity) {
                view.SetData(carriage.LevelIndex(), carriage.Title(), carriage.ContextIcon());
                view.SetActiveState(CanBeUpgraded(carriage));
                return;
            }
        }
    }
    // Checked before the transition starts, so that no animation plays for a window that could not
    // open.
    if (FirstPlayer().IsNull() || FirstLocomotive().IsNull()) {
        Engine::Debug::LogWarning("CarriageViewSystem: окно вагона без игрока или локомотива не открыть");
        return;
    }
    // The action may outlive this system. It holds only a weak pointer to the flag, so it can
    // detect both a disposed system and a destroyed one before it touches any member.
    std::weak_ptr<bool> alive = lifetime;
    auto open = [this, alive, entity] {
        // Gathered when the transition runs the action: by then anything may have gone.
        const std::shared_ptr<bool> running = alive.lock();
        if (!running || !*running) {
            return;
        }
        Kestrel::Ecs::World& current = *World();
        const Entity player = FirstPlayer();
        const Entity locomotive = FirstLocomotive();
        if (!current.IsAlive(entity) || player.IsNull() || locomotive.IsNull()) {
            Engine::Debug::LogWarning("CarriageViewSystem: вагон, игрок или локомотив исчез до открытия окна");
            return;
        }
        // The window receives all carriages, locked ones included, and the tapped entity
        // separately as the one to show.
        std::vector<Entity> all;
        for (const Entity& carriage : *carriageFilter) {
            all.push_back(carriage);
        }
        OpenHudWindow(Kestrel::Ui::WindowTypeOf<CarriageWindow>(),
                      std::make_shared<CarriageWindow::Data>(std::move(all), entity, player, locomotive,
                                                             Engine::Ref<CarriageCloseupContainer>(carriageCloseupContainer.get())));
    };
    // Without a transition popup the same action runs at once, with the same checks.
    if (transitionAnimationPopup) {
        transitionAnimationPopup->Animate(std::move(open), 0);
    } else {
        open();
    }
}

}  // namespace Cobbleton::Home
