/*
 * Turns the player unit's contact with a rescue zone into a completed rescue, and triggers the
 * animator at a flight's target. Each update of InhabitantPerformSystem handles contacts first,
 * then advances the running rescues, then counts down to removal. InhabitantProcessFlag marks a
 * rescue under way, and InhabitantPerformedComponent marks a finished one that can no longer be
 * started, stopped or completed again. For a flight, Complete() creates a separate entity that
 * FlyToAnimationSystem counts down, so the trigger does not hang on the inhabitant's entity still
 * being there.
 */
#include "units/inhabitants/InhabitantRescueSystems.h"

#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/interfaces/ILogger.h"
#include "audio/feedback/PlayFeedbackEvent.h"
#include "audio/feedback/UnitFeedback.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/entities/EntityProvider.h"
#include "platform/nav/engine/NavMeshCutComponent.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "units/collision/CollisionComponents.h"
#include "units/components/PlayerComponents.h"
#include "units/inhabitants/InhabitantComponents.h"
#include "world/actions/ActionComponent.h"
#include "world/actions/IAction.h"
#include "world/common/PhysicsComponent.h"
#include "world/common/destroy/DestroyOnDisposeFlag.h"
#include "world/common/oneframe/DestroyEntityFlag.h"
#include "world/conditions/ConditionComponents.h"
#include "world/database/IsDirtyFlag.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Units {

using Kestrel::Ecs::Entity;

InhabitantPerformSystem::InhabitantPerformSystem(std::shared_ptr<Quest::QuestEventHandler> questEvents,
                                                 std::shared_ptr<Analytics::IAnalyticEventsSender> analytics,
                                                 std::shared_ptr<App::ILogger> logger)
    : questEvents_(std::move(questEvents)), analytics_(std::move(analytics)), logger_(std::move(logger)) {}

void InhabitantPerformSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // Complete() adds InhabitantLiftFrame and nothing here takes it off again; this registration
    // is what limits it to one frame.
    Ecs::Extensions::RegisterOneFrameFilter<InhabitantLiftFrame>(
        world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    // Only the player's unit rescues: other detectors' contacts are not looked at.
    detectors_ = &world.Filter().With<CollisionUpdateFrame>().With<PlayerUnitStateComponent>().Build();
    inhabitants_ = &world.Filter().With<InhabitantComponent>().Build();
    world.GetEvent<Audio::PlayFeedbackEvent>();
}

// Contacts name the zone's entity and not the inhabitant's, so each contact is checked against the
// zone of every inhabitant. Inhabitants that share a zone are all reached, and one without a zone
// is never matched.
template <class F>
void InhabitantPerformSystem::ForInhabitantsOf(Entity target, F&& f) {
    auto& inhabitants = World()->GetStash<InhabitantComponent>();
    for (const Entity inhabitant : *inhabitants_) {
        const Kestrel::Ecs::EntityProvider* zone = inhabitants.Get(inhabitant).collisionTarget.Get();
        if (zone != nullptr && zone->GetEntity() == target) {
            f(inhabitant);
        }
    }
}

void InhabitantPerformSystem::OnUpdate(float deltaTime) {
    Kestrel::Ecs::World& world = *World();
    auto& frames = world.GetStash<CollisionUpdateFrame>();
    // Enters are handled before exits, so a zone that is in both lists of one frame ends up with
    // its rescue stopped.
    for (const Entity detector : *detectors_) {
        const CollisionUpdateFrame& frame = frames.Get(detector);
        if (frame.collisionEnter) {
            for (const Entity entered : *frame.collisionEnter) {
                ForInhabitantsOf(entered, [this](Entity inhabitant) { Enter(inhabitant); });
            }
        }
        if (frame.collisionExit) {
            for (const Entity exited : *frame.collisionExit) {
                ForInhabitantsOf(exited, [this](Entity inhabitant) { Exit(inhabitant); });
            }
        }
    }

    // Over every inhabitant, so that a rescue started or completed in this update counts at once.
    auto& inhabitants = world.GetStash<InhabitantComponent>();
    auto& process = world.GetStash<InhabitantProcessFlag>();
    auto& performed = world.GetStash<InhabitantPerformedComponent>();
    for (const Entity entity : *inhabitants_) {
        // Completing a rescue leaves InhabitantProcessFlag in place, so the second test is what
        // keeps a finished rescue from completing again on the next update.
        if (!process.Has(entity) || performed.Has(entity)) {
            continue;
        }
        InhabitantComponent& inhabitant = inhabitants.Get(entity);
        inhabitant.performProgress += deltaTime;
        // The timer runs after the contacts, so the update in which the zone is entered already
        // counts. With performDuration 2 and updates of 0.5 seconds the rescue completes on the
        // fourth, and with performDuration 0 in the same update as the contact.
        if (inhabitant.performDuration <= inhabitant.performProgress) {
            Complete(entity);
        }
    }

    auto& destroy = world.GetStash<Ecs::Common::OneFrame::DestroyEntityFlag>();
    // A rescue completed just above is counted down in this same update. A removal time of 1.5
    // with updates of 0.5 seconds runs out on the third, and a time of 0 marks the entity for
    // destruction at once.
    for (const Entity entity : *inhabitants_) {
        InhabitantPerformedComponent* rescued = performed.TryGet(entity);
        if (rescued == nullptr) {
            continue;
        }
        rescued->removeTimeLeft -= deltaTime;
        if (rescued->removeTimeLeft <= 0) {
            destroy.TryAdd(entity);
        }
    }
}

// Starts a rescue from zero. Conditions are looked at only here: meeting them later starts nothing
// until the zone is reported as entered again, and losing them does not stop a rescue that is
// running.
void InhabitantPerformSystem::Enter(Entity inhabitant) {
    Kestrel::Ecs::World& world = *World();
    auto& process = world.GetStash<InhabitantProcessFlag>();
    if (world.GetStash<InhabitantPerformedComponent>().Has(inhabitant) ||
        !world.GetStash<Ecs::Conditions::ConditionsMetFlag>().Has(inhabitant) || process.Has(inhabitant)) {
        return;
    }
    process.TryAdd(inhabitant);
    InhabitantComponent& component = world.GetStash<InhabitantComponent>().Get(inhabitant);
    component.performProgress = 0;
    if (const InhabitantCanvasComponent* canvas =
            world.GetStash<InhabitantCanvasComponent>().TryGet(inhabitant)) {
        canvas->ShowProgress(component.performDuration);
    }
}

// Breaks off a running rescue and throws its progress away, so the next contact has to last the
// full duration. Once the rescue is completed, leaving the zone changes nothing.
void InhabitantPerformSystem::Exit(Entity inhabitant) {
    Kestrel::Ecs::World& world = *World();
    auto& process = world.GetStash<InhabitantProcessFlag>();
    if (world.GetStash<InhabitantPerformedComponent>().Has(inhabitant) || !process.Has(inhabitant)) {
        return;
    }
    if (const InhabitantCanvasComponent* canvas =
            world.GetStash<InhabitantCanvasComponent>().TryGet(inhabitant)) {
        canvas->Dismiss();
    }
    world.GetStash<InhabitantComponent>().Get(inhabitant).performProgress = 0;
    process.Remove(inhabitant);
}

void InhabitantPerformSystem::Complete(Entity entity) {
    Kestrel::Ecs::World& world = *World();
    InhabitantComponent& inhabitant = world.GetStash<InhabitantComponent>().Get(entity);
    const InhabitantView* view = world.GetStash<InhabitantView>().TryGet(entity);
    if (view != nullptr) {
        if (Kestrel::Engine::GameObject* zone = view->activationZoneVisual.Get()) {
            zone->SetActive(false);
        }
    }
    world.GetStash<InhabitantLiftFrame>().TryAdd(entity);
    // From here on Enter, Exit and the timer pass skip this entity. The removal time is fixed now:
    // for a flight with delay 0.5, duration 2 and removeTime01 0.75 it is 0.5 + 1.5 = 2 seconds.
    // Without a view it is 0.
    world.GetStash<InhabitantPerformedComponent>().Set(
        entity, InhabitantPerformedComponent{view != nullptr ? view->RemoveTimeLeft() : 0.0f});
    world.GetEvent<Audio::PlayFeedbackEvent>().NextFrame({Audio::FeedbackActionType::Rescue});
    if (view != nullptr && view->HasFlyToPoint()) {
        const Entity flight = world.CreateEntity();
        // Counted from the rescue, like the removal time, and with the same delay in front: delay
        // 0.5, playAnimationTime01 0.9 and a flight of 2 seconds give 2.3. If playAnimationTime01
        // is larger than removeTime01, the trigger falls due after the inhabitant's own removal
        // time.
        world.GetStash<FlyToAnimationComponent>().Set(
            flight, FlyToAnimationComponent{view->flyToSettings.targetAnimator,
                                            view->liftAnimationDelay +
                                                view->flyToSettings.playAnimationTime01 *
                                                    view->flyToSettings.flightAnimationComponent.Duration()});
        world.GetStash<Ecs::Common::Destroy::DestroyOnDisposeFlag>().Set(flight, {});
    }
    // The collider and the navigation cut go off at the moment of rescue and not at removal, so
    // neither stays in effect while the figure is still lifting or flying.
    if (Ecs::Common::PhysicsComponent* physics =
            world.GetStash<Ecs::Common::PhysicsComponent>().TryGet(entity)) {
        physics->DisableCollider();
    }
    if (Kestrel::Nav::NavMeshCutComponent* cut = inhabitant.navmeshCut.Get()) {
        cut->SetEnabled(false);
    }
    if (const Ecs::Actions::ActionComponent* actions =
            world.GetStash<Ecs::Actions::ActionComponent>().TryGet(entity)) {
        // The actions run after InhabitantPerformedComponent is set, so an action that looks at
        // this entity finds it already rescued.
        for (const auto& action : actions->actions) {
            action->DoAction(world, entity);
        }
    }
    world.GetStash<Ecs::Database::IsDirtyFlag>().TryAdd(entity);
    // Logger, quest events and analytics are each tested separately, so one that is absent does
    // not keep the others from being told. All three get the inhabitant's id and not the entity.
    if (logger_) {
        logger_->LogRescueInhabitant(inhabitant.id);
    }
    if (questEvents_) {
        questEvents_->FireEvent(Quest::InhabitantSavedEvent{inhabitant.id});
    }
    if (analytics_) {
        analytics_->SendInhabitantSave(inhabitant.id);
    }
}

void FlyToAnimationSystem::OnAwake() {
    filter_ = &World()->Filter().With<FlyToAnimationComponent>().Build();
}

void FlyToAnimationSystem::OnUpdate(float deltaTime) {
    // The trigger name is hashed once, on the first update, and reused for each flight after that.
    static const int playTrigger = Kestrel::Engine::Animator::StringToHash("playTrigger");
    Kestrel::Ecs::World& world = *World();
    auto& flights = world.GetStash<FlyToAnimationComponent>();
    auto& destroy = world.GetStash<Ecs::Common::OneFrame::DestroyEntityFlag>();
    for (const Entity entity : *filter_) {
        FlyToAnimationComponent& flight = flights.Get(entity);
        // A flight that has run out keeps matching the filter until its entity is really removed.
        // Skipping marked entities keeps the trigger from being set a second time in between.
        if (destroy.Has(entity)) {
            continue;
        }
        flight.timeLeft -= deltaTime;
        if (flight.timeLeft <= 0) {
            if (Kestrel::Engine::Animator* animator = flight.animator.Get()) {
                animator->SetTrigger(playTrigger);
            }
            // Done even when the animator no longer resolves, so the helper entity does not
            // outlive its countdown.
            destroy.TryAdd(entity);
        }
    }
}

}  // namespace Cobbleton::Units
