#pragma once

#include "platform/ecs/Aspect.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/World.h"
#include "units/movement/MovementComponents.h"
#include "world/common/PhysicsComponent.h"
#include "world/common/TransformComponent.h"
#include "world/common/UnitAgent.h"

namespace Cobbleton::Units {

// The agent is paused (its first pause after a resume raised StopMovingFrame).
struct IsStoppedFlag {};
// One-frame: the unit's agent was resumed / paused this frame.
struct StartMovingFrame {};
struct StopMovingFrame {};

// A unit's movement agent: its navigation agent, steering, transform, collider and tile. As a
// filter extension it requires all five.
struct MovementAgentAspect : Kestrel::Ecs::Aspect {
    Ecs::Common::UnitAgent& UnitAgent() const { return agents->Get(entity); }
    MovementComponent& Movement() const { return movements->Get(entity); }
    Ecs::Common::TransformComponent& UnitTransform() const { return transforms->Get(entity); }
    Ecs::Common::PhysicsComponent& Physics() const { return physics->Get(entity); }
    CurrentTileComponent& CurrentTile() const { return tiles->Get(entity); }
    float& MovementSpeed() const { return Movement().speed; }

    // The agent may not move; the first pause since the last resume raises StopMovingFrame.
    void PauseMovement() const {
        UnitAgent().SetCanMove(false);
        if (!stopped->Has(entity)) {
            stopped->Add(entity);
            stopFrames->Set(entity, {});
        }
    }
    // The agent may move; resuming a paused agent raises StartMovingFrame.
    void ResumeMovement() const {
        UnitAgent().SetCanMove(true);
        if (stopped->Remove(entity)) {
            startFrames->Set(entity, {});
        }
    }

    void OnGetAspectFactory(Kestrel::Ecs::World& world) {
        agents = &world.GetStash<Ecs::Common::UnitAgent>();
        movements = &world.GetStash<MovementComponent>();
        transforms = &world.GetStash<Ecs::Common::TransformComponent>();
        physics = &world.GetStash<Ecs::Common::PhysicsComponent>();
        tiles = &world.GetStash<CurrentTileComponent>();
        stopped = &world.GetStash<IsStoppedFlag>();
        startFrames = &world.GetStash<StartMovingFrame>();
        stopFrames = &world.GetStash<StopMovingFrame>();
    }
    static void Extend(Kestrel::Ecs::FilterBuilder& builder) {
        builder.With<Ecs::Common::UnitAgent>()
            .With<MovementComponent>()
            .With<Ecs::Common::TransformComponent>()
            .With<Ecs::Common::PhysicsComponent>()
            .With<CurrentTileComponent>();
    }

    Kestrel::Ecs::Stash<Ecs::Common::UnitAgent>* agents = nullptr;
    Kestrel::Ecs::Stash<MovementComponent>* movements = nullptr;
    Kestrel::Ecs::Stash<Ecs::Common::TransformComponent>* transforms = nullptr;
    Kestrel::Ecs::Stash<Ecs::Common::PhysicsComponent>* physics = nullptr;
    Kestrel::Ecs::Stash<CurrentTileComponent>* tiles = nullptr;
    Kestrel::Ecs::Stash<IsStoppedFlag>* stopped = nullptr;
    Kestrel::Ecs::Stash<StartMovingFrame>* startFrames = nullptr;
    Kestrel::Ecs::Stash<StopMovingFrame>* stopFrames = nullptr;
};

}  // namespace Cobbleton::Units
