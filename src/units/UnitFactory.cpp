/*
 * Builds a unit from its model's template entity and takes it apart again. Create copies a random
 * object template, takes the entity that the copy's provider holds, fills in its components from
 * the template and the starting stats, then adds a canvas and asks for it to be pinned. A failure
 * on the way destroys what was made and rethrows. UnitDisposer removes the canvas, the scene
 * object and the entity of a finished unit.
 */
#include "units/UnitFactory.h"

#include <fmt/format.h>

#include "combat/attack/AttackComponent.h"
#include "combat/health/HealthComponent.h"
#include "combat/modifications/ModificationStorage.h"
#include "combat/targeting/TargetingComponents.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/lifetime/DestroyToken.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "ui/canvas/PinCanvasRequest.h"
#include "units/Unit.h"
#include "units/canvas/UnitCanvasView.h"
#include "units/fsm/FiniteStateMachine.h"
#include "units/movement/MovementComponents.h"
#include "units/stats/StatsComponents.h"
#include "world/common/EffectsComponent.h"
#include "world/common/PhysicsComponent.h"
#include "world/common/TransformComponent.h"
#include "world/common/UnitAgent.h"
#include "world/common/animations/AnimatorClipTimings.h"

namespace Cobbleton::Units {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::EngineObjectModel;
using Kestrel::Engine::GameObject;

// The canvas template is read from the settings at each Create, so it may be loaded after the
// factory is built.
UnitFactory::UnitFactory(std::shared_ptr<Kestrel::Di::Instantiator> instantiator,
                         std::shared_ptr<UnitSettings> settings)
    : instantiator_(std::move(instantiator)), settings_(std::move(settings)) {}

// Either returns a fully equipped entity or throws with the copies and the entity removed, so the
// caller has nothing to clean up.
Entity UnitFactory::Create(Kestrel::Ecs::World& world, const UnitCreationData& data,
                           Kestrel::Engine::Vector3 position, Kestrel::Engine::Quaternion rotation,
                           Entity team) {
    // This check and the next two come before anything is instantiated, which is why they can
    // throw outside the try block.
    const UnitTemplate* unitTemplate = world.GetStash<UnitTemplate>().TryGet(data.Template());
    if (unitTemplate == nullptr) {
        throw Kestrel::InvalidOperationException(
            fmt::format("Unit \"{}\": its template entity has no UnitTemplate", data.id));
    }
    if (unitTemplate->unitPrefabVariants.empty()) {
        throw Kestrel::InvalidOperationException(
            fmt::format("Unit \"{}\": its template has no object template variant", data.id));
    }
    // Drawn once and kept, since a second call could return another variant than the one checked.
    const std::shared_ptr<UnitProvider> prefab = unitTemplate->UnitPrefab();
    if (!prefab) {
        throw Kestrel::InvalidOperationException(
            fmt::format("Unit \"{}\": an object template variant is none", data.id));
    }

    // The pose is set from the callback inside the instantiation, so it is already in place when
    // the copy is returned.
    const Kestrel::Di::ObjectPtr copy = instantiator_->Container().InstantiatePrefab(
        EngineObjectModel::ObjectPtrOf(prefab->GetGameObject()), nullptr,
        [&](const Kestrel::Di::ObjectPtr& held) {
            GameObject* object = EngineObjectModel::GameObjectOf(held);
            object->GetTransform().SetPosition(position);
            object->GetTransform().SetRotation(rotation);
        });
    GameObject* unitObject = EngineObjectModel::GameObjectOf(copy);
    UnitProvider* provider = unitObject != nullptr ? unitObject->GetComponent<UnitProvider>() : nullptr;
    // The entity comes from the copy's provider and isn't created here. A missing copy or provider
    // leaves a default entity, which the aliveness check below is there to reject.
    Entity entity = provider != nullptr ? provider->GetEntity() : Entity{};
    // Declared outside the try block so that the handler can see it; it stays null until a view
    // has been found.
    UnitCanvasView* canvasView = nullptr;
    try {
        if (!world.IsAlive(entity)) {
            throw Kestrel::InvalidOperationException(fmt::format(
                "Unit \"{}\": its object template made no entity in world \"{}\"", data.id, world.Name()));
        }
        // Refers to the component in its stash and is used down to the pin request, so nothing in
        // between may remove or replace the entity's Unit.
        const Unit& unit = world.GetStash<Unit>().Get(entity);

        world.GetStash<UnitComponent>().Set(entity, {});
        world.GetStash<UnitLifecycleTokens>().Set(
            entity, {Kestrel::Engine::GetCancellationTokenOnDestroy(*unitObject)});
        world.GetStash<Combat::ModificationStorage>().Set(entity, {});
        world.GetStash<Combat::TeamComponent>().Set(entity, {team});

        const Stats& stats = data.stats;
        world.GetStash<Ecs::Common::TransformComponent>().Set(entity, {unit.unitTransform});
        world.GetStash<MovementComponent>().Set(
            entity, {Kestrel::Engine::Vector3::Zero(), stats.movementSpeed, false});
        world.GetStash<RotationComponent>().Set(entity, {stats.rotationSpeed});
        // A template may have no capsule; the physics component is then created with a null
        // collider and radius 0.
        Kestrel::Engine::CapsuleCollider* capsule = unit.unitAgent.capsuleCollider.Get();
        world.GetStash<Ecs::Common::PhysicsComponent>().Set(
            entity,
            Ecs::Common::PhysicsComponent::Create(capsule, capsule != nullptr ? capsule->Radius() : 0));
        UnitAnimator animator;
        animator.settings = unit.unitAnimator;
        world.GetStash<UnitAnimator>().Set(entity, std::move(animator));
        world.GetStash<CurrentTileComponent>().Set(entity, {});
        Ecs::Common::UnitAgent agent;
        agent.settings = unit.unitAgent;
        world.GetStash<Ecs::Common::UnitAgent>().Set(entity, std::move(agent));
        Ecs::Common::Animations::AnimatorClipTimings timings;
        for (const auto& timing : unit.unitClipTimings) {
            // emplace refuses a key already present, so two timings with the same key fail the
            // creation instead of the second being dropped silently.
            if (!timings.baseTimings.emplace(timing.key, timing).second) {
                throw Kestrel::InvalidOperationException(
                    fmt::format("Unit \"{}\": the clip timing \"{}\" is given twice", data.id, timing.key));
            }
        }
        world.GetStash<Ecs::Common::Animations::AnimatorClipTimings>().Set(entity, std::move(timings));
        Ecs::Common::EffectsComponent effects;
        effects.settings = unit.unitEffects;
        world.GetStash<Ecs::Common::EffectsComponent>().Set(entity, std::move(effects));

        // Three separate copies of the starting stats, equal at first, so a change to one leaves
        // the others as they were.
        world.GetStash<UnitStatsComponent>().Set(entity, {stats, stats, stats});
        world.GetStash<StatModifierStorage>().Set(entity, {});
        // Units start at full health: with stats.health 80, both values are 80 and the canvas is
        // first drawn at 80 of 80.
        world.GetStash<Combat::HealthComponent>().Set(entity, {stats.health, stats.health});
        world.GetStash<Combat::AttackComponent>().Set(entity, {});
        world.GetStash<Combat::EvasionComponent>().Set(entity, {});
        world.GetStash<Combat::DefenseComponent>().Set(entity, {});
        world.GetStash<Combat::CriticalHitComponent>().Set(entity, {});

        // The state object is shared by all units of the model, so data that belongs to one unit
        // has no place in it.
        world.GetStash<FiniteStateMachine>().Set(entity, {unitTemplate->state});
        world.GetStash<Combat::TargetComponent>().Set(entity, {});
        // The state machine is only flagged for initialization; no state is entered during
        // creation.
        world.GetStash<ShouldInitializeFsmFlag>().Set(entity, {});

        if (!settings_ || !settings_->unitCanvasTemplate) {
            throw Kestrel::InvalidOperationException(
                fmt::format("Unit \"{}\": the unit settings give no canvas template", data.id));
        }
        const Kestrel::Di::ObjectPtr canvasCopy = instantiator_->Container().InstantiatePrefab(
            EngineObjectModel::ObjectPtrOf(settings_->unitCanvasTemplate->GetGameObject()));
        GameObject* canvasObject = EngineObjectModel::GameObjectOf(canvasCopy);
        canvasView = canvasObject != nullptr ? canvasObject->GetComponent<UnitCanvasView>() : nullptr;
        if (canvasView == nullptr) {
            // The handler knows the canvas only through its view, so a copy without one has to be
            // destroyed here or it would stay in the scene.
            if (canvasObject != nullptr) {
                Kestrel::Engine::Object::DestroyImmediate(canvasObject);
            }
            throw Kestrel::InvalidOperationException(
                fmt::format("Unit \"{}\": the canvas template has no UnitCanvasView", data.id));
        }
        const auto& health = world.GetStash<Combat::HealthComponent>().Get(entity);
        canvasView->SetHealthValues(health.currentHealth, health.maxHealth);
        world.GetStash<UnitCanvasComponent>().Set(entity, {canvasView, unit.canvasPoint});
        // Published last, so a failure in an earlier step leaves no pin request for a unit that
        // has been rolled back.
        world.GetRequest<UI::PinCanvasRequest>().Publish(
            {entity.Id(), unit.canvasPoint, canvasView->Rectangle(), 0});
        return entity;
    } catch (...) {
        // The canvas copy wasn't parented to the unit object, so it needs its own destruction.
        // Immediate destruction clears both half-built objects before the exception reaches the
        // caller.
        if (canvasView != nullptr) {
            Kestrel::Engine::Object::DestroyImmediate(&canvasView->GetGameObject());
        }
        if (unitObject != nullptr) {
            Kestrel::Engine::Object::DestroyImmediate(unitObject);
        }
        world.DisposeEntity(entity);
        // Rethrows the original exception with its type and message intact.
        throw;
    }
}

// Each step is optional, so an entity without a canvas or transform is accepted. Components are
// read before the entity is disposed, because they go with it.
void UnitDisposer::Dispose(Kestrel::Ecs::World& world, Entity entity) {
    if (UnitCanvasComponent* canvas = world.GetStash<UnitCanvasComponent>().TryGet(entity)) {
        // The view may already be gone while the component remains; there is then nothing to
        // destroy.
        if (UnitCanvasView* view = canvas->view.Get()) {
            Kestrel::Engine::Object::Destroy(&view->GetGameObject());
        }
    }
    if (auto* transform = world.GetStash<Ecs::Common::TransformComponent>().TryGet(entity)) {
        transform->Destroy();
    }
    // Checked after the scene object's destruction, so an entity that is no longer alive by then
    // isn't disposed again.
    if (world.IsAlive(entity)) {
        world.DisposeEntity(entity);
    }
}

}  // namespace Cobbleton::Units
