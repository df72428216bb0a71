/*
 * Applies what a hit does beyond its plain damage: area blasts, injuries and slows. For a blast,
 * AreaHitRegistrySystem narrows the hit to its nearest damage entity, AreaEffectSystem turns that
 * entity into a detector of its own, and AreaHitEffectRegistrySystem decides which of the blast's
 * damages show the effect. Injuries and slows are timers on the damaged unit, started from markers
 * on damage entities. A slow also changes the unit's stats, through add and remove requests that
 * share one modifier id.
 */
#include "combat/effects/StatusEffectSystems.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "combat/components/CombatComponents.h"
#include "combat/components/DamageComponents.h"
#include "units/collision/CollisionComponents.h"
#include "units/collision/RecyclingAllocator.h"
#include "units/stats/StatsComponents.h"
#include "world/common/EntityRegistry.h"
#include "world/common/TransformComponent.h"
#include "world/common/oneframe/DestroyEntityFlag.h"
#include "world/common/animations/AnimatorClipTimings.h"

namespace Cobbleton::Combat {

using Ecs::Common::Animations::AnimatorClipTimings;
using Kestrel::Ecs::Entity;

using Ecs::Common::EntityRegistry;

void AreaHitRegistrySystem::OnAwake() {
    filter_ = &World()
                   ->Filter()
                   .With<AttackerPositionInfo>()
                   .With<AreaHit>()
                   .With<HitVisuals>()
                   .With<EntityRegistry>()
                   .Build();
}

void AreaHitRegistrySystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& damages = world.GetStash<Damage>();
    auto& areas = world.GetStash<AreaHit>();
    auto& visuals = world.GetStash<HitVisuals>();
    auto& registries = world.GetStash<EntityRegistry>();
    const auto& infos = world.GetStash<AttackerPositionInfo>();
    for (const Entity hit : *filter_) {
        EntityRegistry& registry = registries.Get(hit);
        // NearestDamage returns an index into the registry, and an empty registry has no entry to
        // index.
        if (registry.IsEmpty()) {
            continue;
        }
        // Held by value, because Clear() below empties the registry it is read from.
        const Entity kept = registry[NearestDamage(world, registry, infos.Get(hit).position)];
        for (std::size_t i = 0; i < registry.Count(); ++i) {
            if (registry[i] != kept && registry[i].IsAlive()) {
                // The other entities lose only their Damage and are not disposed here; systems
                // that filter on Damage then pass them by.
                damages.Remove(registry[i]);
            }
        }
        // With one entry left, whatever walks this registry later reaches the kept damage alone.
        registry.Clear();
        registry.Add(kept);
        if (kept.IsAlive()) {
            visuals.Set(kept, visuals.Get(hit));
            // Damage together with AreaHit is what AreaEffectSystem filters on, so this copy is
            // what hands the blast over to it.
            areas.Set(kept, areas.Get(hit));
        }
    }
}

void AreaEffectSystem::OnAwake() { filter_ = &World()->Filter().With<Damage>().With<AreaHit>().Build(); }

void AreaEffectSystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& damages = world.GetStash<Damage>();
    auto& areas = world.GetStash<AreaHit>();
    auto& visuals = world.GetStash<HitVisuals>();
    for (const Entity blast : *filter_) {
        // Centre, radius and the visuals flag are read out first, since the components they come
        // from are removed or overwritten below.
        const Entity centre = damages.Get(blast).applier;
        const float radius = areas.Get(blast).radius;
        const HitVisuals* shown = visuals.TryGet(blast);
        const bool closestOnly = shown != nullptr && shown->shouldDisableRepeatedHitVfx;
        // Without AreaHit and Damage the entity no longer matches this filter, so one hit bursts
        // once.
        areas.Remove(blast);
        // A damage entity normally goes with its frame. As a blast it has to stay until its new
        // detector has found units, so the pending destruction is withdrawn.
        world.GetStash<Ecs::Common::OneFrame::DestroyEntityFlag>().Remove(blast);
        damages.Remove(blast);
        visuals.Set(blast, {closestOnly});
        world.GetStash<AreaHitEffect>().Set(blast, {centre});
        world.GetStash<DestroyOnHitFlag>().TryAdd(blast);
        // Stays null when the centre has no transform; the caster then has nothing to follow and
        // the detector starts at the default vector.
        Kestrel::Engine::Transform* follow = nullptr;
        if (const auto* transform = world.GetStash<Ecs::Common::TransformComponent>().TryGet(centre)) {
            follow = transform->Transform();
        }
        const Units::CollisionDetectorSettings area(Units::CollisionDetection::RestrictedBox, radius,
                                                    Hit::DefaultHitLayer(), 180);
        // Ten blasts a frame would otherwise cost ten heap blocks: the casters' blocks are recycled.
        auto caster = std::allocate_shared<Units::TransformCaster>(
            Units::RecyclingAllocator<Units::TransformCaster>(), follow);
        Units::CollisionDetector detector = Units::CollisionDetector::Create(
            std::move(caster), {}, follow != nullptr ? follow->Position() : Kestrel::Engine::Vector3());
        detector.collisionAreas->push_back(area);
        world.GetStash<Units::CollisionDetector>().Set(blast, std::move(detector));
        world.GetStash<Units::CollisionUpdateFrame>().Set(blast, Units::CollisionUpdateFrame::Create());
        // The blast gathers its own damage entities here, and AreaHitEffectRegistrySystem walks
        // this registry.
        world.GetStash<EntityRegistry>().Set(blast, EntityRegistry::Create());
    }
}

void AreaHitEffectRegistrySystem::OnAwake() {
    filter_ = &World()
                   ->Filter()
                   .With<Hit>()
                   .With<AreaHitEffect>()
                   .With<HitVisuals>()
                   .With<EntityRegistry>()
                   .Build();
}

void AreaHitEffectRegistrySystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& visuals = world.GetStash<HitVisuals>();
    auto& registries = world.GetStash<EntityRegistry>();
    auto& damages = world.GetStash<Damage>();
    const auto& effects = world.GetStash<AreaHitEffect>();
    for (const Entity blast : *filter_) {
        const Entity centre = effects.Get(blast).mainTarget;
        const bool closestOnly = visuals.Get(blast).shouldDisableRepeatedHitVfx;
        const EntityRegistry& registry = registries.Get(blast);
        for (std::size_t i = 0; i < registry.Count(); ++i) {
            const Entity damage = registry[i];
            if (!damage.IsAlive()) {
                continue;
            }
            const Damage* dealt = damages.TryGet(damage);
            const bool isCentre = dealt != nullptr && dealt->applier == centre;
            // The centre gets false in either case, so it still shows the effect. With closestOnly
            // true the other units get true and stay without it; with closestOnly false nobody is
            // held back.
            visuals.Set(damage, {isCentre ? false : closestOnly});
        }
    }
}

void InjuryEffectSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    injured_ = &world.Filter().With<InjuryEffect>().Build();
    injuring_ = &world.Filter().With<Damage>().With<InjuryHit>().Build();
    missing_.OnAwake(world);
    // One buffer serves every lookup; keys that fit the reserved 64 characters are built without a
    // new allocation.
    key_.reserve(64);
}

void InjuryEffectSystem::OnUpdate(float deltaTime) {
    Kestrel::Ecs::World& world = *World();
    if (!injured_->IsEmpty()) {
        auto& injuries = world.GetStash<InjuryEffect>();
        // Running timers are counted down before new injuries are added, so a fresh one keeps its
        // full time until the next update. At 0.2 s a frame, 0.5 s goes to 0.3, 0.1 and -0.1, and
        // ends on the third countdown.
        for (const Entity unit : *injured_) {
            InjuryEffect& injury = injuries.Get(unit);
            injury.remainTime -= deltaTime;
            if (injury.remainTime <= 0) {
                injuries.Remove(unit);
            }
        }
    }
    if (injuring_->IsEmpty()) {
        return;
    }
    for (const Entity damage : *injuring_) {
        Injure(damage);
    }
}

// Finds how long the injury lasts from the unit's own clip timings: first under the prefix plus
// the hit's source id, then under the default key. Dead units and bosses are left alone, and a
// unit with neither timing gets a report and no injury.
void InjuryEffectSystem::Injure(Entity damage) {
    Kestrel::Ecs::World& world = *World();
    const Entity unit = world.GetStash<Damage>().Get(damage).applier;
    if (!unit.IsAlive() || world.GetStash<IsBossFlag>().Has(unit)) {
        return;
    }
    const Hit* hit = world.GetStash<Hit>().TryGet(damage);
    const AnimatorClipTimings* timings = world.GetStash<AnimatorClipTimings>().TryGet(unit);
    key_.assign(InjuryKeyPrefix);
    if (hit != nullptr) {
        key_.append(hit->sourceId);
    }
    bool exists = false;
    const Ecs::Common::Animations::ClipTiming* timing = timings != nullptr ? timings->GetTiming(key_, exists) : nullptr;
    if (!exists && timings != nullptr) {
        timing = timings->GetTiming(DefaultInjuryKey, exists);
    }
    if (!exists || timing == nullptr) {
        // A throw here would skip the frame's later damage and deaths.
        missing_.Report(unit, key_, "Отсутствует тайминг для ключа ");
        return;
    }
    const int type = static_cast<int>(hit != nullptr ? hit->sourceType : HitSourceType::Default);
    InjuryEffect& injury = world.GetStash<InjuryEffect>().TryAdd(unit);
    injury.injuryType = type;
    // Assigned, not added: a second injury restarts the timer and its type replaces the old one.
    // With 0.4 s left and a 1 s clip, the unit has 1 s, not 1.4 s.
    injury.remainTime = timing->duration;
}

void ActionSlowHitEffectSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    slowing_ = &world.Filter().With<Damage>().With<ActionSlowHit>().Build();
    pendingRemoves_ = &world.Filter().With<Units::RemoveStatModifierRequest>().Build();
}

// Turns a share into negative stat changes: movement as an absolute amount, attack speed as a
// fraction. At speed 5, a share of 0.3 gives -1.5 and -0.3, while stacks summing to 1.2 are held
// at 1 and give -5 and -1.
Units::Stats ActionSlowHitEffectSystem::Modifier(float slowPercentage, float movementSpeed) {
    // Stacks may sum past 1; a unit may stop but never walk backwards or attack at a negative pace.
    const float share = std::clamp(slowPercentage, 0.0f, 1.0f);
    Units::Stats modifier;
    modifier.movementSpeed = -(share * movementSpeed);
    modifier.attackSpeedPercentage = -share;
    return modifier;
}

void ActionSlowHitEffectSystem::OnUpdate(float) {
    if (slowing_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& slows = world.GetStash<ActionSlowHit>();
    auto& effects = world.GetStash<ActionSlowEffect>();
    for (const Entity damage : *slowing_) {
        const Entity unit = world.GetStash<Damage>().Get(damage).applier;
        if (!unit.IsAlive()) {
            continue;
        }
        const ActionSlowHit& slow = slows.Get(damage);
        ActionSlowEffect* effect = effects.TryGet(unit);
        if (slow.isStackable && effect != nullptr) {
            // The time is renewed even at the stack limit. With maxStacks 3 and 0.2 a hit, the
            // slow grows 0.2, 0.4, 0.6; a fourth hit only restarts the duration and sends no stat
            // request.
            effect->remainTime = slow.duration;
            if (effect->stackCount < slow.maxStacks) {
                ++effect->stackCount;
                effect->slowPercentage += slow.slowPercentage;
                Apply(unit, *effect);
            }
            continue;
        }
        // Reached by a first slow and by any that does not stack. It replaces the whole effect, so
        // a non-stackable hit on a unit with three stacks leaves one stack of its own strength.
        const ActionSlowEffect fresh{slow.duration, 1, slow.slowPercentage};
        effects.Set(unit, fresh);
        Apply(unit, fresh);
    }
}

void ActionSlowHitEffectSystem::Apply(Entity unit, const ActionSlowEffect& effect) {
    Kestrel::Ecs::World& world = *World();
    const Units::UnitStatsComponent* stats = world.GetStash<Units::UnitStatsComponent>().TryGet(unit);
    // A unit without stats still keeps the effect and its timer; only the stat change is left out.
    if (stats == nullptr) {
        return;
    }
    // A slow that ran out earlier in this frame asked to drop the modifier; the stats serve adds
    // before removes, so that request would take this slow's modifier away.
    if (!pendingRemoves_->IsEmpty()) {
        auto& removes = world.GetStash<Units::RemoveStatModifierRequest>();
        for (const Entity request : *pendingRemoves_) {
            const Units::RemoveStatModifierRequest& remove = removes.Get(request);
            // Both unit and id must match, so removals meant for other units or other modifiers
            // stay queued.
            if (remove.unit == unit && remove.modifierId == ModifierId) {
                world.DisposeEntity(request);
            }
        }
    }
    // The request carries the full summed slow, not just the stack added last.
    const Entity request = world.CreateEntity();
    world.GetStash<Units::AddStatModifierRequest>().Set(
        request, {ModifierId, unit, Modifier(effect.slowPercentage, stats->stats.movementSpeed)});
}

void ActionSlowEffectSystem::Process(Entity entity, ActionSlowEffect& effect, float deltaTime) {
    effect.remainTime -= deltaTime;
    if (effect.remainTime > 0) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    const Entity request = world.CreateEntity();
    // The shared id stands for the whole slow, so its stacks end together rather than one by one.
    world.GetStash<Units::RemoveStatModifierRequest>().Set(
        request, {ActionSlowHitEffectSystem::ModifierId, entity});
    world.GetStash<ActionSlowEffect>().Remove(entity);
}

}  // namespace Cobbleton::Combat
