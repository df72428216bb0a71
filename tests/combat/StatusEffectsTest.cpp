/*
 * Checks slows, injuries and area blasts by running the real systems over hand-made hits. In the
 * first fixture Strike() creates a damage entity that lives one frame, the next frame turns it
 * into effects on the single unit, and the tests read those effects back. A slow reaches the
 * unit's speed one frame after its hit, because the stats system runs first in the group. The
 * second fixture starts from a hit that has already caught its targets and follows how one of the
 * damages becomes the blast.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CombatTestSupport.h"
#include "combat/battle/HitComponents.h"
#include "combat/components/CombatComponents.h"
#include "combat/components/DamageComponents.h"
#include "combat/effects/StatusEffectSystems.h"
#include "support/LogCapture.h"
#include "units/collision/CollisionComponents.h"
#include "units/movement/MovementComponents.h"
#include "units/stats/StatsComponents.h"
#include "units/stats/UnitStatsSystem.h"
#include "world/common/animations/AnimatorClipTimings.h"
#include "world/common/EntityRegistry.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/common/oneframe/DestroyEntityFlag.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Combat {
namespace {

using Ecs::Common::Animations::AnimatorClipTimings;
using Kestrel::Ecs::Entity;

// The stats, the slow countdown and the battle block's effect systems, in the stage's order.
class StatusEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = Cobbleton::Testing::MakeWorld();
        auto group = world->CreateSystemsGroup();
        // The stats run before the hits are read, so a modifier added in one frame shows in the
        // speed in the next. This is why the tests run a second frame before they check the speed.
        group->AddSystem(std::make_shared<Units::UnitStatsSystem>());
        // The countdown runs ahead of the system that applies slow hits. A slow that runs out is
        // gone before a hit of the same frame is applied, and a fresh slow keeps its full time in
        // its first frame.
        group->AddSystem(std::make_shared<ActionSlowEffectSystem>());
        group->AddSystem(std::make_shared<InjuryEffectSystem>());
        group->AddSystem(std::make_shared<ActionSlowHitEffectSystem>());
        // Cleanup comes last, after the systems above have read the damage entities. Any earlier
        // and the hits would vanish unread; without it they would be applied again in the next
        // frame.
        group->AddSystem(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>());
        world->AddSystemsGroup(0, group);
        Cobbleton::Testing::RunFrame(*world);
        Units::Stats stats;
        // The base speed behind the expected numbers: a slow of 0.2 leaves 5 * 0.8 = 4.
        stats.movementSpeed = 5;
        unit = scene.Unit(*world, world->CreateEntity(), {}, 100, &stats);
        world->GetStash<Units::StatModifierStorage>().Set(unit, {});
        world->GetStash<Units::MovementComponent>().Set(unit, {});
        world->GetStash<Units::RotationComponent>().Set(unit, {});
        AnimatorClipTimings timings;
        // A clip is looked up as "injury_" plus the hit's source id, with "injury_default" as the
        // fallback. The lengths differ so that a test can tell which one was used.
        timings.baseTimings["injury_bat"] = {"injury_bat", 1.5f, 0};
        timings.baseTimings["injury_default"] = {"injury_default", 0.5f, 0};
        world->GetStash<AnimatorClipTimings>().Set(unit, std::move(timings));
    }
    void TearDown() override { world->Dispose(); }

    // A null slow leaves out the slow and a null source id leaves out the injury, so one hit can
    // bring either or both. Nothing changes on the unit until the next frame runs.
    void Strike(const ActionSlowHit* slow, const char* sourceId = nullptr, HitSourceType type = HitSourceType::Bat) {
        const Entity damage = Ecs::Extensions::CreateOneFrameEntity(*world);
        world->GetStash<Damage>().Set(damage, {unit, 1});
        Hit hit;
        if (sourceId != nullptr) {
            hit.sourceId = sourceId;
            hit.sourceType = type;
            world->GetStash<InjuryHit>().Set(damage, {});
        }
        world->GetStash<Hit>().Set(damage, hit);
        if (slow != nullptr) {
            world->GetStash<ActionSlowHit>().Set(damage, *slow);
        }
    }
    // Null when the unit isn't slowed. The tests ask again after each frame instead of keeping the
    // pointer, since frames add and remove the effect.
    const ActionSlowEffect* Slow() const { return world->GetStash<ActionSlowEffect>().TryGet(unit); }
    // The speed as of the last stats run, so it doesn't yet include a slow applied in the same
    // frame.
    float ModifiedSpeed() const { return world->GetStash<Units::UnitStatsComponent>().Get(unit).modifiedStats.movementSpeed; }
    const InjuryEffect* Injury() const { return world->GetStash<InjuryEffect>().TryGet(unit); }

    Testing::CombatScene scene;
    std::shared_ptr<Kestrel::Ecs::World> world;
    Entity unit;
};

TEST_F(StatusEffectsTest, StackableSlowsAddUpToTheirLimitAndAnotherSlowReplacesThem) {
    // Lasts 2 seconds, slows by 0.2 and stacks up to 3 times.
    const ActionSlowHit stacking{2, 0.2f, true, 3};
    // The fourth hit is past the limit: the sum stays at 3 * 0.2 = 0.6, but the time still
    // restarts.
    const float sums[] = {0.2f, 0.4f, 0.6f, 0.6f};
    for (int hit = 0; hit < 4; ++hit) {
        SCOPED_TRACE(hit + 1);
        Strike(&stacking);
        Cobbleton::Testing::RunFrame(*world, 0.1f);
        ASSERT_NE(Slow(), nullptr);
        EXPECT_EQ(Slow()->stackCount, std::min(hit + 1, 3));
        EXPECT_NEAR(Slow()->slowPercentage, sums[hit], 1e-5f);
        // Exactly 2 although frames have passed. Before the second hit, for example, the time
        // falls to 1.9 and then 1.8, and the hit then sets it back to 2 in that same frame.
        EXPECT_FLOAT_EQ(Slow()->remainTime, 2) << "every hit restarts the time";
        Cobbleton::Testing::RunFrame(*world, 0.1f);  // the stats serve the modifier
        EXPECT_NEAR(ModifiedSpeed(), 5 * (1 - sums[hit]), 1e-4f);
    }

    // It differs from the running slow and doesn't stack, so it takes over with its own count and
    // share although it is weaker than the 0.6 in force.
    const ActionSlowHit single{1, 0.5f, false, 1};
    Strike(&single);
    Cobbleton::Testing::RunFrame(*world, 0.1f);
    Cobbleton::Testing::RunFrame(*world, 0.1f);
    EXPECT_EQ(Slow()->stackCount, 1);
    EXPECT_FLOAT_EQ(Slow()->slowPercentage, 0.5f);
    // 5 * 0.5 = 2.5. Had the old modifier of -3 stayed beside the new -2.5, the sum would be -0.5.
    EXPECT_NEAR(ModifiedSpeed(), 2.5f, 1e-4f) << "the modifier was replaced, not added to";
    EXPECT_EQ(world->GetStash<Units::StatModifierStorage>().Get(unit).statModifiers.size(), 1u);
}

TEST_F(StatusEffectsTest, ASlowEndsWithItsTimeAndASlowLandingAsOneEndsStays) {
    // Stackable on purpose: if the old slow were still there when the second hit lands, the count
    // would be 2 instead of 1.
    const ActionSlowHit slow{0.25f, 0.2f, true, 3};
    Strike(&slow);
    Cobbleton::Testing::RunFrame(*world, 0.1f);
    Cobbleton::Testing::RunFrame(*world, 0.1f);
    EXPECT_NEAR(ModifiedSpeed(), 4, 1e-4f);
    // This frame the slow runs out (0.15 s were left) and a new hit lands.
    Strike(&slow);
    Cobbleton::Testing::RunFrame(*world, 0.2f);
    // The extra frame lets the stats pick up the new modifier. It would also show the base speed
    // of 5 if ending the old slow had taken the new modifier along.
    Cobbleton::Testing::RunFrame(*world, 0.1f);
    ASSERT_NE(Slow(), nullptr);
    EXPECT_EQ(Slow()->stackCount, 1);
    EXPECT_NEAR(ModifiedSpeed(), 4, 1e-4f) << "the new slow keeps its modifier";

    // About 0.15 s are left, so the slow ends in the second of these frames. The later ones give
    // the stats time to drop the modifier.
    for (int i = 0; i < 5; ++i) {
        Cobbleton::Testing::RunFrame(*world, 0.1f);
    }
    EXPECT_EQ(Slow(), nullptr);
    EXPECT_FLOAT_EQ(ModifiedSpeed(), 5);
}

// The modifier is a negative amount added to the stats. The share is capped at 1, so 1.4 at speed
// 5 gives -5 and not -7, which would leave the unit moving at -2.
TEST(ActionSlowModifierTest, ASlowPastTheWholeSpeedStopsTheUnitButNeverReversesIt) {
    struct Case {
        float share, speed;
        float movement, attack;
    };
    for (const Case& c : {Case{0.2f, 5, -1, -0.2f}, Case{1, 5, -5, -1}, Case{1.4f, 5, -5, -1}}) {
        SCOPED_TRACE(c.share);
        const Units::Stats modifier = ActionSlowHitEffectSystem::Modifier(c.share, c.speed);
        EXPECT_FLOAT_EQ(modifier.movementSpeed, c.movement);
        EXPECT_FLOAT_EQ(modifier.attackSpeedPercentage, c.attack);
        EXPECT_EQ(modifier.attack, 0);
    }
}

// The source id picks the clip and with it the time, while the injury type comes from the hit's
// source type. The shotgun row therefore still expects Bat, which is Strike()'s default type.
TEST_F(StatusEffectsTest, AnInjuryLastsItsSourcesClipOrTheDefaultOne) {
    struct Case {
        const char* what;
        const char* source;
        bool boss;
        bool injured;
        float time;
    };
    const Case cases[] = {
        {"the bat's own clip", "bat", false, true, 1.5f},
        {"the default clip", "shotgun", false, true, 0.5f},
        {"a boss", "bat", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the injury left by the row before. Otherwise the boss row would find the shotgun's
        // injury and fail.
        world->GetStash<InjuryEffect>().Remove(unit);
        if (c.boss) {
            world->GetStash<IsBossFlag>().Set(unit, {});
        }
        Strike(nullptr, c.source);
        Cobbleton::Testing::RunFrame(*world, 0.1f);
        ASSERT_EQ(Injury() != nullptr, c.injured);
        if (c.injured) {
            // The whole clip length is expected after a 0.1 s frame, because an injury isn't
            // counted down in the frame that starts it.
            EXPECT_FLOAT_EQ(Injury()->remainTime, c.time);
            EXPECT_EQ(Injury()->injuryType, static_cast<int>(HitSourceType::Bat));
        }
        world->GetStash<IsBossFlag>().Remove(unit);
    }
}

TEST_F(StatusEffectsTest, ANewInjuryRestartsTheRunningOneAndAnInjuryEnds) {
    Strike(nullptr, "bat");
    // The first frame starts the injury at 1.5 and the second takes it down to 1.
    Cobbleton::Testing::RunFrame(*world, 0.5f);
    Cobbleton::Testing::RunFrame(*world, 0.5f);
    EXPECT_FLOAT_EQ(Injury()->remainTime, 1);
    // Same clip but another source type, so the test can see that the type is replaced along with
    // the time.
    Strike(nullptr, "bat", HitSourceType::Turret);
    Cobbleton::Testing::RunFrame(*world, 0.5f);
    EXPECT_FLOAT_EQ(Injury()->remainTime, 1.5f) << "counted down, then restarted in the same frame";
    EXPECT_EQ(Injury()->injuryType, static_cast<int>(HitSourceType::Turret));
    // The time goes 1.5, 1, 0.5, 0, and the injury is gone on reaching zero. Halves are exact in
    // floating point, so no remainder keeps it alive for another frame.
    for (int i = 0; i < 3; ++i) {
        Cobbleton::Testing::RunFrame(*world, 0.5f);
    }
    EXPECT_EQ(Injury(), nullptr);
}

TEST_F(StatusEffectsTest, AUnitWithoutInjuryClipsIsLoggedOnceAndTheFrameGoesOn) {
    Kestrel::Testing::LogCapture log;
    // This removes the default clip too, so the lookup has nothing to fall back on.
    world->GetStash<AnimatorClipTimings>().Get(unit).baseTimings.clear();
    const ActionSlowHit slow{2, 0.2f, false, 1};
    // Two hits with the same missing clip, so that a line logged for each hit would be counted
    // twice.
    for (int i = 0; i < 2; ++i) {
        Strike(&slow, "bow");
        Cobbleton::Testing::RunFrame(*world, 0.1f);
    }
    EXPECT_EQ(Injury(), nullptr);
    // The slow hit system stands after the injury system in the group, so a slow on the unit shows
    // that the missing clip didn't end the frame.
    EXPECT_NE(Slow(), nullptr) << "the systems after the injury still ran";
    int lines = 0;
    for (const auto& entry : log.Entries()) {
        // The key names the source's own clip, not the default one that was missing as well.
        lines += entry.message == "Отсутствует тайминг для ключа injury_bow" ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace Cobbleton::Combat

namespace Cobbleton::Combat {
namespace {

// A bursting hit whose detector caught units at 5, 2 and 2 from its attacker (registered in that
// order), through the burst's three steps (detection itself is the pipeline's).
class AreaBlastTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = Cobbleton::Testing::MakeWorld();
        auto group = world->CreateSystemsGroup();
        group->AddSystem(std::make_shared<AreaHitRegistrySystem>());
        group->AddSystem(std::make_shared<AreaHitEffectRegistrySystem>());
        group->AddSystem(std::make_shared<AreaEffectSystem>());
        world->AddSystemsGroup(0, group);
        const Entity team = world->CreateEntity();
        // The units at 2 and -2 are equally far from the attacker, which makes a tie for the
        // nearest. Targets and damages are filled in the same order, so an index means the same
        // unit in both lists.
        for (const float x : {5.0f, 2.0f, -2.0f}) {
            targets.push_back(scene.Unit(*world, team, {x, 0, 0}));
        }
        hit = world->CreateEntity();
        world->GetStash<Hit>().Set(hit, {});
        world->GetStash<AttackerPositionInfo>().Set(hit, {});
        // This 2 is the radius expected of the blast's collision area.
        world->GetStash<AreaHit>().Set(hit, {2});
        world->GetStash<HitVisuals>().Set(hit, {true});
        auto registry = Ecs::Common::EntityRegistry::Create();
        for (const Entity target : targets) {
            // These damages are made to last one frame, so the one that becomes the blast has to
            // lose its destroy flag to live on.
            const Entity damage = Ecs::Extensions::CreateOneFrameEntity(*world);
            world->GetStash<Damage>().Set(damage, {target, 10});
            world->GetStash<Hit>().Set(damage, {});
            world->GetStash<InjuryHit>().Set(damage, {});
            registry.Add(damage);
            damages.push_back(damage);
        }
        world->GetStash<Ecs::Common::EntityRegistry>().Set(hit, std::move(registry));
    }
    void TearDown() override { world->Dispose(); }

    Testing::CombatScene scene;
    std::shared_ptr<Kestrel::Ecs::World> world;
    std::vector<Entity> targets;
    std::vector<Entity> damages;
    Entity hit;
};

// One update takes the damage component off all three entities. The blast starts with an empty
// registry, ready for the damages of whatever its own detector catches.
TEST_F(AreaBlastTest, TheLaterOfTheNearestBecomesTheBlastWhichDealsNoDamageOfItsOwn) {
    world->Update(0.02f);
    EXPECT_FALSE(world->GetStash<Damage>().Has(damages[0]));
    EXPECT_FALSE(world->GetStash<Damage>().Has(damages[1]));
    const Entity blast = damages[2];
    ASSERT_TRUE(world->GetStash<AreaHitEffect>().Has(blast));
    EXPECT_EQ(world->GetStash<AreaHitEffect>().Get(blast).mainTarget, targets[2]);
    EXPECT_FALSE(world->GetStash<Damage>().Has(blast)) << "the centre is struck by the blast, not twice";
    EXPECT_FALSE(world->GetStash<AreaHit>().Has(blast));
    EXPECT_FALSE(world->GetStash<Ecs::Common::OneFrame::DestroyEntityFlag>().Has(blast)) << "it outlives the frame";
    EXPECT_TRUE(world->GetStash<DestroyOnHitFlag>().Has(blast));
    EXPECT_TRUE(world->GetStash<InjuryHit>().Has(blast)) << "its markers go on to its own damages";
    EXPECT_TRUE(world->GetStash<Hit>().Has(blast));
    ASSERT_TRUE(world->GetStash<Units::CollisionDetector>().Has(blast));
    const auto& areas = world->GetStash<Units::CollisionDetector>().Get(blast).CollisionAreas();
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_FLOAT_EQ(areas[0].radius, 2);
    EXPECT_FLOAT_EQ(areas[0].angle, 180);
    EXPECT_TRUE(world->GetStash<Units::CollisionUpdateFrame>().Has(blast));
    EXPECT_TRUE(world->GetStash<Ecs::Common::EntityRegistry>().Get(blast).IsEmpty());
}

TEST_F(AreaBlastTest, TheBlastShowsTheHitEffectOnItsCentreOnlyWhenAskedTo) {
    world->Update(0.02f);
    // This group has no cleanup system, so the test removes the hit itself before the next update.
    world->DisposeEntity(hit);  // the bursting hit lives its frame only
    const Entity blast = damages[2];
    for (const bool closestOnly : {true, false}) {
        SCOPED_TRACE(closestOnly);
        world->GetStash<HitVisuals>().Get(blast).shouldDisableRepeatedHitVfx = closestOnly;
        auto& registry = world->GetStash<Ecs::Common::EntityRegistry>().Get(blast);
        // The same blast serves both rounds, so the damages of the round before must be taken out
        // first.
        registry.Clear();
        std::vector<Entity> struck;
        for (const Entity target : targets) {
            const Entity damage = world->CreateEntity();
            // These damages get no HitVisuals here, so the values read below were put there by the
            // update.
            world->GetStash<Damage>().Set(damage, {target, 10});
            registry.Add(damage);
            struck.push_back(damage);
        }
        world->Update(0.02f);
        // The blast's setting is passed on to the outer targets, while the centre, targets[2],
        // keeps its effect in both rounds.
        EXPECT_EQ(world->GetStash<HitVisuals>().Get(struck[0]).shouldDisableRepeatedHitVfx, closestOnly);
        EXPECT_EQ(world->GetStash<HitVisuals>().Get(struck[1]).shouldDisableRepeatedHitVfx, closestOnly);
        EXPECT_FALSE(world->GetStash<HitVisuals>().Get(struck[2]).shouldDisableRepeatedHitVfx) << "the centre";
    }
}

}  // namespace
}  // namespace Cobbleton::Combat
