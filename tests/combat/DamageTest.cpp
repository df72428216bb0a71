/*
 * Turns queued damage entities into lost health by running the evasion, defense and damage systems
 * over units in a small ECS world. A test makes a unit with Target, aims damage at it with Deal,
 * and advances the world with Update. It then reads the outcome from two places: components on the
 * damage entity tell what was dealt, and components on the target tell what it did to the unit.
 * Both are read before CleanupUpdate, which closes the frame.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "CombatTestSupport.h"
#include "combat/battle/DamageSystems.h"
#include "combat/battle/HitComponents.h"
#include "combat/components/DamageComponents.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Combat {
namespace {

using Kestrel::Ecs::Entity;

class DamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = Cobbleton::Testing::MakeWorld();
        auto group = world->CreateSystemsGroup();
        // Evasion and defense are registered ahead of the damage system, so a hit has been judged
        // and reduced by the time health is taken.
        group->AddSystem(std::make_shared<EvasionSystem>(randomizer));
        group->AddSystem(std::make_shared<DefenseSystem>());
        group->AddSystem(std::make_shared<DamageSystem>());
        group->AddSystem(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>());
        world->AddSystemsGroup(0, group);
        Cobbleton::Testing::RunFrame(*world);
        team = world->CreateEntity();
    }
    void TearDown() override { world->Dispose(); }

    Entity Target(int health, int evasion = 0, int defense = 0) {
        Units::Stats stats;
        stats.evasion = evasion;
        stats.defense = defense;
        return scene.Unit(*world, team, {}, health, &stats);
    }
    // Only queues the damage: the target keeps its health until the next Update. With `lethal` the
    // flag is there before the systems run, and such damage passes evasion and defense and takes
    // all health left, whatever `value` says.
    Entity Deal(Entity target, int value, bool lethal = false) {
        const Entity damage = Ecs::Extensions::CreateOneFrameEntity(*world);
        world->GetStash<Damage>().Set(damage, {target, value});
        world->GetStash<Hit>().Set(damage, {});
        if (lethal) {
            world->GetStash<IsLethalDamageFlag>().Add(damage);
        }
        return damage;
    }
    int HealthOf(Entity unit) { return world->GetStash<HealthComponent>().Get(unit).currentHealth; }

    Testing::CombatScene scene;
    std::shared_ptr<Testing::ScriptedRandomizer> randomizer = std::make_shared<Testing::ScriptedRandomizer>();
    std::shared_ptr<Kestrel::Ecs::World> world;
    Entity team;
};

TEST_F(DamageTest, AppliesOneDamageAsItsModifiersAndTheHealthLeftAllow) {
    struct Case {
        const char* what;
        int health, evasion, defense, value;
        bool lethalBefore;
        bool applied;
        int dealt, healthAfter;
        bool lethalAfter;
    };
    // Used for the saturation row: (min + 1) minus a defense of max lies far below the int range,
    // and a wrapped result would be 2, a hit that takes health. Saturated, it stays negative and
    // deals 0.
    const int min = std::numeric_limits<int>::min();
    const Case cases[] = {
        {"evasion 100 always evades", 30, 100, 0, 10, false, false, 0, 30, false},
        {"evasion 0 never does", 30, 0, 0, 10, false, true, 10, 20, false},
        {"defense 5 on 3 deals nothing", 30, 0, 5, 3, false, true, 0, 30, false},
        {"a negative defense adds nothing", 30, 0, -5, 3, false, true, 3, 27, false},
        {"50 on 30 deals 30 and kills", 30, 0, 0, 50, false, true, 30, 0, true},
        {"lethal damage takes all that is left", 80, 100, 5, 1, true, true, 80, 0, true},
        {"no health left: nothing at all", 0, 0, 0, 10, false, false, 0, 0, false},
        {"the defense subtraction saturates", 30, 0, std::numeric_limits<int>::max(), min + 1, false, true, 0,
         30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Entity target = Target(c.health, c.evasion, c.defense);
        const Entity damage = Deal(target, c.value, c.lethalBefore);
        world->Update(0.02f);
        const InflictedDamage* inflicted = world->GetStash<InflictedDamage>().TryGet(damage);
        // A hit fully absorbed by defense still counts as applied: 3 against defense 5 leaves
        // InflictedDamage with value 0 and marks HealthChangedFrame. Evaded damage, or damage to a
        // unit without health, has no InflictedDamage.
        ASSERT_EQ(inflicted != nullptr, c.applied);
        if (inflicted != nullptr) {
            EXPECT_EQ(inflicted->value, c.dealt);
            EXPECT_EQ(inflicted->previousHealth, c.health);
            EXPECT_TRUE(world->GetStash<HealthChangedFrame>().Has(target));
        }
        EXPECT_EQ(HealthOf(target), c.healthAfter);
        EXPECT_EQ(world->GetStash<IsLethalDamageFlag>().Has(damage), c.lethalAfter);
        EXPECT_EQ(world->GetStash<IsEvadedDamageFlag>().Has(damage), c.evasion >= 100 && !c.lethalBefore);
        world->CleanupUpdate(0.02f);
    }
}

// The first 20 leaves 10 of 30 health, so the second is cut from 20 to 10 and gets the lethal
// flag.
TEST_F(DamageTest, DamagesOnOneUnitApplyInTurnAndTheOneThatEmptiesHealthIsLethal) {
    const Entity target = Target(30);
    const Entity first = Deal(target, 20);
    const Entity second = Deal(target, 20);
    world->Update(0.02f);
    EXPECT_EQ(world->GetStash<InflictedDamage>().Get(first).value, 20);
    EXPECT_FALSE(world->GetStash<IsLethalDamageFlag>().Has(first));
    EXPECT_EQ(world->GetStash<InflictedDamage>().Get(second).value, 10);
    EXPECT_EQ(world->GetStash<InflictedDamage>().Get(second).previousHealth, 10);
    EXPECT_TRUE(world->GetStash<IsLethalDamageFlag>().Has(second));
    EXPECT_EQ(HealthOf(target), 0);
}

TEST_F(DamageTest, TheDamagedUnitLearnsItsAttackerOnlyWhileTheAttackerLives) {
    const Entity attacker = Target(10);
    const Entity target = Target(30);
    const Entity gone = Target(10);
    Entity damage = Deal(target, 5);
    world->GetStash<Hit>().Get(damage).entityId = attacker.Id();
    world->Update(0.02f);
    EXPECT_EQ(world->GetStash<DamageTakenFrame>().Get(target).attacker, attacker);
    world->CleanupUpdate(0.02f);

    damage = Deal(target, 5);
    // The id is stored while the unit lives and the unit is disposed afterwards, so the hit names
    // an entity that can no longer be found.
    world->GetStash<Hit>().Get(damage).entityId = gone.Id();
    world->DisposeEntity(gone);
    world->Update(0.02f);
    EXPECT_EQ(HealthOf(target), 20) << "the damage is dealt all the same";
    EXPECT_FALSE(world->GetStash<DamageTakenFrame>().Has(target));
}

}  // namespace
}  // namespace Cobbleton::Combat
