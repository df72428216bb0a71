/*
 * Turns placed inhabitants into entities and then animates, saves and removes them. The spawn
 * system builds a template per model, then fills an entity with conditions, actions, canvas, view
 * and state; a record marked performed takes a short path that leads straight to removal. The
 * other systems don't call one another: they meet through components and flags on the entity, such
 * as InhabitantCreatedFrame for the animation, IsDirtyFlag for saving and DestroyEntityFlag for
 * cleanup. Order matters within a spawn, because the canvas is checked before the first component
 * is set. Flights and lifts outlive the update that starts them, so they are tied to the stage's
 * and the object's cancellation tokens.
 */
#include "units/inhabitants/InhabitantSystems.h"

#include <fmt/format.h>

#include <algorithm>
#include <typeindex>
#include <vector>

#include "platform/async/FrameWaits.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/async/Task.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/lifetime/DestroyToken.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenAwait.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/components/WorldObjectComponent.h"
#include "ui/canvas/PinCanvasRequest.h"
#include "units/inhabitants/InhabitantCanvas.h"
#include "world/actions/ActionComponent.h"
#include "world/actions/ActionsFactory.h"
#include "world/common/activation/ActivationTags.h"
#include "world/common/oneframe/DestroyEntityFlag.h"
#include "world/conditions/ConditionComponents.h"
#include "world/conditions/ConditionsFactory.h"
#include "world/database/IsDirtyFlag.h"
#include "world/extensions/WorldExtensions.h"
#include "world/utilities/AnimatorStateChanger.h"

namespace Cobbleton::Units {

using Kestrel::Ecs::Entity;

// --- View ---

void InhabitantView::SetParticlesPlaying(
    const std::vector<Kestrel::Engine::Ref<Kestrel::Engine::ParticleSystem>>& particleSystems, bool isPlaying) {
    // Empty references are skipped, so a list may have gaps. The playOnAwake flag is changed
    // together with the immediate Play or Stop, so that both tell the same state.
    for (const auto& ref : particleSystems) {
        Kestrel::Engine::ParticleSystem* system = ref.Get();
        if (system == nullptr) {
            continue;
        }
        system->Main().playOnAwake = isPlaying;
        if (isPlaying) {
            system->Play(true);
        } else {
            system->Stop(true);
        }
    }
}

// The two lists are driven in opposition: with isMet true, activeMet plays and activeUnmet stops.
// The unmet list comes second, so a system put in both lists follows the unmet rule.
void InhabitantView::SetParticlesState(bool isMet) const {
    SetParticlesPlaying(activeMet, isMet);
    SetParticlesPlaying(activeUnmet, !isMet);
}

// --- Spawn ---

namespace {

// Two conditions of one tracked kind would share one saved state and one tracker, so one would
// answer for the other: such a model is refused when its template loads.
void CheckTrackedKinds(const InhabitantDataModel& model,
                       const std::vector<std::shared_ptr<Ecs::Conditions::IConditionSpecification>>& blueprints) {
    // The probes built below exist only to be asked for their tracker type. They get no saved
    // states, are not added to an entity, and die at the end of their loop pass.
    const Ecs::Conditions::SimpleConditionStateProvider noStates;
    std::vector<std::type_index> trackers;
    for (std::size_t i = 0; i < blueprints.size(); ++i) {
        const std::shared_ptr<Ecs::Conditions::ICondition> probe = blueprints[i]->Create(std::string(), noStates);
        const auto* tracked = dynamic_cast<const Ecs::Conditions::IConditionWithTracker*>(probe.get());
        // Conditions without a tracker have no saved state to confuse, so a model may repeat them
        // freely.
        if (tracked == nullptr) {
            continue;
        }
        const std::type_index tracker = tracked->TrackerType();
        if (std::find(trackers.begin(), trackers.end(), tracker) != trackers.end()) {
            // The blueprint at index i is taken to belong to the model's condition at index i, so
            // the factory has to keep the order and the count of the model's list.
            const auto& data = *model.conditions[i];
            // With tracked kinds A, B, A the first two passes store A and B, and the third finds A
            // again and throws. The message names the data's own type text, or its class name when
            // that text is empty.
            throw Kestrel::InvalidOperationException(
                fmt::format("The inhabitant \"{}\" has two conditions of the tracked kind {}: only one per "
                            "inhabitant is supported",
                            model.Id(), data.type.empty() ? Kestrel::ShortTypeName(typeid(data)) : data.type));
        }
        trackers.push_back(tracker);
    }
}

InhabitantCanvas* CanvasOf(const InhabitantCanvasComponent& component) { return component.view.Get(); }

}  // namespace

InhabitantSpawnSystem::InhabitantSpawnSystem(std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditionsFactory,
                                             std::shared_ptr<Ecs::Actions::ActionsFactory> actionsFactory,
                                             std::shared_ptr<Kestrel::Di::Instantiator> instantiator)
    : conditionsFactory_(std::move(conditionsFactory)),
      actionsFactory_(std::move(actionsFactory)),
      instantiator_(std::move(instantiator)) {}

// The canvas filter is built here for Dispose. InhabitantCreatedFrame is registered for removal at
// the Cleanup order, which leaves the late animation system time to see it.
void InhabitantSpawnSystem::OnAwake() {
    SpawnSystem::OnAwake();
    Kestrel::Ecs::World& world = *World();
    canvases_ = &world.Filter().With<InhabitantCanvasComponent>().Build();
    Ecs::Extensions::RegisterOneFrameFilter<InhabitantCreatedFrame>(world,
                                                                    Ecs::Common::OneFrame::CleanupOrder::Cleanup);
}

// Works as well when OnAwake never ran, as canvases_ is then still null. The loop needs the world
// and its stash, so it comes before the base disposal.
void InhabitantSpawnSystem::Dispose() {
    if (World() != nullptr && canvases_ != nullptr) {
        auto& canvases = World()->GetStash<InhabitantCanvasComponent>();
        for (const Entity entity : *canvases_) {
            if (InhabitantCanvas* canvas = CanvasOf(canvases.Get(entity))) {
                canvas->HideMessagePopup();
                Kestrel::Engine::Object::Destroy(&canvas->GetGameObject());
            }
        }
    }
    SpawnSystem::Dispose();
}

// The data is taken by value, and the model's shared pointer is copied, so both stay valid while
// the coroutine is suspended.
Kestrel::Task<InhabitantTemplate> InhabitantSpawnSystem::CreateTemplate(Inhabitant data,
                                                                        Kestrel::CancellationToken token) {
    const std::shared_ptr<InhabitantDataModel> model = data.model;
    auto conditionsLoad = conditionsFactory_->CreateSpecificationAsync(model->conditions, token);
    auto conditions = co_await conditionsLoad;
    // Checked between the two loads: a refused model throws here, before the load of its actions
    // starts.
    CheckTrackedKinds(*model, conditions);
    auto actionsLoad = actionsFactory_->CreateAsync(model->actions, token);
    auto actions = co_await actionsLoad;
    co_return InhabitantTemplate{model->conditionNotCompleteMessage, model->conditionCompleteMessage,
                                 model->performDuration,            std::move(conditions),
                                 std::move(actions),                model->completeMessageDelay};
}

// Used when there is no saved record: the empty StateDTO gives the conditions nothing to restore.
void InhabitantSpawnSystem::CreateRuntimeComponent(const Inhabitant& data, const InhabitantTemplate& objectTemplate,
                                                   Entity entity) {
    SetUp(data, objectTemplate, StateDTO(), entity);
}

void InhabitantSpawnSystem::CreateRuntimeComponent(const Inhabitant& data, const InhabitantTemplate& objectTemplate,
                                                   const InhabitantState& objectState, Entity entity) {
    if (objectState.isPerformed) {
        // Rescued already: the cleanup destroys the scene object, so it never comes back.
        Kestrel::Ecs::World& world = *World();
        // The game object is the one field the cleanup reads from this component. Together with
        // DestroyEntityFlag it makes the entity match the filter of InhabitantCleanupSystem; there
        // is no InhabitantView, which that system allows for.
        InhabitantComponent removed;
        removed.gameObject = data.gameObject;
        world.GetStash<InhabitantComponent>().Set(entity, std::move(removed));
        world.GetStash<Ecs::Common::OneFrame::DestroyEntityFlag>().TryAdd(entity);
        // Returning before SetUp keeps a rescued inhabitant from getting conditions, actions,
        // messages or InhabitantCreatedFrame, so it isn't animated on its way out.
        return;
    }
    SetUp(data, objectTemplate, StateDTO(objectState.conditions), entity);
}

// Shared end of both spawn paths, which differ only in the condition states they pass. It throws
// if the canvas can't be made.
void InhabitantSpawnSystem::SetUp(const Inhabitant& data, const InhabitantTemplate& objectTemplate,
                                  const StateDTO& states, Entity entity) {
    Kestrel::Ecs::World& world = *World();
    const std::string& modelId = data.model->Id();
    // Checked before anything is set, so that a broken object leaves nothing half made.
    InhabitantCanvas* prefab = data.inhabitantCanvas.Get();
    if (prefab == nullptr) {
        throw Kestrel::InvalidOperationException(
            fmt::format("The inhabitant \"{}\" has no canvas template", modelId));
    }
    const Kestrel::Di::ObjectPtr copy = instantiator_->Container().InstantiatePrefab(
        Kestrel::Engine::EngineObjectModel::ObjectPtrOf(prefab->GetGameObject()));
    Kestrel::Engine::GameObject* canvasObject = Kestrel::Engine::EngineObjectModel::GameObjectOf(copy);
    InhabitantCanvas* canvas = canvasObject != nullptr ? canvasObject->GetComponent<InhabitantCanvas>() : nullptr;
    if (canvas == nullptr) {
        // A copy without the component has no entity to own it, and Dispose finds canvases through
        // InhabitantCanvasComponent, so it must be destroyed here before the throw.
        if (canvasObject != nullptr) {
            Kestrel::Engine::Object::DestroyImmediate(canvasObject);
        }
        throw Kestrel::InvalidOperationException(
            fmt::format("The inhabitant \"{}\": its canvas template has no InhabitantCanvas", modelId));
    }

    // The entity must already carry its WorldObjectComponent: the unique id from it is what the
    // conditions are created under, and saving uses the same id.
    const std::string& uniqueId = world.GetStash<Stages::WorldObjectComponent>().Get(entity).uniqueId;
    std::vector<std::shared_ptr<Ecs::Conditions::ICondition>> conditions =
        conditionsFactory_->CreateCondition(uniqueId, objectTemplate.conditions, states);
    // The component gets its own copy of the vector while the loop below walks the local one, so
    // whatever OnAdd does to the world can't disturb the iteration. Both vectors point to the same
    // condition objects, and OnAdd already finds the component in place.
    world.GetStash<Ecs::Conditions::ConditionComponent>().Set(entity, Ecs::Conditions::ConditionComponent{conditions});
    for (const auto& condition : conditions) {
        condition->OnAdd(world, entity);
    }
    world.GetStash<Ecs::Actions::ActionComponent>().Set(
        entity, Ecs::Actions::ActionComponent{objectTemplate.actions, entity});

    canvas->HideMessagePopup();
    world.GetStash<InhabitantMessage>().Set(
        entity, InhabitantMessage{objectTemplate.conditionNotCompleteMessage.duration,
                                  objectTemplate.conditionNotCompleteMessage.cooldown, 0, 0});
    canvas->SetMessage(objectTemplate.conditionNotCompleteMessage.text);
    world.GetRequest<UI::PinCanvasRequest>().Publish(
        UI::PinCanvasRequest{entity.Id(), data.canvasPoint, canvas->Rectangle(), data.zoomOutOffset});

    // From here on Dispose can find the canvas through its filter and destroy it.
    world.GetStash<InhabitantCanvasComponent>().Set(entity, InhabitantCanvasComponent{canvas});
    world.GetStash<InhabitantView>().Set(
        entity, InhabitantView{data.animator, data.liftAnimationDuration, data.liftAnimationDelay, data.liftHeight,
                               data.hint, data.skinRoot, data.activationZoneVisual, data.backpack,
                               data.flyToSettings, data.activeMet, data.activeUnmet});
    InhabitantComponent inhabitant;
    inhabitant.id = modelId;
    inhabitant.conditionNotCompleteMessage = objectTemplate.conditionNotCompleteMessage;
    inhabitant.conditionCompleteMessage = objectTemplate.conditionCompleteMessage;
    inhabitant.completeMessageDelay = objectTemplate.completeMessageDelay;
    inhabitant.performDuration = objectTemplate.performDuration;
    inhabitant.collisionTarget = data.collisionTarget;
    inhabitant.gameObject = data.gameObject;
    inhabitant.navmeshCut = data.navmeshCut;
    // Progress starts from zero at every spawn: the saved record holds the condition states and
    // isPerformed, but no partly finished rescue.
    inhabitant.performProgress = 0;
    world.GetStash<InhabitantComponent>().Set(entity, std::move(inhabitant));

    // Set after the view, since the animation's filter for new inhabitants asks for both.
    world.GetStash<InhabitantCreatedFrame>().TryAdd(entity);
    // Its messages run only once the activation of placed objects gives it IsActive. An object the
    // scene made active asks for it at once: nothing else would activate a placed object later.
    auto& active = world.GetStash<Ecs::Common::Activation::IsActive>();
    if (active.Has(entity)) {
        active.Remove(entity);
        world.GetStash<Ecs::Common::Activation::ActivateEntityFlag>().TryAdd(entity);
    }
}

// --- Animation ---

namespace {

int Hash(const char* name) { return Kestrel::Engine::Animator::StringToHash(name); }

// An empty reference is ignored, so callers may pass optional objects such as the backpack
// unchecked.
void SetActive(const Kestrel::Engine::Ref<Kestrel::Engine::GameObject>& object, bool active) {
    if (Kestrel::Engine::GameObject* target = object.Get()) {
        target->SetActive(active);
    }
}

// The rescued figure's flight, after the lift delay; it ends with the stage or the inhabitant's
// object, and then leaves the backpack as it is.
Kestrel::Task<> FlyAsync(Kestrel::Engine::Ref<Kestrel::Engine::Transform> skinRoot,
                         Kestrel::Engine::Ref<Kestrel::Engine::Transform> flyTo,
                         Kestrel::Engine::Ref<Kestrel::Engine::GameObject> backpack, float delay,
                         std::shared_ptr<Utils::AnimationFollowComponent> flight,
                         Kestrel::CancellationToken stageToken, Kestrel::CancellationToken objectToken) {
    // Whichever token is cancelled first ends the flight. The linked source lives in the
    // coroutine's frame and so lasts as long as the waits that use its token.
    Kestrel::CancellationTokenSource linked =
        Kestrel::CancellationTokenSource::CreateLinkedTokenSource(stageToken, objectToken);
    const Kestrel::CancellationToken token = linked.Token();
    // With a delay of 0.5 the flight waits half a second of delta time; with 0 or less it goes on
    // at once. Cancellation during the wait comes back as a bool instead of an exception.
    if (delay > 0) {
        const bool cancelled = co_await Kestrel::Delay(std::chrono::duration<float>(delay),
                                                       Kestrel::DelayType::DeltaTime, token)
                                   .SuppressCancellation();
        if (cancelled) {
            co_return;
        }
    }
    // Needed for the path without a delay, where nothing has looked at the token yet.
    if (token.IsCancellationRequested()) {
        co_return;
    }
    SetActive(backpack, true);
    // Resolved after the wait, because either object may have gone in the meantime.
    Kestrel::Engine::Transform* moved = skinRoot.Get();
    Kestrel::Engine::Transform* target = flyTo.Get();
    if (moved == nullptr || target == nullptr) {
        co_return;
    }
    try {
        // The start position is read now, so the flight begins where the figure stands after the
        // delay. The flight object is held by the coroutine's own shared pointer until the move
        // ends.
        auto move = flight->Follow(*moved, moved->Position(), *target, token);
        co_await move;
    } catch (const Kestrel::OperationCanceledException&) {
        co_return;
    }
    // Covers a move that returns normally although the token was cancelled: only a completed
    // flight hides the backpack.
    if (!token.IsCancellationRequested()) {
        SetActive(backpack, false);
    }
}

}  // namespace

InhabitantAnimationSystem::InhabitantAnimationSystem(Kestrel::CancellationToken stageToken)
    : stageToken_(std::move(stageToken)) {}

void InhabitantAnimationSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    created_ = &world.Filter().With<InhabitantView>().With<InhabitantCreatedFrame>().Build();
    // ConditionsMetFlag alone would match for as long as the conditions stay met; asking for
    // ConditionsUpdatedFrame too limits the trigger to updates in which they were evaluated.
    met_ = &world.Filter()
                .With<InhabitantView>()
                .With<Ecs::Conditions::ConditionsMetFlag>()
                .With<Ecs::Conditions::ConditionsUpdatedFrame>()
                .Build();
    lifted_ = &world.Filter().With<InhabitantView>().With<InhabitantLiftFrame>().Build();
}

void InhabitantAnimationSystem::OnUpdate(float) {
    // Function-local statics, so the names are hashed once, on the first update, and reused by
    // later ones.
    static const int liftTrigger = Hash("liftTrigger");
    static const int metConditionsTrigger = Hash("metConditionsTrigger");
    static const int hasConditions = Hash("hasConditions");
    Kestrel::Ecs::World& world = *World();
    auto& views = world.GetStash<InhabitantView>();
    auto& metFlags = world.GetStash<Ecs::Conditions::ConditionsMetFlag>();
    // Sets the starting look. The bool is inverted: an inhabitant whose conditions are already met
    // gets "hasConditions" false and its met particles.
    for (const Entity entity : *created_) {
        const InhabitantView& view = views.Get(entity);
        const bool met = metFlags.Has(entity);
        if (Utils::AnimatorStateChanger* animator = view.animator.Get()) {
            animator->SetBool(hasConditions, !met);
        }
        view.SetParticlesState(met);
    }
    // A new inhabitant can match this filter in the same update. It then gets the bool first and
    // the trigger second, and the particles are set to the same state twice.
    for (const Entity entity : *met_) {
        const InhabitantView& view = views.Get(entity);
        if (Utils::AnimatorStateChanger* animator = view.animator.Get()) {
            animator->SetTrigger(metConditionsTrigger);
        }
        view.SetParticlesState(true);
    }
    for (const Entity entity : *lifted_) {
        const InhabitantView& view = views.Get(entity);
        if (Utils::AnimatorStateChanger* animator = view.animator.Get()) {
            animator->SetTrigger(liftTrigger);
        }
        SetActive(view.backpack, true);
        Lift(entity, view);
    }
}

// Starts one of two movements and returns at once; neither is awaited here.
void InhabitantAnimationSystem::Lift(Entity entity, const InhabitantView& view) {
    Kestrel::Engine::Transform* skinRoot = view.skinRoot.Get();
    if (skinRoot == nullptr) {
        return;
    }
    // The lift and the flight end with the inhabitant's object as well as with the stage.
    Kestrel::CancellationToken objectToken;
    // If the component or its object is missing, the token stays a default one and the stage token
    // is left to end the movement.
    if (const InhabitantComponent* inhabitant = World()->GetStash<InhabitantComponent>().TryGet(entity)) {
        if (Kestrel::Engine::GameObject* object = inhabitant->gameObject.Get()) {
            objectToken = Kestrel::Engine::GetCancellationTokenOnDestroy(*object);
        }
    }
    if (view.HasFlyToPoint()) {
        // The flight gets its own copy of the animation component on the heap, since it runs on
        // after this call and must not depend on the view reference.
        auto flight = std::make_shared<Utils::AnimationFollowComponent>(view.flyToSettings.flightAnimationComponent);
        FlyAsync(view.skinRoot, view.flyToSettings.flyTo, view.backpack, view.liftAnimationDelay, std::move(flight),
                 stageToken_, objectToken)
            .Forget();
        return;
    }
    // Copied so that the completion callback holds its own reference; the view may be gone by the
    // time the tween ends.
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> backpack = view.backpack;
    // The target height is absolute and fixed now: a figure at y 1 with a lift height of 2 rises
    // to y 3, whatever happens during the delay.
    auto tween = Kestrel::Tween::MoveY(*skinRoot, skinRoot->Position().y + view.liftHeight, view.liftAnimationDuration)
                     .SetDelay(view.liftAnimationDelay)
                     .OnComplete([backpack] { SetActive(backpack, false); });
    // Registered once per token, so either the stage or the object can kill the tween on its own.
    Kestrel::Tween::KillOnCancel(tween, stageToken_);
    Kestrel::Tween::KillOnCancel(tween, objectToken);
}

// --- Saving ---

InhabitantSerializationSystem::InhabitantSerializationSystem(
    std::shared_ptr<Stages::IStageStateRepository> repository,
    std::shared_ptr<Stages::CurrentStageProvider> stageProvider)
    : repository_(std::move(repository)), stageProvider_(std::move(stageProvider)) {}

void InhabitantSerializationSystem::OnAwake() {
    dirty_ = &World()
                  ->Filter()
                  .With<InhabitantComponent>()
                  .With<Stages::WorldObjectComponent>()
                  .With<Ecs::Database::IsDirtyFlag>()
                  .Build();
}

void InhabitantSerializationSystem::OnUpdate(float) {
    if (dirty_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    const std::string stageId = stageProvider_->Id().value_or(std::string());
    auto& worldObjects = world.GetStash<Stages::WorldObjectComponent>();
    auto& conditionStash = world.GetStash<Ecs::Conditions::ConditionComponent>();
    auto& performed = world.GetStash<InhabitantPerformedComponent>();
    auto& dirty = world.GetStash<Ecs::Database::IsDirtyFlag>();
    // Entities are collected first and lose their flag after the loop, because removing
    // IsDirtyFlag changes the very filter being walked.
    std::vector<Entity> written;
    for (const Entity entity : *dirty_) {
        written.push_back(entity);
        const Stages::WorldObjectComponent& worldObject = worldObjects.Get(entity);
        const bool isPerformed = performed.Has(entity);
        std::vector<std::shared_ptr<World::ConditionState>> states;
        if (const auto* conditions = conditionStash.TryGet(entity)) {
            // Untracked conditions are skipped: tracked, plain, tracked gives two states. As the
            // template check allows one condition per tracked kind, a state can be matched to its
            // condition by class on loading.
            for (const auto& condition : conditions->conditions) {
                if (auto* tracked = dynamic_cast<Ecs::Conditions::IConditionWithTracker*>(condition.get())) {
                    states.push_back(tracked->GetCurrentState(entity));
                }
            }
        }
        std::shared_ptr<World::WorldObjectState> existing;
        if (repository_->TryGetObjectState(stageId, worldObject.modelId, worldObject.uniqueId, existing) && existing) {
            if (auto* record = dynamic_cast<InhabitantState*>(existing.get())) {
                // The stored record is changed in place, and its old states are replaced as a
                // whole, not merged.
                record->conditions = std::move(states);
                record->isPerformed = isPerformed;
            } else if (loggedClashes_.emplace(stageId, worldObject.uniqueId).second) {
                // The set's key is the pair of stage and unique id, and emplace reports true just
                // for a new pair. The same id in another stage is therefore logged separately.
                Kestrel::Engine::Debug::LogError(fmt::format(
                    "Stage \"{}\": the record under the unique id \"{}\" is \"{}\", not \"{}\"; it is left as it is",
                    stageId, worldObject.uniqueId, existing->type, InhabitantState::TypeName));
            }
        } else {
            // Reached when there is no record, or when the lookup succeeds with a null one. The
            // record is filled before the repository gets it.
            auto record = std::make_shared<InhabitantState>(worldObject.modelId, worldObject.uniqueId);
            record->conditions = std::move(states);
            record->isPerformed = isPerformed;
            repository_->AddObjectState(stageId, std::move(record));
        }
    }
    // Entities with a clashing record lose the flag too, otherwise they would be tried again on
    // every update.
    for (const Entity entity : written) {
        dirty.Remove(entity);
    }
}

// --- Cleanup ---

void InhabitantCleanupSystem::OnAwake() {
    filter_ = &World()->Filter().With<InhabitantComponent>().With<Ecs::Common::OneFrame::DestroyEntityFlag>().Build();
}

void InhabitantCleanupSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& inhabitants = world.GetStash<InhabitantComponent>();
    auto& views = world.GetStash<InhabitantView>();
    for (const Entity entity : *filter_) {
        // An inhabitant that was already rescued when it spawned has no view, hence TryGet here
        // and Get for the component the filter guarantees.
        if (InhabitantView* view = views.TryGet(entity)) {
            view->flyToSettings.flightAnimationComponent.Dispose();
        }
        // The object may already be gone. Destroying it also cancels its destroy token, which ends
        // a flight or lift still tied to it.
        if (Kestrel::Engine::GameObject* object = inhabitants.Get(entity).gameObject.Get()) {
            Kestrel::Engine::Object::Destroy(object);
        }
    }
}

}  // namespace Cobbleton::Units
