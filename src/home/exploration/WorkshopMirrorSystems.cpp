/*
 * Turns the home's workshop carriage into a mirror entity that can be used while exploring, and
 * drives the button that opens it. Loading writes the workshop components onto the mirror and,
 * while the saved rescue is not performed, adds a handler entity that carries the rescue
 * conditions. The late-update save system finds that handler through the mirror's
 * HandlerOwnerComponent and turns its performed flag into isMasterSaved. The view system reads the
 * same isMasterSaved value to set the button's look and to choose between the window and the hint,
 * so that field is what links the three systems.
 */
#include "home/exploration/WorkshopMirrorSystems.h"

#include <utility>
#include <vector>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "buildings/components/BuildingComponents.h"
#include "buildings/workshop/WorkshopComponents.h"
#include "buildings/workshop/WorkshopWindow.h"
#include "home/exploration/CarriageMirrorComponents.h"
#include "home/settings/HomeSettings.h"
#include "home/workshop/WorkshopCarriageComponent.h"
#include "quests/hints/IPopupMessage.h"
#include "ui/WindowManager.h"
#include "units/components/PlayerComponents.h"
#include "world/actions/ActionComponent.h"
#include "world/actions/UnlockComponents.h"
#include "world/common/activation/ActivationTags.h"
#include "world/conditions/ConditionComponents.h"
#include "world/conditions/ConditionsFactory.h"
#include "world/conditions/IConditionStateProvider.h"
#include "world/database/IsDirtyFlag.h"
#include "world/extensions/EntityExtensions.h"
#include "world/handlers/HandlerComponents.h"
#include "world/timers/Timer.h"

namespace Cobbleton::Home {

using Kestrel::Ecs::Entity;

WorkshopMirrorLoadingSystem::WorkshopMirrorLoadingSystem(
    std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditionsFactoryValue,
    std::shared_ptr<WorkshopLoaderDelegate> loaderDelegateValue)
    : conditionsFactory(std::move(conditionsFactoryValue)), loaderDelegate(std::move(loaderDelegateValue)) {}

Kestrel::Task<WorkshopHomeTemplate> WorkshopMirrorLoadingSystem::LoadTemplateAsync(
    std::shared_ptr<WorkshopCarriageDataModel> model, Entity templateEntity, Kestrel::CancellationToken token) {
    // This has to finish first: the WorkshopTemplate read at the end is looked up on
    // templateEntity, not returned by the delegate.
    auto load = loaderDelegate->LoadTemplate(templateEntity, model, token);
    co_await load;
    std::vector<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> conditions;
    // A model without activation conditions skips the factory call; the empty list then gives the
    // rescue handler no conditions.
    if (!model->activateConditions.empty()) {
        auto prepare = conditionsFactory->CreateSpecificationAsync(model->activateConditions, token);
        conditions = co_await prepare;
    }
    // The entity may be destroyed while either task is suspended, so its world and liveness are
    // checked only here, after the last await, and no stash pointer is held across a suspension.
    Kestrel::Ecs::World* world = templateEntity.World();
    const WorkshopTemplate* workshop =
        world != nullptr && world->IsAlive(templateEntity) ? world->GetStash<WorkshopTemplate>().TryGet(templateEntity)
                                                           : nullptr;
    // A missing template does not fail the load: the conditions are kept and go out with a default
    // WorkshopTemplate, so ProcessInternal can still build the mirror.
    co_return workshop != nullptr ? WorkshopHomeTemplate(std::move(conditions), *workshop)
                                  : WorkshopHomeTemplate(std::move(conditions), WorkshopTemplate{});
}

void WorkshopMirrorLoadingSystem::ProcessInternal(Entity mirror, const WorkshopHomeTemplate& data,
                                                  const std::shared_ptr<CarriageState>& state) {
    Kestrel::Ecs::World& world = *World();
    // Only the record's first handler counts. A record without handlers is treated as not rescued
    // and goes on to get a fresh handler below.
    const std::shared_ptr<World::HandlerState> first = state->handlers.empty() ? nullptr : state->handlers.front();
    const bool isMasterSaved = first != nullptr && first->isPerformed;
    world.GetStash<WorkshopCarriageComponent>().Set(mirror, WorkshopCarriageComponent{isMasterSaved});
    world.GetStash<Buildings::EquipmentWorkshopComponent>().Set(mirror, {});
    world.GetStash<Buildings::WorkshopComponent>().Set(
        mirror, Buildings::WorkshopComponent{WorkshopCarriageSpawnSystem::OriginId, {}, data.levels});
    // A rescued master needs no handler. The mirror then has no HandlerOwnerComponent from here,
    // and WorkshopCarriageMasterSaveSystem passes it over.
    if (isMasterSaved) {
        return;
    }
    // The provider carries the saved condition states into CreateCondition, so a half-done rescue
    // continues from its record; with no handler saved it holds an empty list.
    const Ecs::Conditions::SimpleConditionStateProvider provider(first != nullptr ? first->conditions
                                                                                  : std::vector<std::shared_ptr<World::ConditionState>>{});
    std::vector<std::shared_ptr<Ecs::Conditions::ICondition>> conditions =
        conditionsFactory->CreateCondition(state->uniqueId, data.conditions, provider);
    // The handler is an entity of its own, tied to the mirror's lifetime, so removing the mirror
    // leaves no orphaned rescue behind.
    const Entity handler = Ecs::Extensions::DestroyWith(world.CreateEntity(), mirror);
    world.GetStash<Ecs::Handlers::HandlerComponent>().Set(handler, Ecs::Handlers::HandlerComponent{RescueHandlerId, mirror});
    world.GetStash<Ecs::Actions::ActionComponent>().Set(handler, Ecs::Actions::ActionComponent{{}, mirror});
    world.GetStash<Ecs::Conditions::ConditionComponent>().Set(handler, Ecs::Conditions::ConditionComponent{conditions});
    world.GetStash<Ecs::Common::Activation::IsActive>().TryAdd(handler);
    // OnAdd comes after the handler has its components and IsActive, so a condition that looks at
    // the handler while being added finds it complete.
    for (const auto& condition : conditions) {
        condition->OnAdd(world, handler);
    }
    // The write-back takes the mirror's handlers from here.
    world.GetStash<Ecs::Handlers::HandlerOwnerComponent>().Set(mirror, Ecs::Handlers::HandlerOwnerComponent{{handler}});
}

void WorkshopCarriageMasterSaveSystem::OnAwake() {
    dirty = &World()->Filter().With<WorkshopCarriageComponent>().With<Ecs::Database::IsDirtyFlag>().Build();
}

void WorkshopCarriageMasterSaveSystem::OnUpdate(float) {
    if (dirty->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& workshops = world.GetStash<WorkshopCarriageComponent>();
    auto& owners = world.GetStash<Ecs::Handlers::HandlerOwnerComponent>();
    auto& performed = world.GetStash<Ecs::Handlers::HandlerPerformedFlag>();
    for (const Entity mirror : *dirty) {
        WorkshopCarriageComponent& workshop = workshops.Get(mirror);
        const auto* owner = owners.TryGet(mirror);
        // A saved master is never taken back here, and a mirror without handlers has nothing that
        // could save one.
        if (workshop.isMasterSaved || owner == nullptr || owner->handlers.empty()) {
            continue;
        }
        // Progress alone marks the mirror dirty; only the performed rescue saves the master.
        const Entity handler = owner->handlers.front();
        // Liveness is tested before the flag, so a handler that has already been destroyed counts
        // as not performed and the master stays unsaved.
        workshop.isMasterSaved = world.IsAlive(handler) && performed.Has(handler);
    }
}

WorkshopExplorationViewSystem::WorkshopExplorationViewSystem(
    std::shared_ptr<Kestrel::Ui::WindowManager> windowManagerValue, std::shared_ptr<Quest::IPopupMessage> popupValue,
    std::shared_ptr<HomeSettings> settingsValue, std::shared_ptr<Analytics::IAnalyticEventsSender> analyticsValue)
    : windowManager(std::move(windowManagerValue)),
      popup(std::move(popupValue)),
      settings(std::move(settingsValue)),
      analytics(std::move(analyticsValue)) {}

void WorkshopExplorationViewSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    mirrors = &world.Filter().With<CarriageMirror>().With<WorkshopCarriageComponent>().Build();
    buttons = &world.Filter().With<Buildings::WorkshopButtonView>().Build();
    requests = &world.Filter().With<Buildings::WorkshopButtonView>().With<Buildings::OpenHomeWorkshopWindowRequest>().Build();
    players = &world.Filter().With<Units::PlayerUnitStateComponent>().Build();
}

bool WorkshopExplorationViewSystem::IsActive(Kestrel::Ecs::World& world, Entity mirror) {
    const auto* workshop = world.GetStash<WorkshopCarriageComponent>().TryGet(mirror);
    return workshop != nullptr && workshop->isMasterSaved && !world.GetStash<Ecs::Timers::Timer>().Has(mirror) &&
           !world.GetStash<Ecs::Actions::IsLocked>().Has(mirror);
}

// Does nothing when there is no popup service or no settings; the press has been consumed by the
// caller either way.
void WorkshopExplorationViewSystem::ShowUnavailable() {
    if (popup && settings) {
        popup->ShowText(settings->unavailableHint);
    }
}

void WorkshopExplorationViewSystem::OnUpdate(float) {
    // Requests are filtered on WorkshopButtonView as well, so without a button there can be no
    // press to answer and the whole update can stop here.
    if (buttons->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& views = world.GetStash<Buildings::WorkshopButtonView>();
    for (const Entity button : *buttons) {
        Buildings::WorkshopButtonView& view = views.Get(button);
        // With no workshop mirror in the stage the button is shown inactive, and a press on it is
        // answered by the hint further down.
        if (mirrors->IsEmpty()) {
            view.SetActive(false);
            continue;
        }
        for (const Entity mirror : *mirrors) {
            view.SetActive(IsActive(world, mirror));
        }
    }
    if (requests->IsEmpty()) {
        return;
    }
    auto& pressed = world.GetStash<Buildings::OpenHomeWorkshopWindowRequest>();
    // Filters change at the next commit: every request goes in this pass, answered or not.
    bool answered = false;
    for (const Entity button : *requests) {
        pressed.Remove(button);
        if (answered) {
            continue;
        }
        if (mirrors->IsEmpty()) {
            ShowUnavailable();
            // One popup a frame: the other presses go unanswered.
            answered = true;
            continue;
        }
        for (const Entity mirror : *mirrors) {
            // The press is judged by the same test that sets the button's look, so pressing an
            // inactive button gives the hint and not the window.
            if (!IsActive(world, mirror)) {
                ShowUnavailable();
                break;
            }
            // Without a player unit the window data gets a default Entity, since dereferencing
            // begin() of an empty filter would be invalid.
            const Entity player = players->IsEmpty() ? Entity() : *players->begin();
            // Window manager and analytics are optional dependencies, so each is tested on its
            // own. OnUpdate cannot await, hence the opening task is let go with Forget().
            if (windowManager) {
                windowManager
                    ->OpenModalSubwindow<Buildings::EquipmentWorkshopWindow>(
                        std::make_shared<Buildings::BaseWorkshopWindowData>(mirror, player, true), 0)
                    .Forget();
            }
            if (analytics) {
                analytics->SendWindowOpen(Buildings::EquipmentWorkshopWindow::WindowName,
                                          Kestrel::Ui::WindowTrigger::OpenButton);
            }
        }
    }
}

}  // namespace Cobbleton::Home
