/*
 * Chooses targets around the units the player controls and turns units toward the targets they
 * hold. The assigning pass reads the entities in a player unit's collision frame and compares
 * squared distances; a hostile candidate that passes the checks both competes to be the player's
 * target and has its own target reconsidered. Target changes go through
 * TargetComponent::UpdateTarget, which keeps the chasers sets in step, while the attack range
 * flags are written here. The turning pass chooses nothing: it reads the current target and
 * reports through LookAtTargetFlag.
 */
#include "combat/targeting/TargetingSystems.h"

#include <limits>

#include "combat/attack/AttackComponent.h"
#include "combat/health/IsDeadFlag.h"
#include "combat/death/DeathComponents.h"
#include "combat/targeting/LookAtTargetFlag.h"
#include "combat/targeting/RotateToTarget.h"
#include "combat/targeting/TargetingComponents.h"
#include "units/collision/CollisionComponents.h"
#include "units/movement/MovementComponents.h"
#include "world/ControlledByPlayer.h"
#include "world/common/PhysicsComponent.h"
#include "world/common/TransformComponent.h"

namespace Cobbleton::Combat {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::Vector3;

namespace {

// A unit without physics counts as a point, so it adds nothing to the reach.
float RadiusOf(Kestrel::Ecs::World& world, Entity entity) {
    const auto* physics = world.GetStash<Ecs::Common::PhysicsComponent>().TryGet(entity);
    return physics != nullptr ? physics->radius : 0.0f;
}

// On false `position` is left untouched, so a caller must leave before using it.
bool PositionOf(Kestrel::Ecs::World& world, Entity entity, Vector3& position) {
    const auto* transform = world.GetStash<Ecs::Common::TransformComponent>().TryGet(entity);
    if (transform == nullptr || transform->Transform() == nullptr) {
        return false;
    }
    position = transform->Position();
    return true;
}

float Squared(float value) { return value * value; }

}  // namespace

void TargetAssignSystem::OnAwake() {
    filter_ = &World()
                   ->Filter()
                   .With<Units::CollisionUpdateFrame>()
                   .With<TeamComponent>()
                   .With<Units::ControlledByPlayer>()
                   .Build();
}

void TargetAssignSystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& collisions = world.GetStash<Units::CollisionUpdateFrame>();
    auto& teams = world.GetStash<TeamComponent>();
    auto& ignorable = world.GetStash<IgnorableTargetFlag>();
    auto& dead = world.GetStash<IsDeadFlag>();
    auto& dying = world.GetStash<ShouldDieFlag>();
    auto& attacks = world.GetStash<AttackComponent>();
    filter_->ForEachHolding(collisions, teams, [&](Entity player, Units::CollisionUpdateFrame& frame, TeamComponent& team) {
        Vector3 playerPosition;
        // A player unit without a position keeps its earlier target and range flag.
        if (!PositionOf(world, player, playerPosition)) {
            return;
        }
        const Entity playerTeam = team.team;
        const float playerRadius = RadiusOf(world, player);
        const auto* attack = attacks.TryGet(player);
        // With no attack the reach is 0, and a candidate then counts only when the two radii touch
        // or overlap.
        const float reach = attack != nullptr ? attack->range : 0.0f;
        float best = std::numeric_limits<float>::max();
        // Stays the null entity when nothing qualifies or there is no collision list, and
        // UpdateTarget then clears the old target.
        Entity next;
        if (frame.activeCollision != nullptr) {
            for (const Entity candidate : *frame.activeCollision) {
                // Has to come before the lookups below, which use the stashes of this world.
                if (!candidate.IsAlive() || candidate.World() != &world) {
                    continue;
                }
                const TeamComponent* other = teams.TryGet(candidate);
                if (other == nullptr || other->team == playerTeam) {
                    continue;
                }
                // Candidates skipped here also miss the enemy update below, so they keep whatever
                // target they had.
                if (ignorable.Has(candidate) || dead.Has(candidate) || dying.Has(candidate)) {
                    continue;
                }
                Vector3 position;
                if (!PositionOf(world, candidate, position)) {
                    continue;
                }
                const Vector3 offset{position.x - playerPosition.x, position.y - playerPosition.y,
                                     position.z - playerPosition.z};
                // Squared, with height included, so the limits it is compared with are squared
                // too.
                const float distance = offset.x * offset.x + offset.y * offset.y + offset.z * offset.z;
                const float bounds = RadiusOf(world, candidate) + playerRadius;
                // With a reach of 2 and two radii of 0.5 the limit is 3 squared, so a candidate at
                // a squared distance of 9 still counts. Of two equally near candidates the first
                // one listed stays.
                const bool isCandidate = distance < best && distance <= Squared(reach + bounds);
                // Runs outside the player's reach as well, because the enemy decides by its own
                // radii.
                UpdatePlayerTargetForEnemies(candidate, player, distance, bounds);
                if (isCandidate) {
                    next = candidate;
                    best = distance;
                }
            }
        }
        TargetComponent::UpdateTarget(world, player, next);
        // UpdateTarget returns early for an unchanged target and never raises this flag, so it is
        // set here on each pass.
        if (TargetComponent* target = world.GetStash<TargetComponent>().TryGet(player)) {
            target->isInAttackRange = next.IsAlive();
        }
    });
}

// Only a hostile unit that seeks targets and has a target of its own takes part; anything else
// is judged as the player's candidate alone.
void TargetAssignSystem::UpdatePlayerTargetForEnemies(Entity enemy, Entity player, float distance, float bounds) {
    Kestrel::Ecs::World& world = *World();
    const TargetSeeker* seeker = world.GetStash<TargetSeeker>().TryGet(enemy);
    TargetComponent* target = world.GetStash<TargetComponent>().TryGet(enemy);
    if (seeker == nullptr || target == nullptr) {
        return;
    }
    // Lowered first, so that both early returns below leave it false.
    target->isInAttackRange = false;
    // With an interest radius of 10, an aggression radius of 5 and bounds of 1, a squared distance
    // above 121 drops the target, up to 36 takes the player, and anything between keeps what the
    // enemy has. The gap stops the target from flickering at one border.
    if (distance > Squared(seeker->radiusOfInterest + bounds)) {
        TargetComponent::UpdateTarget(world, enemy, {});
        return;
    }
    if (distance > Squared(seeker->radiusOfAggression + bounds)) {
        return;
    }
    TargetComponent::UpdateTarget(world, enemy, player);
    // The enemy's own reach decides here, not the player's.
    const auto* attack = world.GetStash<AttackComponent>().TryGet(enemy);
    const float reach = attack != nullptr ? attack->range : 0.0f;
    // UpdateTarget may have added components elsewhere; look the target up again.
    world.GetStash<TargetComponent>().Get(enemy).isInAttackRange = distance <= Squared(reach + bounds);
}

void TargetingSystem::OnAwake() {
    filter_ = &World()->Filter().With<LookAtTargetFlag>().With<TargetComponent>().Build();
}

void TargetingSystem::OnUpdate(float deltaTime) {
    if (filter_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& flags = world.GetStash<LookAtTargetFlag>();
    auto& transforms = world.GetStash<Ecs::Common::TransformComponent>();
    auto& rotations = world.GetStash<Units::RotationComponent>();
    filter_->ForEachHolding(flags, world.GetStash<TargetComponent>(),
                            [&](Entity unit, LookAtTargetFlag& flag, TargetComponent& target) {
                                Vector3 targetPosition;
                                // Return at once after the removal: `flag` refers to the component
                                // just removed.
                                if (!target.HasCurrentTarget() ||
                                    !PositionOf(world, target.current, targetPosition)) {
                                    flags.Remove(unit);
                                    return;
                                }
                                const auto* transform = transforms.TryGet(unit);
                                // Without a transform the request stays and is tried again on the
                                // next update.
                                if (transform == nullptr || transform->Transform() == nullptr) {
                                    return;
                                }
                                if (!flag.isSmoothRotation) {
                                    transform->SetRotation(InstantRotateToTarget(
                                        transform->Position(), transform->Rotation(), targetPosition));
                                    // The flag is not removed on completion, so the unit goes on
                                    // following its target until the request is taken away.
                                    flag.isComplete = true;
                                    return;
                                }
                                const auto* rotation = rotations.TryGet(unit);
                                // Starts as the present rotation because SmoothRotateToTarget
                                // writes nothing when the unit already faces the target.
                                Kestrel::Engine::Quaternion turned = transform->Rotation();
                                // A speed of 3 and a deltaTime of 0.1 turn the unit by at most 0.3
                                // radians. A step that turns reports false even when it arrives,
                                // so completion shows on a later update. Without a
                                // RotationComponent the heading does not change.
                                flag.isComplete = SmoothRotateToTarget(
                                    transform->Position(), transform->Forward(), targetPosition,
                                    rotation != nullptr ? rotation->speed : 0.0f, deltaTime, turned);
                                transform->SetRotation(turned);
                            });
}

}  // namespace Cobbleton::Combat
