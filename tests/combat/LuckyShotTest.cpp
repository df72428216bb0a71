/*
 * Steps a small world through the attack cycle and checks when a cycle turns lucky, how long its
 * mark lasts, and what a lucky hit does to health. The fixture puts preparation, attack
 * processing, a probe and the mark's cleanup into one group, in that order. The cycle tests edit
 * the components of the attacker or the target, drive frames, and read the components back. What
 * holds only in the middle of a frame reaches them through the probe's two fields. The damage test
 * needs no attack: it builds a world for each row and puts a finished lucky hit straight into it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CombatTestSupport.h"
#include "combat/attack/AttackComponent.h"
#include "combat/attack/AttackProcess.h"
#include "combat/attack/AttackSystems.h"
#include "combat/battle/DamageSystems.h"
#include "combat/battle/HitComponents.h"
#include "combat/components/CombatComponents.h"
#include "combat/components/DamageComponents.h"
#include "combat/lucky/LuckySystems.h"
#include "support/LogCapture.h"
#include "units/movement/MovementComponents.h"
#include "world/common/PhysicsComponent.h"
#include "world/common/animations/AnimatorClipTimings.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Combat {
namespace {

using Ecs::Common::Animations::AnimatorClipTimings;
using Kestrel::Ecs::Entity;

// An attacker (body radius 0.5, lucky reach 1) and its target (radius 0.5) on the attack cycle
// with the lucky roll and the lucky mark's cleanup.
class LuckyShotTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = Cobbleton::Testing::MakeWorld();
        auto group = world->CreateSystemsGroup();
        // The order of registration matters: a cycle is prepared first, then advanced, then
        // observed by the probe, and the lucky mark's cleanup comes last.
        group->AddSystem(std::make_shared<AttackPreparationSystem>());
        group->AddSystem(std::make_shared<LuckyAttackPreparationSystem>(randomizer));
        group->AddSystem(std::make_shared<RangedAttackProcessSystem>());
        group->AddSystem(std::make_shared<AttackProcessSystem>());
        // The probe stands before the cleanup system, so it can still see the mark that belongs to
        // the strike. It overwrites both fields on each run, so they describe the latest frame
        // only, and a test has to stop at the frame in which struck turns true.
        group->AddSystem(std::make_shared<Cobbleton::Testing::UpdateStep>(events, "probe", [this](Kestrel::Ecs::World& w) {
            struck = w.GetStash<DoAttackFrame>().Has(attacker);
            luckyAtStrike = struck && w.GetStash<LuckyAttackFlag>().Has(attacker);
        }));
        group->AddSystem(std::make_shared<LuckyShotCleanupSystem>());
        world->AddSystemsGroup(0, group);
        Cobbleton::Testing::RunFrame(*world);
        const Entity team = world->CreateEntity();
        attacker = scene.Unit(*world, team);
        world->GetStash<AttackComponent>().Set(attacker, {1, 4, 0, 10});
        AnimatorClipTimings timings;
        // The two clips differ so that the chosen one shows in the speed: a lucky cycle runs at 1
        // / 0.5 = 2 a second, while the ordinary one keeps the 4 of the attack component.
        timings.baseTimings["attack"] = {"attack", 1, 0.5f};
        timings.baseTimings["lucky_attack"] = {"lucky_attack", 0.5f, 0.5f};
        world->GetStash<AnimatorClipTimings>().Set(attacker, std::move(timings));
        // A chance of 100 makes a cycle lucky by default, and a test that wants an ordinary one
        // has to lower it.
        world->GetStash<LuckyAttackChanceComponent>().Set(attacker, {100, 1});
        world->GetStash<Ecs::Common::PhysicsComponent>().Set(attacker, {}).radius = 0.5f;
        // At x 1.5 the target is inside the reach of 2, so tests that do not move it stay in lucky
        // range.
        target = scene.Unit(*world, world->CreateEntity(), {1.5f, 0, 0});
        world->GetStash<Ecs::Common::PhysicsComponent>().Set(target, {}).radius = 0.5f;
        world->GetStash<TargetComponent>().Set(attacker, {}).current = target;
    }
    void TearDown() override { world->Dispose(); }

    bool Lucky() const { return world->GetStash<LuckyAttackFlag>().Has(attacker); }
    // The frame in which the cycle starts.
    void Start() {
        // Only the first two phases of a frame run here, so the StartAttackFrame mark can still be
        // read afterwards. A caller that goes on to another frame runs LateUpdate and
        // CleanupUpdate itself.
        world->FixedUpdate(0.01f);
        world->Update(0.01f);
    }

    Testing::CombatScene scene;
    std::shared_ptr<Testing::ScriptedRandomizer> randomizer = std::make_shared<Testing::ScriptedRandomizer>();
    std::shared_ptr<Kestrel::Ecs::World> world;
    Cobbleton::Testing::Events events;
    Entity attacker;
    Entity target;
    bool struck = false;
    bool luckyAtStrike = false;
};

TEST_F(LuckyShotTest, ACycleTurnsLuckyWithTheChanceInReach) {
    struct Case {
        const char* what;
        int chance;
        bool targetOverrides;
        int targetChance;
        float targetX;  // the reach ends at 2 (0.5 + 1 + 0.5)
        bool lucky;
    };
    // The reach includes its edge: 0.5 + 1 + 0.5 = 2, so x 2.0 is lucky and x 3.0 is not. An
    // override on the target replaces the attacker's chance in both directions. In the last row
    // the override is off while its stored chance is 0, so the row would fail if that 0 were used
    // regardless.
    const Case cases[] = {
        {"chance 100 in reach", 100, false, 0, 1.5f, true},
        {"chance 100 at the edge of the reach", 100, false, 0, 2.0f, true},
        {"chance 0", 0, false, 0, 1.5f, false},
        {"one unit beyond the reach", 100, false, 0, 3.0f, false},
        {"the target's override at 0", 100, true, 0, 1.5f, false},
        {"the target's override at 100 over a chance of 0", 0, true, 100, 1.5f, true},
        {"the target's chance without its override", 100, false, 0, 1.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one world, so the previous cycle, its cooldown and its mark are removed
        // first. Otherwise the next Start() would meet a running or cooling attack, or a mark left
        // from the row before.
        world->GetStash<AttackProcess>().Remove(attacker);
        world->GetStash<AttackCooldownFlag>().Remove(attacker);
        world->GetStash<LuckyAttackFlag>().Remove(attacker);
        world->GetStash<LuckyAttackChanceComponent>().Get(attacker).chance = c.chance;
        world->GetStash<ShouldTakeLuckyHitFlag>().Set(target, {c.targetOverrides, c.targetChance});
        world->GetStash<Ecs::Common::TransformComponent>().Get(target).SetPosition({c.targetX, 0, 0});
        Start();
        ASSERT_TRUE(world->GetStash<StartAttackFrame>().Has(attacker));
        EXPECT_EQ(Lucky(), c.lucky);
        const AttackProcess& process = world->GetStash<AttackProcess>().Get(attacker);
        EXPECT_EQ(process.timingKey, c.lucky ? "lucky_attack" : "attack");
        EXPECT_FLOAT_EQ(process.speed, c.lucky ? 2.0f : 4.0f) << "a 0.5 s lucky clip runs at 2 a second";
        // Finishes the frame that Start() opened, before the next row opens another.
        world->LateUpdate(0.01f);
        world->CleanupUpdate(0.01f);
    }
}

TEST_F(LuckyShotTest, TheMarkLastsUntilTheFrameAfterTheHitWhileTheCycleRunsOn) {
    // A ranged unit walking away keeps its lucky cycle.
    world->GetStash<HasRangeWeaponFlag>().Set(attacker, {});
    world->GetStash<Units::MovementComponent>().Set(attacker, {}).isMoving = true;
    int frames = 0;
    // The limit allows 100 * 0.05 = 5 seconds, far more than the half second a lucky cycle takes
    // at 2 a second. A cycle that never strikes then fails the assertion below instead of hanging
    // the test.
    while (!struck && frames < 100) {
        Cobbleton::Testing::RunFrame(*world, 0.05f);
        ++frames;
    }
    ASSERT_TRUE(struck) << "the lucky cycle struck";
    EXPECT_TRUE(luckyAtStrike) << "the weapon sees the strike as lucky";
    // This is read after the whole frame, cleanup included, whereas luckyAtStrike was taken inside
    // it. Together they show that the mark outlives the strike but not its frame.
    EXPECT_FALSE(Lucky()) << "gone after the hit frame";
    EXPECT_TRUE(world->GetStash<AttackProcess>().Has(attacker)) << "the cycle runs on to its end";
}

TEST_F(LuckyShotTest, ABrokenLuckyCycleLosesItsMarkAndAnOrdinaryOneDropsAStaleMark) {
    Start();
    ASSERT_TRUE(Lucky());
    // The block arrives in the middle of the frame that started the cycle. That frame is finished
    // first, and the next full frame is the one that meets the block.
    world->GetStash<AttackBlockFlag>().Set(attacker, {});
    world->LateUpdate(0.01f);
    world->CleanupUpdate(0.01f);
    Cobbleton::Testing::RunFrame(*world, 0.01f);
    EXPECT_FALSE(Lucky()) << "the break took it";

    // A mark left behind (a lucky clip whose hit moment never came) goes with the next cycle.
    world->GetStash<AttackBlockFlag>().Remove(attacker);
    world->GetStash<AttackProcess>().Remove(attacker);
    world->GetStash<AttackCooldownFlag>().Remove(attacker);
    // The stale mark is set by hand, and the chance drops to 0 so that the new cycle cannot earn a
    // mark of its own. If the mark is absent after Start(), the start of the cycle removed it.
    world->GetStash<LuckyAttackFlag>().Set(attacker, {});
    world->GetStash<LuckyAttackChanceComponent>().Get(attacker).chance = 0;
    Start();
    ASSERT_TRUE(world->GetStash<StartAttackFrame>().Has(attacker));
    EXPECT_FALSE(Lucky());
}

TEST_F(LuckyShotTest, WithoutALuckyClipTheCycleStaysOrdinaryAndIsLoggedOnce) {
    Kestrel::Testing::LogCapture log;
    // The chance stays at 100, so the roll still favours a lucky cycle and only the missing clip
    // keeps it ordinary.
    world->GetStash<AnimatorClipTimings>().Get(attacker).baseTimings.erase("lucky_attack");
    // Three cycles meet the same missing clip, so a message written per cycle would be counted
    // three times below.
    for (int i = 0; i < 3; ++i) {
        world->GetStash<AttackProcess>().Remove(attacker);
        world->GetStash<AttackCooldownFlag>().Remove(attacker);
        Start();
        EXPECT_FALSE(Lucky());
        EXPECT_EQ(world->GetStash<AttackProcess>().Get(attacker).timingKey, "attack");
        world->LateUpdate(0.01f);
        world->CleanupUpdate(0.01f);
    }
    int lines = 0;
    for (const auto& entry : log.Entries()) {
        lines += entry.message == "Отсутствует тайминг для ключа lucky_attack" ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
}

TEST(LuckyHitDamageTest, ABossTakesItsShareAndAnyOtherUnitDies) {
    struct Case {
        const char* what;
        bool boss;
        int health, damage, percent;
        int healthLeft;
    };
    // Half of 33 is 16.5 and the boss loses 16, ending at 84, so the half point is not rounded up.
    // The ordinary enemy drops from 500 to 0 although the damage is only 33, so its health plays
    // no part.
    const Case cases[] = {
        {"a boss at 50 % of 33", true, 100, 33, 50, 84},
        {"an ordinary enemy of 500 health", false, 500, 33, 50, 0},
        {"a boss at 0 %", true, 100, 33, 0, 100},
    };
    Testing::CombatScene scene;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto world = Cobbleton::Testing::MakeWorld();
        auto group = world->CreateSystemsGroup();
        auto randomizer = std::make_shared<Testing::ScriptedRandomizer>();
        // The lucky damage system runs ahead of evasion and defense, which would otherwise handle
        // the hit first.
        group->AddSystem(std::make_shared<LuckyHitDamageSystem>());
        group->AddSystem(std::make_shared<EvasionSystem>(randomizer));
        group->AddSystem(std::make_shared<DefenseSystem>());
        group->AddSystem(std::make_shared<DamageSystem>());
        group->AddSystem(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>());
        world->AddSystemsGroup(0, group);
        Units::Stats stats;
        // Full evasion and a defense of 10 would each change the result if the hit passed through
        // them, so the exact health left proves that both were bypassed.
        stats.evasion = 100;
        stats.defense = 10;
        const Entity unit = scene.Unit(*world, world->CreateEntity(), {}, c.health, &stats);
        if (c.boss) {
            world->GetStash<IsBossFlag>().Set(unit, {});
        }
        const Entity damage = Ecs::Extensions::CreateOneFrameEntity(*world);
        world->GetStash<Damage>().Set(damage, {unit, c.damage});
        world->GetStash<Hit>().Set(damage, {});
        world->GetStash<LuckyHit>().Set(damage, {c.percent});
        Cobbleton::Testing::RunFrame(*world);
        EXPECT_EQ(world->GetStash<HealthComponent>().Get(unit).currentHealth, c.healthLeft)
            << "neither evaded nor reduced by defense";
        // No roll at all means that evasion was skipped, not that it was rolled and happened to
        // fail.
        EXPECT_EQ(randomizer->rolls, 0);
        world->Dispose();
    }
}

}  // namespace
}  // namespace Cobbleton::Combat
