/*
 * Carries a unit from its death request to the disposal of its entity, in three systems that hand
 * over to each other through components. UnitDeathSystem answers ShouldDieFlag by blocking the
 * unit and hiding its canvas. UnitDecaySystem lowers units that hold UnitDecaying and, once the
 * corpse time is up, trades that component for ShouldDestroyUnitFlag. UnitDestroySystem takes that
 * flag as its cue to dismantle what belongs to the unit, with the entity itself last. The systems
 * keep no per-unit state of their own, so a unit's stage can be read from its components.
 */
#include "units/death/UnitDeathSystems.h"

#include "combat/attack/AttackProcess.h"
#include "combat/death/DeathComponents.h"
#include "combat/targeting/TargetingComponents.h"
#include "platform/engine/objects/GameObject.h"
#include "ui/canvas/EntityCanvas.h"
#include "units/ShouldDestroyUnitFlag.h"
#include "units/Unit.h"
#include "units/canvas/UnitCanvasView.h"
#include "units/death/UnitDecaying.h"
#include "units/fsm/FiniteStateMachine.h"
#include "units/movement/MovementComponents.h"
#include "units/player/PlayerFactory.h"
#include "world/common/PhysicsComponent.h"
#include "world/common/TransformComponent.h"
#include "world/common/UnitAgent.h"

namespace Cobbleton::Units {

using Kestrel::Ecs::Entity;

void UnitDeathSystem::OnAwake() {
    filter_ = &World()->Filter().With<UnitComponent>().With<Combat::ShouldDieFlag>().Build();
}

void UnitDeathSystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& movementBlocks = world.GetStash<MovementBlockFlag>();
    auto& attackBlocks = world.GetStash<Combat::AttackBlockFlag>();
    auto& thinkingBlocks = world.GetStash<FiniteStateMachineBlockFlag>();
    auto& targets = world.GetStash<Combat::TargetComponent>();
    auto& canvases = world.GetStash<UnitCanvasComponent>();
    auto& agents = world.GetStash<Ecs::Common::UnitAgent>();
    auto& physics = world.GetStash<Ecs::Common::PhysicsComponent>();
    for (const Entity unit : *filter_) {
        // The request is not removed here, so a unit comes through this loop on each update while
        // it keeps ShouldDieFlag. TryAdd allows for blocks that are already there, from an earlier
        // pass or another cause.
        movementBlocks.TryAdd(unit);
        attackBlocks.TryAdd(unit);
        thinkingBlocks.TryAdd(unit);
        if (Combat::TargetComponent* target = targets.TryGet(unit)) {
            target->ClearCurrent(world, unit);
        }
        if (const UnitCanvasComponent* canvas = canvases.TryGet(unit)) {
            if (UnitCanvasView* view = canvas->view.Get()) {
                view->SetActive(false);
            }
        }
        // The collider is switched off directly only for a unit that has no agent.
        if (Ecs::Common::UnitAgent* agent = agents.TryGet(unit)) {
            agent->Destroy();
        } else if (Ecs::Common::PhysicsComponent* body = physics.TryGet(unit)) {
            body->DisableCollider();
        }
    }
}

UnitDecaySystem::UnitDecaySystem(std::shared_ptr<UnitSettings> settings)
    : timeBeforeRemoveCorpse_(settings->timeBeforeRemoveCorpse), displacementY_(settings->displacementY) {}

void UnitDecaySystem::OnAwake() {
    filter_ = &World()->Filter().With<UnitDecaying>().Without<ShouldDestroyUnitFlag>().Build();
}

void UnitDecaySystem::OnUpdate(float deltaTime) {
    if (filter_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& decaying = world.GetStash<UnitDecaying>();
    auto& transforms = world.GetStash<Ecs::Common::TransformComponent>();
    auto& destroy = world.GetStash<ShouldDestroyUnitFlag>();
    // The height is set before the time advances, so the first update uses the curve's start. With
    // a corpse time of 2 s and steps of 0.5 s, progress runs 0, 0.25, 0.5, 0.75, and the fourth
    // update brings decayTime to 2 and marks the unit.
    filter_->ForEachHolding(decaying, [&](Entity unit, UnitDecaying& decay) {
        // A corpse time of 0 or less sinks to the curve's end at once (no division by it).
        const float progress = timeBeforeRemoveCorpse_ > 0 ? decay.decayTime / timeBeforeRemoveCorpse_ : 1.0f;
        // A unit without a usable transform is not moved but still ages, so it gets marked for
        // destruction all the same.
        if (const auto* transform = transforms.TryGet(unit); transform != nullptr && transform->Transform() != nullptr) {
            Kestrel::Engine::Vector3 position = transform->Position();
            // The curve's value replaces the height outright and is not added to it; x and z stay
            // as they are.
            position.y = displacementY_.Evaluate(progress);
            transform->SetPosition(position);
        }
        decay.decayTime += deltaTime;
        if (decay.decayTime >= timeBeforeRemoveCorpse_) {
            decaying.Remove(unit);
            destroy.TryAdd(unit);
        }
    });
}

UnitDestroySystem::UnitDestroySystem(std::shared_ptr<PlayerUnitDisposer> disposer) : disposer_(std::move(disposer)) {}

void UnitDestroySystem::OnAwake() {
    filter_ = &World()
                   ->Filter()
                   .With<ShouldDestroyUnitFlag>()
                   .With<Ecs::Common::TransformComponent>()
                   .With<UnitCanvasComponent>()
                   .With<Combat::TargetComponent>()
                   .Build();
}

void UnitDestroySystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& transforms = world.GetStash<Ecs::Common::TransformComponent>();
    auto& canvases = world.GetStash<UnitCanvasComponent>();
    auto& targets = world.GetStash<Combat::TargetComponent>();
    auto& unpin = world.GetRequest<UI::UnpinCanvasRequest>();
    for (const Entity unit : *filter_) {
        // Equipment and target are dealt with first, while the unit's entity and components still
        // exist to be looked up.
        if (disposer_ != nullptr) {
            disposer_->DisposeEquipment(world, unit);
        }
        if (Combat::TargetComponent* target = targets.TryGet(unit)) {
            target->ClearCurrent(world, unit);
        }
        if (Ecs::Common::TransformComponent* transform = transforms.TryGet(unit)) {
            transform->Destroy();
        }
        if (const UnitCanvasComponent* canvas = canvases.TryGet(unit)) {
            if (UnitCanvasView* view = canvas->view.Get()) {
                Kestrel::Engine::Object::Destroy(&view->GetGameObject());
            }
        }
        // The request carries the unit's id, not the entity, because it is handled after the
        // entity has been disposed.
        unpin.Publish(UI::UnpinCanvasRequest{unit.Id()}, true);
        if (unit.IsAlive()) {
            world.DisposeEntity(unit);
        }
    }
}

}  // namespace Cobbleton::Units
