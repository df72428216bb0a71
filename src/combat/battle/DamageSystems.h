#pragma once

#include <memory>

#include "combat/battle/HitComponents.h"
#include "combat/components/DamageComponents.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Aspect.h"
#include "platform/ecs/World.h"
#include "world/randomizer/IRandomizer.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Units {
struct UnitStatsComponent;
}

namespace Cobbleton::Combat {

// The base of the systems that change damage before it is applied: a filter of damage entities,
// narrowed by GetFilter, each handed to Modify with its Hit and Damage.
class DamageModificationSystem : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

protected:
    virtual Kestrel::Ecs::FilterBuilder& GetFilter(Kestrel::Ecs::FilterBuilder& builder) { return builder; }
    virtual void Modify(Kestrel::Ecs::Entity entity, Hit& hit, Damage& damage) = 0;

    // The entity's stats, or null when it has none.
    Units::UnitStatsComponent* GetStats(Kestrel::Ecs::Entity entity) const;

    Kestrel::Ecs::Stash<Damage>* damages_ = nullptr;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
    Kestrel::Ecs::Stash<Hit>* hits_ = nullptr;
    Kestrel::Ecs::Stash<Units::UnitStatsComponent>* stats_ = nullptr;
};

// A successful roll of the damaged unit's evasion removes the damage (lucky and lethal damage
// is never evaded).
class EvasionSystem final : public DamageModificationSystem {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Ecs::Randomizer::IRandomizer>>;
    explicit EvasionSystem(std::shared_ptr<Ecs::Randomizer::IRandomizer> randomizer);

protected:
    Kestrel::Ecs::FilterBuilder& GetFilter(Kestrel::Ecs::FilterBuilder& builder) override;
    void Modify(Kestrel::Ecs::Entity entity, Hit& hit, Damage& damage) override;

private:
    std::shared_ptr<Ecs::Randomizer::IRandomizer> randomizer_;
};

// Subtracts the damaged unit's positive defense (saturating); the result may be 0 or below.
class DefenseSystem final : public DamageModificationSystem {
protected:
    Kestrel::Ecs::FilterBuilder& GetFilter(Kestrel::Ecs::FilterBuilder& builder) override;
    void Modify(Kestrel::Ecs::Entity entity, Hit& hit, Damage& damage) override;
};

// Applies damage to health: lethal damage takes all that is left, other damage is clamped to
// 0..health; damage that empties health becomes lethal; records what was dealt.
class DamageSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// The damage entities applied this frame, as the health bar, the unit canvas and analytics read them.
struct InflictedDamageAspect : Kestrel::Ecs::Aspect {
    Kestrel::Ecs::Entity Entity() const { return entity; }
    Combat::Damage& Damage() const { return damage->Get(entity); }
    Combat::InflictedDamage& InflictedDamage() const { return inflicted->Get(entity); }
    Kestrel::Ecs::Entity Applier() const { return Damage().applier; }
    int& Value() const { return Damage().value; }
    const Combat::InflictedDamage& DealtValue() const { return InflictedDamage(); }

    void OnGetAspectFactory(Kestrel::Ecs::World& world) {
        damage = &world.GetStash<Combat::Damage>();
        inflicted = &world.GetStash<Combat::InflictedDamage>();
    }
    static void Extend(Kestrel::Ecs::FilterBuilder& builder) {
        builder.With<Combat::Damage>().With<Combat::InflictedDamage>();
    }

    Kestrel::Ecs::Stash<Combat::Damage>* damage = nullptr;
    Kestrel::Ecs::Stash<Combat::InflictedDamage>* inflicted = nullptr;
};

}  // namespace Cobbleton::Combat
