/*
 * Carries damage entities from their raw value to a loss of health. The modification systems share
 * one loop that hands each entity to Modify, where evasion takes the Damage component away and
 * defense lowers its value. DamageSystem then subtracts what is left, so it has to run after them.
 * Throughout, Damage.applier is the unit that is hurt, while the striker is known only through
 * Hit.entityId.
 */
#include "combat/battle/DamageSystems.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "combat/battle/HitSystems.h"
#include "combat/health/HealthComponent.h"
#include "units/stats/StatsComponents.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Combat {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::FilterBuilder;

void DamageModificationSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // GetFilter is virtual and can only narrow a filter that already asks for Damage. It is called
    // here and not in a constructor, where the override of a derived class would not be reached.
    FilterBuilder builder = world.Filter().With<Damage>();
    filter_ = &GetFilter(builder).Build();
    damages_ = &world.GetStash<Damage>();
    hits_ = &world.GetStash<Hit>();
    stats_ = &world.GetStash<Units::UnitStatsComponent>();
}

void DamageModificationSystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    // A Modify may take Damage away (evasion); the entity is then passed over.
    filter_->ForEachHolding(*hits_, *damages_,
                            [this](Entity entity, Hit& hit, Damage& damage) { Modify(entity, hit, damage); });
}

Units::UnitStatsComponent* DamageModificationSystem::GetStats(Entity entity) const {
    return stats_->TryGet(entity);
}

EvasionSystem::EvasionSystem(std::shared_ptr<Ecs::Randomizer::IRandomizer> randomizer)
    : randomizer_(std::move(randomizer)) {}

// Both components are looked for on the damage entity itself, not on the unit or on the hit that
// caused it.
FilterBuilder& EvasionSystem::GetFilter(FilterBuilder& builder) {
    return builder.Without<LuckyHit>().Without<IsLethalDamageFlag>();
}

void EvasionSystem::Modify(Entity entity, Hit&, Damage& damage) {
    const Units::UnitStatsComponent* stats = GetStats(damage.applier);
    if (stats == nullptr || !randomizer_->IsRolled(stats->modifiedStats.evasion)) {
        return;
    }
    // Without Damage the entity no longer matches DamageSystem, so no health is lost, while the
    // flag keeps a trace of the evasion. The damage reference must not be used after this line.
    damages_->Remove(entity);
    World()->GetStash<IsEvadedDamageFlag>().TryAdd(entity);
}

FilterBuilder& DefenseSystem::GetFilter(FilterBuilder& builder) {
    return builder.Without<LuckyHit>().Without<IsLethalDamageFlag>();
}

void DefenseSystem::Modify(Entity, Hit&, Damage& damage) {
    const Units::UnitStatsComponent* stats = GetStats(damage.applier);
    if (stats == nullptr) {
        return;
    }
    // Computed in 64 bits because a very low value minus a large defense would overflow an int. A
    // negative defense counts as 0 and so never adds damage. A value of 3 against a defense of 8
    // gives -5, which DamageSystem later raises to 0.
    const std::int64_t reduced = std::int64_t{damage.value} - std::max(stats->modifiedStats.defense, 0);
    damage.value = static_cast<int>(std::max<std::int64_t>(reduced, std::numeric_limits<int>::min()));
}

void DamageSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    filter_ = &world.Filter().With<Hit>().With<Damage>().Build();
    Ecs::Extensions::RegisterOneFrameFilter<HealthChangedFrame>(world,
                                                                Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    Ecs::Extensions::RegisterOneFrameFilter<DamageTakenFrame>(world,
                                                              Ecs::Common::OneFrame::CleanupOrder::Cleanup);
}

// Damage entities are applied one after another, each seeing the health the last one left. With 10
// health and hits of 7 and 5, the first leaves 3 and the second is cut to 3 and becomes lethal.
void DamageSystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& health = world.GetStash<HealthComponent>();
    auto& lethal = world.GetStash<IsLethalDamageFlag>();
    auto& inflicted = world.GetStash<InflictedDamage>();
    auto& changed = world.GetStash<HealthChangedFrame>();
    auto& taken = world.GetStash<DamageTakenFrame>();
    filter_->ForEachHolding(world.GetStash<Hit>(), world.GetStash<Damage>(),
                            [&](Entity entity, Hit& hit, Damage& damage) {
                                HealthComponent* h = health.TryGet(damage.applier);
                                // Once a unit is at 0, further damage entities of the same frame
                                // are passed over and get no InflictedDamage, so a death is
                                // recorded once.
                                if (h == nullptr || h->currentHealth <= 0) {
                                    return;
                                }
                                const bool isLethal = lethal.Has(entity);
                                int value = isLethal ? h->currentHealth : damage.value;
                                // Health is above 0 here, so the result lies between 0 and the
                                // health left, and health can't go negative or rise.
                                value = std::min(std::max(value, 0), h->currentHealth);
                                const int previous = h->currentHealth;
                                h->currentHealth = previous - value;
                                // Added even when the clamped value is 0, so the frame flag alone
                                // does not prove a loss.
                                changed.TryAdd(damage.applier);
                                if (!isLethal && h->currentHealth == 0) {
                                    lethal.TryAdd(entity);
                                }
                                inflicted.Set(entity, {value, previous});
                                Entity attacker;
                                // The attacker may have died since it struck. The damage still
                                // counts, but DamageTakenFrame is then not set.
                                if (TryFindEntity(world, hit.entityId, attacker)) {
                                    taken.Set(damage.applier, {attacker});
                                }
                            });
}

}  // namespace Cobbleton::Combat
