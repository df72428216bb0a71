/*
 * Gives features one typed handle on a unit in place of ten separate stash lookups.
 * OnGetAspectFactory caches the stashes of one world, Extend narrows a filter to entities that
 * carry the needed components, and the accessors then read the current entity's components through
 * the cached pointers. The accessors work only after the caching step and on an entity that has
 * the component.
 */
#pragma once

#include "combat/attack/AttackComponent.h"
#include "combat/health/HealthComponent.h"
#include "combat/modifications/ModificationStorage.h"
#include "combat/targeting/TargetingComponents.h"
#include "platform/ecs/World.h"
#include "units/canvas/UnitCanvasView.h"
#include "units/movement/MovementComponents.h"
#include "units/stats/StatsComponents.h"
#include "world/common/TransformComponent.h"
#include "world/common/UnitAgent.h"
#include "world/common/animations/AnimatorClipTimings.h"

namespace Cobbleton::Units {

// The typed view over one unit entity that other features read a unit through.
struct UnitAspect : Kestrel::Ecs::Aspect {
    // Const covers the view only: the reference is mutable, and a write through it changes the
    // entity's own component.
    UnitStatsComponent& Stats() const { return stats->Get(entity); }
    Combat::AttackComponent& Attack() const { return attack->Get(entity); }
    Combat::TeamComponent& Team() const { return team->Get(entity); }
    Ecs::Common::TransformComponent& Transform() const { return transform->Get(entity); }
    // UnitFactory::Create sets this component near its end, once the canvas copy exists, so a unit
    // still being built doesn't match Extend yet.
    UnitCanvasComponent& Canvas() const { return canvas->Get(entity); }
    Combat::HealthComponent& Health() const { return health->Get(entity); }
    Combat::TargetComponent& Target() const { return target->Get(entity); }
    Ecs::Common::UnitAgent& Agent() const { return agent->Get(entity); }
    Combat::ModificationStorage& Modifications() const { return modifications->Get(entity); }
    Ecs::Common::Animations::AnimatorClipTimings& Timings() const { return timings->Get(entity); }

    // The pointers belong to the world passed in, so an aspect prepared here must not be used with
    // entities of another world.
    void OnGetAspectFactory(Kestrel::Ecs::World& world) {
        stats = &world.GetStash<UnitStatsComponent>();
        attack = &world.GetStash<Combat::AttackComponent>();
        team = &world.GetStash<Combat::TeamComponent>();
        transform = &world.GetStash<Ecs::Common::TransformComponent>();
        canvas = &world.GetStash<UnitCanvasComponent>();
        health = &world.GetStash<Combat::HealthComponent>();
        target = &world.GetStash<Combat::TargetComponent>();
        agent = &world.GetStash<Ecs::Common::UnitAgent>();
        modifications = &world.GetStash<Combat::ModificationStorage>();
        timings = &world.GetStash<Ecs::Common::Animations::AnimatorClipTimings>();
    }

    // Asks for fourteen components though only ten have accessors: critical hit, evasion, defense
    // and movement are required but must be read from their own stashes. UnitFactory::Create sets
    // all fourteen, and an entity that loses one of them drops out of the filter. A new accessor
    // needs its type here, a pointer below and a line in OnGetAspectFactory.
    static void Extend(Kestrel::Ecs::FilterBuilder& builder) {
        builder.With<UnitStatsComponent>()
            .With<Combat::HealthComponent>()
            .With<Combat::AttackComponent>()
            .With<Combat::CriticalHitComponent>()
            .With<Combat::EvasionComponent>()
            .With<Combat::DefenseComponent>()
            .With<MovementComponent>()
            .With<Ecs::Common::TransformComponent>()
            .With<Combat::TeamComponent>()
            .With<UnitCanvasComponent>()
            .With<Combat::TargetComponent>()
            .With<Ecs::Common::UnitAgent>()
            .With<Combat::ModificationStorage>()
            .With<Ecs::Common::Animations::AnimatorClipTimings>();
    }

    // These pointers don't own the stashes and stay null until OnGetAspectFactory runs.
    Kestrel::Ecs::Stash<UnitStatsComponent>* stats = nullptr;
    Kestrel::Ecs::Stash<Combat::AttackComponent>* attack = nullptr;
    Kestrel::Ecs::Stash<Combat::TeamComponent>* team = nullptr;
    Kestrel::Ecs::Stash<Ecs::Common::TransformComponent>* transform = nullptr;
    Kestrel::Ecs::Stash<UnitCanvasComponent>* canvas = nullptr;
    Kestrel::Ecs::Stash<Combat::HealthComponent>* health = nullptr;
    Kestrel::Ecs::Stash<Combat::TargetComponent>* target = nullptr;
    Kestrel::Ecs::Stash<Ecs::Common::UnitAgent>* agent = nullptr;
    Kestrel::Ecs::Stash<Combat::ModificationStorage>* modifications = nullptr;
    Kestrel::Ecs::Stash<Ecs::Common::Animations::AnimatorClipTimings>* timings = nullptr;
};

}  // namespace Cobbleton::Units
