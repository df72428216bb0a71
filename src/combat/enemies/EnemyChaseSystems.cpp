/*
 * Carries an enemy from being hit to its agent's commands through components that the systems here
 * share. A hit gives the enemy a target and a timed chase effect, and a separate countdown takes
 * that effect away. The target is then turned into a movement point, a reach distance and a pause
 * or resume, and the last step sends the point and speed to the agent. That step reads the point
 * the process step writes, so a new point reaches the agent in the same frame only when the
 * process system runs first.
 */
#include "combat/enemies/EnemyChaseSystems.h"

#include <algorithm>

#include "combat/attack/AttackComponent.h"
#include "combat/components/CombatComponents.h"
#include "combat/components/DamageComponents.h"
#include "combat/targeting/TargetingComponents.h"
#include "units/components/MovementAgentAspect.h"
#include "units/fsm/FiniteStateMachine.h"

namespace Cobbleton::Combat {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::Vector3;
using Units::MovementAgentAspect;

void AggressionEffectSystem::OnAwake() { filter_ = &World()->Filter().With<AggressionEffectComponent>().Build(); }

void AggressionEffectSystem::OnUpdate(float deltaTime) {
    if (filter_->IsEmpty()) {
        return;
    }
    auto& effects = World()->GetStash<AggressionEffectComponent>();
    for (const Entity entity : *filter_) {
        AggressionEffectComponent& effect = effects.Get(entity);
        // With 0.5 left and frames of 0.2 the time goes to 0.3, 0.1 and -0.1, so the effect is
        // removed in the third frame. An effect set with a time of 0 goes at the first update that
        // sees it.
        effect.remainTime -= deltaTime;
        if (effect.remainTime <= 0) {
            effects.Remove(entity);
        }
    }
}

void EnemyDamageSystem::OnAwake() {
    filter_ = &World()->Filter().With<EnemyUnitComponent>().With<DamageTakenFrame>().Build();
}

void EnemyDamageSystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& blocks = world.GetStash<Units::FiniteStateMachineBlockFlag>();
    auto& effects = world.GetStash<AggressionEffectComponent>();
    auto& seekers = world.GetStash<TargetSeeker>();
    auto& damages = world.GetStash<DamageTakenFrame>();
    for (const Entity enemy : *filter_) {
        blocks.Remove(enemy);
        const TargetSeeker* seeker = seekers.TryGet(enemy);
        // The time is set, not added: a hit with 2 seconds left of a 5 second chase makes it 5
        // again, not 7. An enemy without a TargetSeeker gets 0, which the next countdown ends.
        effects.Set(enemy, {seeker != nullptr ? seeker->chaseTimeAfterHit : 0.0f});
        TargetComponent::UpdateTarget(world, enemy, damages.Get(enemy).attacker);
    }
}

void EnemyMovementProcessSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // Stopped enemies stay in this filter: a halted enemy must match it once its block is gone, or
    // nothing here would resume its movement.
    process_ = &world.Filter()
                    .Extend<MovementAgentAspect>()
                    .With<TargetComponent>()
                    .With<EnemyUnitComponent>()
                    .Without<Units::MovementBlockFlag>()
                    .Build();
    block_ = &world.Filter()
                  .Extend<MovementAgentAspect>()
                  .With<TargetComponent>()
                  .With<EnemyUnitComponent>()
                  .With<Units::MovementBlockFlag>()
                  .Without<Units::IsStoppedFlag>()
                  .Build();
    agents_ = &world.Filter()
                   .Extend<MovementAgentAspect>()
                   .With<TargetComponent>()
                   .With<EnemyUnitComponent>()
                   .Without<Units::IsStoppedFlag>()
                   .Build();
}

// Writes the movement point, pauses or resumes the unit and sets the distance at which the agent
// counts as arrived. The base reach is the larger of attack range and own radius, plus the
// target's radius. With range 2, own radius 0.5, target radius 0.5 and the target 6 away, Follow
// gives 2.5 and Halt gives 6.
void EnemyMovementProcessSystem::Chase(Entity entity, Rule rule) {
    Kestrel::Ecs::World& world = *World();
    const MovementAgentAspect unit = world.GetAspectFactory<MovementAgentAspect>().Get(entity);
    const TargetComponent& target = world.GetStash<TargetComponent>().Get(entity);
    const Vector3 own = unit.UnitTransform().Position();
    // Without a living target the enemy's own position becomes the point, so no old goal is left
    // for the destination system to send. The early return keeps the agent's last reach distance.
    if (!target.current.IsAlive()) {
        unit.Movement().point = own;
        unit.PauseMovement();
        return;
    }
    const AttackComponent* attack = world.GetStash<AttackComponent>().TryGet(entity);
    float reach = std::max(attack != nullptr ? attack->range : 0.0f, unit.Physics().radius);
    const auto* targetTransform = world.GetStash<Ecs::Common::TransformComponent>().TryGet(target.current);
    // A living target without a transform gives the enemy's own position as the goal, so the
    // distance used by Halt is then 0.
    const Vector3 goal = targetTransform != nullptr ? targetTransform->Position() : own;
    unit.Movement().point = goal;
    const auto* targetBody = world.GetStash<Ecs::Common::PhysicsComponent>().TryGet(target.current);
    const float targetRadius = targetBody != nullptr ? targetBody->radius : 0.0f;
    if (rule == Rule::Follow) {
        reach += targetRadius;
        unit.ResumeMovement();
    } else {
        // The reach is never less than the present distance, so the agent is already within reach
        // of its goal and has no way left to go.
        reach = std::max(Vector3::Distance(goal, own), reach + targetRadius);
        unit.PauseMovement();
    }
    unit.UnitAgent().SetEndReachDistance(reach);
}

void EnemyMovementProcessSystem::OnUpdate(float) {
    if (agents_->IsEmpty() && block_->IsEmpty() && process_->IsEmpty()) {
        return;
    }
    // Runs for these enemies in each update, because the point is a copy of the target's position
    // and has to be renewed as the target moves.
    for (const Entity entity : *process_) {
        Chase(entity, Rule::Follow);
    }
    // Halting adds IsStoppedFlag, which takes the enemy out of the block filter: it halts once.
    for (const Entity entity : *block_) {
        Chase(entity, Rule::Halt);
    }
    auto& aspects = World()->GetAspectFactory<MovementAgentAspect>();
    // The agent turns the enemy by itself only while it moves; an enemy standing still leaves its
    // facing to others. Stopped enemies are not in this filter, so this loop does not touch their
    // moving state.
    for (const Entity entity : *agents_) {
        const MovementAgentAspect unit = aspects.Get(entity);
        const bool moving = unit.UnitAgent().IsMoving();
        unit.Movement().isMoving = moving;
        unit.UnitAgent().AllowAutoRotation(moving);
    }
}

void EnemyMovementDestinationSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // No TargetComponent is asked for here, so an enemy without one is still sent to whatever
    // point its movement holds.
    move_ = &world.Filter()
                 .Extend<MovementAgentAspect>()
                 .With<EnemyUnitComponent>()
                 .Without<Units::MovementBlockFlag>()
                 .Build();
    stop_ = &world.Filter()
                 .Extend<MovementAgentAspect>()
                 .With<EnemyUnitComponent>()
                 .With<Units::StopMovingFrame>()
                 .Build();
}

void EnemyMovementDestinationSystem::OnUpdate(float) {
    auto& aspects = World()->GetAspectFactory<MovementAgentAspect>();
    for (const Entity entity : *move_) {
        const MovementAgentAspect unit = aspects.Get(entity);
        unit.UnitAgent().SetMaxSpeed(unit.Movement().speed);
        unit.UnitAgent().SetDestination(unit.Movement().point);
    }
    // An enemy with StopMovingFrame and no movement block is in both filters. This loop has to
    // come second, so that the destination at its own position replaces the one just set.
    for (const Entity entity : *stop_) {
        const MovementAgentAspect unit = aspects.Get(entity);
        unit.UnitAgent().SetDestination(unit.UnitTransform().Position());
    }
}

}  // namespace Cobbleton::Combat
