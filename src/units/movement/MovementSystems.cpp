/*
 * Carries the joystick's direction into the player's movement and keeps animation and current tile
 * in step with it. The joystick system writes point and isMoving to MovementComponent; the process
 * system turns point into an agent target and a rotation, the animation system reads isMoving, and
 * the tile system uses isMoving to decide which units need a lookup. The stick's two axes stay in
 * x and y of point until the process system lays them on the ground's x and z.
 */
#include "units/movement/MovementSystems.h"

#include "input/controls/ControlsMap.h"
#include "platform/engine/input/InputActions.h"
#include "platform/engine/math/Vector2.h"
#include "platform/nav/engine/AvoidanceControllerComponent.h"
#include "platform/nav/engine/PathFollowerComponent.h"
#include "quests/ChangeTileEvent.h"
#include "quests/QuestEventHandler.h"
#include "stages/components/TileViewFinder.h"
#include "units/animation/UnitAnimator.h"
#include "world/ControlledByPlayer.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Units {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::Vector3;

void MovementInitializeSystem::OnAwake() {
    auto& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<StopMovingFrame>(world,
                                                             Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    Ecs::Extensions::RegisterOneFrameFilter<StartMovingFrame>(world,
                                                              Ecs::Common::OneFrame::CleanupOrder::Cleanup);
}

PlayerJoystickMovementSystem::PlayerJoystickMovementSystem(
    std::shared_ptr<Kestrel::Input::ControlsMap> controls)
    : controls_(std::move(controls)) {}

void PlayerJoystickMovementSystem::OnAwake() {
    filter_ = &World()->Filter().With<ControlledByPlayer>().With<MovementComponent>().Build();
}

void PlayerJoystickMovementSystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    const Kestrel::Engine::Vector2 stick =
        controls_ ? controls_->JoystickMovement().Movement().ReadValue<Kestrel::Engine::Vector2>()
                  : Kestrel::Engine::Vector2();
    auto& blocks = World()->GetStash<MovementBlockFlag>();
    filter_->ForEachHolding(
        World()->GetStash<MovementComponent>(), [&](Entity entity, MovementComponent& movement) {
            // A blocked unit gets a zero point too, not just isMoving off, so no old direction is
            // left for when the block ends.
            movement.isMoving = stick.x * stick.x + stick.y * stick.y > 0 && !blocks.Has(entity);
            movement.point = movement.isMoving ? Vector3(stick.x, stick.y, 0) : Vector3::Zero();
        });
}

// The stick's y goes to world z and the height is kept. From (2, 0, 3) with point (0.6, 0.8) and
// speed 5 the target is (5, 0, 7).
Vector3 PlayerMovementProcessSystem::SteeringTarget(Vector3 position, Vector3 point, float speed) {
    return {position.x + point.x * speed, position.y + 0 * speed, position.z + point.y * speed};
}

void PlayerMovementProcessSystem::OnAwake() {
    // Blocked units are not in the filter, so they are neither steered, turned nor paused here.
    filter_ = &World()
                   ->Filter()
                   .With<ControlledByPlayer>()
                   .Extend<MovementAgentAspect>()
                   .Without<MovementBlockFlag>()
                   .Build();
}

void PlayerMovementProcessSystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    auto& aspects = World()->GetAspectFactory<MovementAgentAspect>();
    for (const Entity entity : *filter_) {
        const MovementAgentAspect unit = aspects.Get(entity);
        const MovementComponent& movement = unit.Movement();
        // The squared length is compared, so a point shorter than about 0.00001 counts as no
        // steering. Leaving here also keeps a zero point out of LookRotation.
        if (movement.point.SqrMagnitude() < 9.99999944e-11f) {
            unit.PauseMovement();
            continue;
        }
        unit.ResumeMovement();
        const float speed = movement.speed;
        auto* follower = unit.UnitAgent().Path();
        const bool hasFollower = follower != nullptr && follower->HasFollower();
        Kestrel::Engine::Transform* transform = unit.UnitTransform().Transform();
        // The follower's position wins over the transform's; with neither, the target is counted
        // from the origin.
        const Vector3 position =
            hasFollower ? follower->Position() : (transform != nullptr ? transform->Position() : Vector3());
        const Vector3 target = SteeringTarget(position, movement.point, speed);
        // Without an avoidance controller no target is set and the unit is only turned.
        if (auto* rvo = unit.UnitAgent().RVO()) {
            rvo->SetTarget(target, speed, speed, target);
        }
        // Height is left at 0, so the unit turns on the ground plane without tilting.
        const Vector3 facing(movement.point.x * speed, 0, movement.point.y * speed);
        if (hasFollower) {
            follower->SetRotation(Kestrel::Engine::Quaternion::LookRotation(facing));
        } else if (transform != nullptr) {
            transform->SetRotation(Kestrel::Engine::Quaternion::LookRotation(facing));
        }
    }
}

void MovementAnimationSystem::OnAwake() {
    filter_ = &World()->Filter().With<MovementComponent>().With<UnitAnimator>().Build();
}

void MovementAnimationSystem::OnUpdate(float deltaTime) {
    if (filter_->IsEmpty()) {
        return;
    }
    filter_->ForEachHolding(World()->GetStash<MovementComponent>(), World()->GetStash<UnitAnimator>(),
                            [deltaTime](Entity, MovementComponent& movement, UnitAnimator& animator) {
                                animator.SetLocomotionMovement(movement.isMoving ? 1.0f : 0.0f, deltaTime);
                                animator.SetIsMoving(movement.isMoving);
                            });
}

CurrentTileSystem::CurrentTileSystem(std::shared_ptr<Stages::TileViewFinder> tileFinder,
                                     std::shared_ptr<Quest::QuestEventHandler> questEvents)
    : tileFinder_(std::move(tileFinder)), questEvents_(std::move(questEvents)) {}

void CurrentTileSystem::OnAwake() {
    units_ = &World()->Filter().Extend<MovementAgentAspect>().Build();
    requests_ = &World()->Filter().Extend<MovementAgentAspect>().With<UpdateCurrentTileRequest>().Build();
}

// A still unit that has a tile is skipped, since steering has not carried it off that tile. A
// teleport moves a unit without isMoving, so the second pass looks up requested units regardless.
void CurrentTileSystem::OnUpdate(float) {
    auto& aspects = World()->GetAspectFactory<MovementAgentAspect>();
    if (!units_->IsEmpty()) {
        for (const Entity entity : *units_) {
            const MovementAgentAspect unit = aspects.Get(entity);
            if (!unit.Movement().isMoving && !unit.CurrentTile().IsEmpty()) {
                continue;
            }
            TryUpdateTile(unit);
        }
    }
    if (!requests_->IsEmpty()) {
        auto& requests = World()->GetStash<UpdateCurrentTileRequest>();
        for (const Entity entity : *requests_) {
            TryUpdateTile(aspects.Get(entity));
            // The request is dropped even when no tile was found; a still unit without a tile is
            // then retried by the first pass.
            requests.Remove(entity);
        }
    }
}

// When no tile is found the last known one stays, so crossing a gap and returning to the same tile
// raises no event.
void CurrentTileSystem::TryUpdateTile(const MovementAgentAspect& unit) {
    Kestrel::Engine::Transform* transform = unit.UnitTransform().Transform();
    if (transform == nullptr || !tileFinder_) {
        return;
    }
    Stages::TileView* tile = tileFinder_->GetTile(transform->Position(), MaxTileDistance);
    CurrentTileComponent& current = unit.CurrentTile();
    if (tile == nullptr || tile == current.tile.Get()) {
        return;
    }
    // Stored before the event is fired, so a handler that reads the component finds the new tile.
    current.tile = Kestrel::Engine::Ref<Stages::TileView>(tile);
    if (questEvents_) {
        questEvents_->FireEvent(Quest::ChangeTileEvent{unit.entity, tile->Id()});
    }
}

}  // namespace Cobbleton::Units
