/*
 * Runs the hit systems in a small world and checks what becomes of a strike. A CreateHitRequest
 * becomes a Hit in one frame; the units that enter its collider are judged in the next, which
 * yields damage entities and lowers health. Strike and Detect drive these two frames and have to
 * be called in that order, since Detect fills collision data that the hit carries only after the
 * first. A probe between the damage and cleanup systems copies the results into dealt, which holds
 * the latest frame alone.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "CombatTestSupport.h"
#include "combat/attack/AttackComponent.h"
#include "combat/battle/DamageSystems.h"
#include "combat/battle/HitComponents.h"
#include "combat/battle/HitSystems.h"
#include "combat/components/CombatComponents.h"
#include "combat/weapons/RangeWeaponModification.h"
#include "combat/components/DamageComponents.h"
#include "combat/health/IsDeadFlag.h"
#include "combat/modifications/ModificationStorage.h"
#include "combat/turrets/TurretComponents.h"
#include "platform/base/Exceptions.h"
#include "support/LogCapture.h"
#include "units/collision/CollisionComponents.h"
#include "units/components/PlayerComponents.h"
#include "world/common/EffectsComponent.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/common/oneframe/DestroyEntityFlag.h"

namespace Cobbleton::Combat {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::Vector3;

// What the damage systems left on one damage entity, read before the frame's cleanup.
struct Dealt {
    // The struck unit, not the attacker. It keeps its default value when the entity has no Damage
    // left.
    Entity applier;
    // False for an entity that still matches the filter but has lost its Damage, so counting these
    // flags is not the same as taking the size of dealt.
    bool keepsDamage = false;
    int value = 0;
    bool critical = false;
    const HitVisuals* visuals = nullptr;
    // Has a meaning only when hasVisuals is true; otherwise it is just the default.
    bool suppressed = false;
    bool hasVisuals = false;
};

class HitPipelineTest : public ::testing::Test {
protected:
    // The systems are added in the order the data flows: creation, position refresh, detection,
    // the registries that amend the damage entities, damage, probe, cleanup. The probe has to stay
    // between DamageSystem and the cleanup systems, because later the damage entities are no
    // longer there to read.
    void SetUp() override {
        world = Cobbleton::Testing::MakeWorld();
        auto group = world->CreateSystemsGroup();
        group->AddSystem(std::make_shared<HitCreationSystem>(randomizer));
        group->AddSystem(std::make_shared<AttackerPositionInfoUpdateSystem>());
        group->AddSystem(std::make_shared<HitDetectionSystem>());
        group->AddSystem(std::make_shared<EnemyHitRegistrySystem>());
        group->AddSystem(std::make_shared<AttackerPositionInfoRegistrySystem>());
        group->AddSystem(std::make_shared<AttackerHitEffectRegistrySystem>());
        group->AddSystem(std::make_shared<SingleTargetHitRegistrySystem>());
        group->AddSystem(std::make_shared<SplashHitRegistrySystem>());
        group->AddSystem(std::make_shared<CriticalHitRegistrySystem>());
        group->AddSystem(std::make_shared<DamageSystem>());
        group->AddSystem(
            std::make_shared<Cobbleton::Testing::UpdateStep>(events, "probe", [this](Kestrel::Ecs::World& w) {
                // Emptied on each run, so a frame without damage leaves an empty list and not the
                // previous frame's results.
                dealt.clear();
                auto& damages = w.GetStash<Damage>();
                for (const Entity entity : *damageFilter) {
                    Dealt d;
                    if (const Damage* damage = damages.TryGet(entity)) {
                        d.applier = damage->applier;
                        d.keepsDamage = true;
                        d.value = damage->value;
                    }
                    d.critical = w.GetStash<IsCriticalDamageFlag>().Has(entity);
                    if (const HitVisuals* visuals = w.GetStash<HitVisuals>().TryGet(entity)) {
                        d.hasVisuals = true;
                        d.suppressed = visuals->shouldDisableRepeatedHitVfx;
                    }
                    dealt.push_back(d);
                }
            }));
        group->AddSystem(std::make_shared<HitDamageRegistryCleanupSystem>());
        group->AddSystem(std::make_shared<HitCleanupSystem>());
        group->AddSystem(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>());
        // The hit itself also carries Hit; leaving out entities with an EntityRegistry keeps it
        // from being counted among its own damage entities. The probe reads this pointer when it
        // runs, so it must be set before the first frame.
        damageFilter = &world->Filter().With<Hit>().Without<Ecs::Common::EntityRegistry>().Build();
        world->AddSystemsGroup(0, group);
        Cobbleton::Testing::RunFrame(*world);
        ours = world->CreateEntity();
        theirs = world->CreateEntity();
        attacker = scene.Unit(*world, ours, {0, 0, 0});
        // The last value is the damage of 10 that later tests count on: a struck foe goes from 100
        // health to 90.
        world->GetStash<AttackComponent>().Set(attacker, {1, 1, 0, 10});
    }
    void TearDown() override { world->Dispose(); }

    // A hit request of the attacker, turned into a hit by the next frame.
    Entity Strike(Entity by, bool singleTarget = false) {
        const Entity hit = world->CreateEntity();
        world->GetStash<CreateHitRequest>().Set(hit, {by});
        // Makes the hit end after its detector has reported once. Tests that need a hit without
        // this flag build the request by hand instead of calling Strike.
        world->GetStash<DestroyOnHitFlag>().Add(hit);
        if (singleTarget) {
            world->GetStash<SingleTargetHit>().Add(hit);
        }
        Cobbleton::Testing::RunFrame(*world);
        return hit;
    }
    // The physics step reports these entries; the next frame judges them.
    void Detect(Entity hit, std::vector<Entity> entered) {
        // The hit has this component only after the frame that created it, so a frame must have
        // run since the request was made.
        auto& frame = world->GetStash<Units::CollisionUpdateFrame>().Get(hit);
        *frame.collisionEnter = std::move(entered);
        world->GetStash<Units::CollisionDataReady>().Set(hit, {});
        Cobbleton::Testing::RunFrame(*world);
        // Taken off by hand so that the next frame, often the one inside Strike, doesn't see old
        // collision data as new. RemoveAll needs no entity, which matters because the hit may have
        // been destroyed during the frame.
        world->GetStash<Units::CollisionDataReady>().RemoveAll();
    }
    Entity Foe(Vector3 position = {1, 0, 0}) { return scene.Unit(*world, theirs, position); }

    Testing::CombatScene scene;
    // Shared with HitCreationSystem, so a test can reset and read the number of rolls the system
    // made.
    std::shared_ptr<Testing::ScriptedRandomizer> randomizer = std::make_shared<Testing::ScriptedRandomizer>();
    std::shared_ptr<Kestrel::Ecs::World> world;
    Kestrel::Ecs::Filter* damageFilter = nullptr;
    Cobbleton::Testing::Events events;
    std::vector<Dealt> dealt;
    // ours and theirs are the owners handed to scene.Unit; units with different owners are hostile
    // to each other. The attacker belongs to ours and stands at the origin, so a foe's position is
    // also its offset from the attacker.
    Entity ours, theirs, attacker;
};

// Four of the five entering units fail on one condition each: the attacker itself, an ally, a dead
// unit and one without health. The foe passes all of them and loses 10 of its 100 health.
TEST_F(HitPipelineTest, OnlyLivingHostileUnitsWithHealthThatEnteredAreDamaged) {
    const Entity ally = scene.Unit(*world, ours, {1, 0, 0});
    const Entity dead = Foe();
    world->GetStash<IsDeadFlag>().Add(dead);
    const Entity healthless = Foe();
    world->GetStash<HealthComponent>().Remove(healthless);
    const Entity foe = Foe();
    const Entity staying = Foe();

    const Entity hit = Strike(attacker);
    // This unit is listed as in contact but not as entering, so it must not be struck: being
    // inside the collider is not enough.
    world->GetStash<Units::CollisionUpdateFrame>().Get(hit).activeCollision->push_back(staying);
    Detect(hit, {attacker, ally, dead, healthless, foe});
    ASSERT_EQ(dealt.size(), 1u);
    EXPECT_EQ(dealt[0].applier, foe);
    EXPECT_EQ(dealt[0].value, 10);
    EXPECT_EQ(world->GetStash<HealthComponent>().Get(foe).currentHealth, 90);
    EXPECT_FALSE(hit.IsAlive()) << "a one-shot hit goes once its detector reported";
}

// The shielded unit comes first in the list, so damage to the foe shows that judging goes on after
// it. The request has no DestroyOnHitFlag, so that flag can't be the reason the hit is gone at the
// end.
TEST_F(HitPipelineTest, AnInvincibleUnitDropsTheHitButTheOthersAreStillJudged) {
    Kestrel::Testing::LogCapture log;
    const Entity shielded = Foe();
    world->GetStash<InvincibleFlag>().Add(shielded);
    const Entity foe = Foe();
    const Entity hit = world->CreateEntity();
    world->GetStash<CreateHitRequest>().Set(hit, {attacker});
    Cobbleton::Testing::RunFrame(*world);
    Detect(hit, {shielded, foe});
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Log, "Won't take hit, Invincible"));
    ASSERT_EQ(dealt.size(), 1u);
    EXPECT_EQ(dealt[0].applier, foe);
    EXPECT_FALSE(hit.IsAlive());
}

// Distance is measured from the attacker at the origin. With foes at 3 and 1 the second is kept,
// with 1 and 3 the first; at 2 and 2 the later entry replaces the earlier one. The dropped foe
// keeps its full 100 health.
TEST_F(HitPipelineTest, ASingleTargetHitKeepsTheNearestAndTheLaterOnATie) {
    struct Case {
        const char* what;
        Vector3 first, second;
        // Index into foes of the unit that is damaged; 1 - kept is then the spared one.
        int kept;
    };
    const Case cases[] = {
        {"the second is nearer", {3, 0, 0}, {1, 0, 0}, 1},
        {"the first is nearer", {1, 0, 0}, {0, 0, 3}, 0},
        {"a tie keeps the later", {0, 0, 2}, {2, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Foes from earlier cases stay in the world, but they aren't listed as entering and so
        // take no part.
        const Entity foes[2] = {Foe(c.first), Foe(c.second)};
        const Entity hit = Strike(attacker, true);
        Detect(hit, {foes[0], foes[1]});
        int keeping = 0;
        for (const Dealt& d : dealt) {
            keeping += d.keepsDamage ? 1 : 0;
        }
        EXPECT_EQ(keeping, 1);
        EXPECT_EQ(world->GetStash<HealthComponent>().Get(foes[c.kept]).currentHealth, 90);
        EXPECT_EQ(world->GetStash<HealthComponent>().Get(foes[1 - c.kept]).currentHealth, 100);
    }
}

// Both units are damaged in either mode; only the effect differs. When asked for once, both damage
// entities carry HitVisuals and the far one has its effect suppressed. Otherwise neither gets the
// component.
TEST_F(HitPipelineTest, ASplashHitShowsItsEffectOnTheNearestOnlyWhenAskedTo) {
    for (const bool once : {true, false}) {
        SCOPED_TRACE(once ? "once" : "on every unit");
        const Entity far = Foe({3, 0, 0});
        const Entity near = Foe({1, 0, 0});
        const Entity hit = world->CreateEntity();
        world->GetStash<CreateHitRequest>().Set(hit, {attacker});
        world->GetStash<SplashHit>().Add(hit);
        world->GetStash<HitVisuals>().Set(hit, {once});
        Cobbleton::Testing::RunFrame(*world);
        // The far unit is listed first, so showing the effect on whichever unit came first would
        // fail.
        Detect(hit, {far, near});
        ASSERT_EQ(dealt.size(), 2u);
        for (const Dealt& d : dealt) {
            EXPECT_EQ(d.hasVisuals, once);
            if (once) {
                EXPECT_EQ(d.suppressed, d.applier == far);
            }
        }
        // The request was made without DestroyOnHitFlag, so the hit is removed here and doesn't
        // reach into the second pass.
        world->DisposeEntity(hit);
    }
}

// Attack and weapon damage are added, then the bonus is a percentage of that sum. 5 + 5 = 10 with
// 50 gives 15; 3 + 0 = 3 gives a bonus of 1.5, cut to 1, so 4; a base of 0 gains nothing from 300.
// Two maximum values would overflow an int, so the result has to stay at the maximum.
TEST_F(HitPipelineTest, TheCriticalRollIsMadeOncePerHitAndItsBonusSaturates) {
    struct Case {
        const char* what;
        int attack, weapon, criticalChance, criticalDamage;
        bool rolled;
        int expected;
    };
    const int max = std::numeric_limits<int>::max();
    const Case cases[] = {
        {"no critical", 5, 5, 0, 50, false, 10},
        {"50 adds half", 5, 5, 100, 50, true, 15},
        {"the bonus is truncated", 3, 0, 100, 50, true, 4},
        {"base 0 stays 0", 0, 0, 100, 300, true, 0},
        {"the sum saturates", max, max, 100, 100, true, max},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Units::Stats stats;
        stats.attack = c.attack;
        stats.criticalChance = c.criticalChance;
        stats.criticalDamage = c.criticalDamage;
        // The component holds three sets of stats; all get the same values, so the result doesn't
        // depend on which one is read.
        world->GetStash<Units::UnitStatsComponent>().Set(attacker, {stats, stats, stats});
        world->GetStash<AttackComponent>().Get(attacker).damage = c.weapon;
        const Entity foes[2] = {Foe(), Foe()};
        randomizer->rolls = 0;
        const Entity hit = Strike(attacker);
        // One roll is counted before a target has entered, and also when the chance is 0. The
        // outcome is thus fixed on the hit, and attackDamage already contains the bonus.
        EXPECT_EQ(randomizer->rolls, 1);
        EXPECT_EQ(world->GetStash<Hit>().Get(hit).attackDamage, c.expected);
        Detect(hit, {foes[0], foes[1]});
        ASSERT_EQ(dealt.size(), 2u);
        for (const Dealt& d : dealt) {
            EXPECT_EQ(d.critical, c.rolled) << "the marker reaches every damage entity";
        }
    }
}

// The hit takes its modelId from the player state or from the enemy's kind entity, and stays empty
// for a unit with neither. An EnemyHit is added for enemies alone: the boss flag on the kind gives
// Boss, and for the others the weapon decides between Range and Melee.
TEST_F(HitPipelineTest, TheAttackerKindNamesTheHit) {
    auto& enemies = world->GetStash<EnemyUnitComponent>();
    auto& kinds = world->GetStash<EnemyUnitTemplate>();
    const Entity bossKind = world->CreateEntity();
    kinds.Set(bossKind, {"BOSS", true, {}});
    const Entity rangedKind = world->CreateEntity();
    kinds.Set(rangedKind, {"ARCHER", false, {}});

    const Entity player = scene.Unit(*world, ours);
    world->GetStash<Units::PlayerUnitStateComponent>().Set(player, {"PLAYER", 0, {}});
    const Entity boss = scene.Unit(*world, theirs);
    enemies.Set(boss, {bossKind, 0});
    const Entity archer = scene.Unit(*world, theirs);
    enemies.Set(archer, {rangedKind, 0});
    // The range weapon is what sets this unit apart from melee below. Both share the ARCHER kind,
    // so neither the name nor the kind can account for the different types.
    world->GetStash<ModificationStorage>().Add(archer).modifications.insert_or_assign(
        archer, ModificationArray{std::make_shared<RangeWeaponModification>()});
    const Entity melee = scene.Unit(*world, theirs);
    enemies.Set(melee, {rangedKind, 0});

    struct Case {
        Entity attacker;
        const char* modelId;
        bool enemy;
        App::EnemyLogType type;
    };
    // The type is compared only for enemies, so the empty value in the player and plain attacker
    // rows is not checked.
    const Case cases[] = {
        {player, "PLAYER", false, {}},
        {boss, "BOSS", true, App::EnemyLogType::Boss},
        {archer, "ARCHER", true, App::EnemyLogType::Range},
        {melee, "ARCHER", true, App::EnemyLogType::Melee},
        {attacker, "", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modelId);
        const Entity hit = Strike(c.attacker);
        EXPECT_EQ(world->GetStash<Hit>().Get(hit).modelId, c.modelId);
        EXPECT_EQ(world->GetStash<Hit>().Get(hit).entityId, c.attacker.Id());
        const EnemyHit* enemyHit = world->GetStash<EnemyHit>().TryGet(hit);
        ASSERT_EQ(enemyHit != nullptr, c.enemy);
        if (enemyHit != nullptr) {
            EXPECT_EQ(enemyHit->enemyType, c.type);
        }
    }
}

// The turret stands at (9, 0, 9) and its operator at (4, 0, 2), so the final position tells which
// of them was followed. The effect named hit is set on the operator alone, so an AttackerHitEffect
// on the strike must have come from there, while the ids are the turret's.
TEST_F(HitPipelineTest, ATurretsHitNamesTheTurretWithItsOperatorsEffectAndPlace) {
    const Entity operatorUnit = scene.Unit(*world, ours, {4, 0, 2});
    Ecs::Common::EffectsComponent effects;
    effects.settings.Edit().effects.push_back({"hit", Fx::PointType::Head, {}});
    world->GetStash<Ecs::Common::EffectsComponent>().Set(operatorUnit, std::move(effects));
    const Entity turret = scene.Unit(*world, ours, {9, 0, 9});
    // A turret without health can still be the attacker; health is demanded of the struck unit.
    world->GetStash<HealthComponent>().Remove(turret);
    world->GetStash<TurretComponent>().Set(turret, {"TURRET"});
    world->GetStash<TurretHasOperator>().Set(turret, {operatorUnit});

    const Entity hit = world->CreateEntity();
    world->GetStash<CreateHitRequest>().Set(hit, {turret});
    world->Update(0.02f);
    EXPECT_EQ(world->GetStash<Hit>().Get(hit).entityId, turret.Id());
    EXPECT_EQ(world->GetStash<Hit>().Get(hit).modelId, "TURRET");
    const AttackerPositionInfo& info = world->GetStash<AttackerPositionInfo>().Get(hit);
    EXPECT_EQ(info.entityId, turret.Id());
    EXPECT_TRUE(world->GetStash<AttackerHitEffect>().Has(hit));
    // Hit creation reads the operator; the refresh after it follows the turret itself.
    EXPECT_EQ(info.position, (Vector3{9, 0, 9}));
}

// The attacker is disposed before the request is made, so the request holds a dead entity.
// Creation logs a warning, uses up the request and flags the entity for destruction instead of
// leaving it to be tried again.
TEST_F(HitPipelineTest, ARequestWhoseAttackerIsGoneMakesNoHit) {
    Kestrel::Testing::LogCapture log;
    const Entity gone = Foe();
    world->DisposeEntity(gone);
    const Entity hit = world->CreateEntity();
    world->GetStash<CreateHitRequest>().Set(hit, {gone});
    world->Update(0.02f);
    EXPECT_FALSE(world->GetStash<Hit>().Has(hit));
    EXPECT_FALSE(world->GetStash<CreateHitRequest>().Has(hit));
    EXPECT_TRUE(world->GetStash<Ecs::Common::OneFrame::DestroyEntityFlag>().Has(hit));
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Warning, "attacker"));
}

// Stands outside the fixture because the missing layer is the point here: there is no CombatScene,
// and the system is started by hand.
TEST(HitLayerTest, AProjectWithoutTheUnitLayerFailsTheFirstBattleSystemsStart) {
    Kestrel::Testing::EngineHarness engine;
    auto world = Cobbleton::Testing::MakeWorld();
    HitCreationSystem system(std::make_shared<Testing::ScriptedRandomizer>());
    system.SetWorld(world.get());
    try {
        // Construction and SetWorld are outside the try, so the error is expected from OnAwake,
        // before a hit is ever processed.
        system.OnAwake();
        FAIL() << "no error";
    } catch (const Kestrel::InvalidOperationException& error) {
        // The message must contain the layer's name in quotes, which tells whoever sets up a
        // project what to add.
        EXPECT_NE(std::string(error.what()).find("\"Unit\""), std::string::npos);
    }
    world->Dispose();
}

}  // namespace
}  // namespace Cobbleton::Combat
