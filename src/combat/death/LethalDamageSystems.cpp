/*
 * Carries a killing blow from the damage entity to the unit it damages, and settles whether that
 * unit explodes. LethalDamageSystem writes the death request, ExplosiveDeathHitSystem marks units
 * that already hold one, and ExplosiveDeathSystem takes the mark off where the recorded source
 * does not allow it. The systems share nothing but components on the unit, so they have to run in
 * that order: a mark is given only if the request is already there.
 */
#include "combat/death/LethalDamageSystems.h"

#include <algorithm>

#include "combat/components/DamageComponents.h"
#include "combat/death/DeathComponents.h"

namespace Cobbleton::Combat {

using Kestrel::Ecs::Entity;

void LethalDamageSystem::OnAwake() {
    filter_ = &World()->Filter().With<Hit>().With<Damage>().With<IsLethalDamageFlag>().Build();
}

void LethalDamageSystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& requests = world.GetStash<ShouldDieFlag>();
    auto& lucky = world.GetStash<LuckyHit>();
    auto& luckyDeaths = world.GetStash<ShouldDieFromLuckyHitFlag>();
    auto& enemyHits = world.GetStash<EnemyHit>();
    filter_->ForEachHolding(world.GetStash<Hit>(), world.GetStash<Damage>(), [&](Entity entity, Hit& hit, Damage& damage) {
        const Entity unit = damage.applier;
        // Has also sees requests set earlier in this loop. With two lethal damages on one unit,
        // the second changes nothing, not even the lucky or enemy data, so those details describe
        // the same blow as the request.
        if (!unit.IsAlive() || requests.Has(unit)) {
            return;
        }
        requests.Set(unit, {hit.sourceId, hit.sourceType});
        if (lucky.Has(entity)) {
            luckyDeaths.TryAdd(unit);
        }
        if (const EnemyHit* enemyHit = enemyHits.TryGet(entity)) {
            // The braces make a copy before Set runs, because enemyHit points into the stash being
            // written, and adding to it may move its contents.
            enemyHits.Set(unit, EnemyHit{*enemyHit});
        }
    });
}

void ExplosiveDeathHitSystem::OnAwake() {
    filter_ = &World()->Filter().With<Damage>().With<IsLethalDamageFlag>().With<ExplosiveDeathHit>().Build();
}

void ExplosiveDeathHitSystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& requests = world.GetStash<ShouldDieFlag>();
    auto& explosions = world.GetStash<ShouldDieWithExplosion>();
    filter_->ForEachHolding(world.GetStash<Damage>(), [&](Entity, Damage& damage) {
        // The request may come from another blow. If "a" killed first and an explosive "b" is also
        // lethal, the unit is marked, but ExplosiveDeathSystem then compares its keys with "a".
        if (damage.applier.IsAlive() && requests.Has(damage.applier)) {
            explosions.TryAdd(damage.applier);
        }
    });
}

void ExplosiveDeathSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    defuse_ = &world.Filter().With<ShouldDieWithExplosion>().Without<ExplosiveDeathKeys>().Build();
    keyed_ = &world.Filter().With<ExplosiveDeathKeys>().With<ShouldDieWithExplosion>().With<ShouldDieFlag>().Build();
}

void ExplosiveDeathSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& explosions = world.GetStash<ShouldDieWithExplosion>();
    if (!defuse_->IsEmpty()) {
        for (const Entity unit : *defuse_) {
            explosions.Remove(unit);
        }
    }
    if (keyed_->IsEmpty()) {
        return;
    }
    keyed_->ForEachHolding(world.GetStash<ExplosiveDeathKeys>(), world.GetStash<ShouldDieFlag>(),
                           [&](Entity unit, ExplosiveDeathKeys& keys, ShouldDieFlag& request) {
                               const auto& list = keys.explosiveKeys;
                               // The match is on the whole id, and an empty key list matches
                               // nothing, so such a unit dies without an explosion.
                               if (std::find(list.begin(), list.end(), request.sourceId) == list.end()) {
                                   explosions.Remove(unit);
                               }
                           });
}

}  // namespace Cobbleton::Combat
