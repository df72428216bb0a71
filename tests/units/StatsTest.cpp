/*
 * Covers the arithmetic of unit stats, the system that applies stat requests, the ids of modifiers
 * and a condition on health percentage. A system test builds a unit, sends each request as an
 * entity of its own and runs a frame. The stats system then recomputes three layers, base, base
 * plus bonuses, and that plus modifiers, and from the last one updates maximum health, current
 * health and speeds. Request entities are disposed of in the same frame's cleanup, so a test can
 * check that a request was consumed by asking whether its entity is alive.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "combat/health/HealthComponent.h"
#include "units/movement/MovementComponents.h"
#include "units/stats/HealthCondition.h"
#include "units/stats/StatsComponents.h"
#include "units/stats/UnitStatsSystem.h"
#include "world/WorldTestSupport.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"

namespace Cobbleton::Units {
namespace {

using Kestrel::Ecs::Entity;

Stats HealthStats(int health) {
    Stats stats;
    stats.health = health;
    return stats;
}

class UnitStatsSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = Testing::MakeWorld();
        auto group = world->CreateSystemsGroup();
        // The stats system is added ahead of the cleanup system, so requests are applied before
        // their entities are destroyed. The frame run below happens while no unit or request
        // exists yet.
        group->AddSystem(std::make_shared<UnitStatsSystem>());
        group->AddSystem(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>());
        world->AddSystemsGroup(0, group);
        Testing::RunFrame(*world);
    }
    void TearDown() override { world->Dispose(); }

    // A unit as the factory leaves it: all layers equal, current health = maximum unless given.
    Entity MakeUnit(const Stats& stats, int currentHealth = -1) {
        Entity unit = world->CreateEntity();
        world->GetStash<UnitStatsComponent>().Set(unit, {stats, stats, stats});
        world->GetStash<StatModifierStorage>().Add(unit);
        // A negative argument stands for full health, while 0 is a real value and gives a unit
        // with no health left. MakeUnit(HealthStats(23), 7) yields 7 of 23.
        world->GetStash<Combat::HealthComponent>().Set(
            unit, {stats.health, currentHealth < 0 ? stats.health : currentHealth});
        world->GetStash<MovementComponent>().Add(unit);
        world->GetStash<RotationComponent>().Add(unit);
        return unit;
    }

    // A separate entity per request lets several requests of one type target the same unit in one
    // frame. The entity is returned so a test can check later that it was disposed of.
    template <class T>
    Entity Send(T request) {
        Entity entity = world->CreateEntity();
        world->GetStash<T>().Set(entity, std::move(request));
        return entity;
    }

    UnitStatsComponent& StatsOf(Entity unit) { return world->GetStash<UnitStatsComponent>().Get(unit); }
    Combat::HealthComponent& HealthOf(Entity unit) {
        return world->GetStash<Combat::HealthComponent>().Get(unit);
    }
    StatModifierStorage& ModifiersOf(Entity unit) { return world->GetStash<StatModifierStorage>().Get(unit); }

    std::shared_ptr<Kestrel::Ecs::World> world;
};

TEST(ScaleHealthTest, KeepsTheFractionAndNeverCostsAPointWhenTheMaximumStays) {
    struct Case {
        int current, oldMax, newMax, expected;
    };
    // The current value is clamped to 0..oldMax, multiplied by newMax and then divided by oldMax:
    // 50 * 110 / 100 = 55, and 1 * 2 / 3 = 0. In the last case the product is about 4 * 10^18,
    // which needs 64 bits.
    const Case cases[] = {
        {50, 100, 110, 55},                                // a health bonus keeps the fraction
        {7, 23, 23, 7},                                    // another stat changed: the maximum is the same
        {0, 0, 10, 0},                                     // no old maximum
        {5, -3, 10, 0},                                    // a negative old maximum scales nothing
        {150, 100, 50, 50},                                // above the old maximum counts as full
        {-5, 100, 50, 0},                                  // below zero counts as empty
        {1, 3, 2, 0},                                      // truncated toward zero
        {2000000000, 2000000000, 1999999999, 1999999999},  // no 32-bit overflow
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScaleHealth(c.current, c.oldMax, c.newMax), c.expected)
            << c.current << " of " << c.oldMax << " -> max " << c.newMax;
    }
}

TEST(StatsArithmeticTest, IntegersWrapInsteadOfOverflowing) {
    Stats a = HealthStats(2147483647);
    a.Add(HealthStats(1));
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, so
    // negating that literal would give a wider type.
    EXPECT_EQ(a.health, -2147483647 - 1);
    a.Subtract(HealthStats(1));
    EXPECT_EQ(a.health, 2147483647);
}

TEST_F(UnitStatsSystemTest, HealthBonusAtHalfHealthKeepsTheFractionAndCopiesSpeeds) {
    Entity unit = MakeUnit(HealthStats(100), 50);
    Stats bonus = HealthStats(10);
    bonus.movementSpeed = 2.5f;
    bonus.rotationSpeed = 90;
    Entity request = Send(AddUnitStatsBonus{unit, bonus});

    // Only the update phase runs here, since the changed and updated frames must still be present
    // for the checks below. The late and cleanup phases follow separately and take away the
    // request and UnitStatsUpdatedFrame.
    world->Update(0.02f);
    EXPECT_EQ(HealthOf(unit).currentHealth, 55);
    EXPECT_EQ(HealthOf(unit).maxHealth, 110);
    EXPECT_EQ(StatsOf(unit).stats.health, 110);
    // The bonus goes into the middle layer and from there into the modified one; the base keeps
    // its 100.
    EXPECT_EQ(StatsOf(unit).baseStats.health, 100);
    EXPECT_EQ(StatsOf(unit).modifiedStats.health, 110);
    EXPECT_FLOAT_EQ(world->GetStash<MovementComponent>().Get(unit).speed, 2.5f);
    EXPECT_FLOAT_EQ(world->GetStash<RotationComponent>().Get(unit).speed, 90);
    EXPECT_TRUE(world->GetStash<Combat::HealthChangedFrame>().Has(unit));
    EXPECT_TRUE(world->GetStash<UnitStatsUpdatedFrame>().Has(unit));

    world->LateUpdate(0.02f);
    world->CleanupUpdate(0.02f);
    EXPECT_FALSE(world->IsAlive(request));
    EXPECT_FALSE(world->GetStash<UnitStatsUpdatedFrame>().Has(unit));
}

TEST_F(UnitStatsSystemTest, SpeedModifierAtAnOddFractionCostsNoHealth) {
    Entity unit = MakeUnit(HealthStats(23), 7);
    Stats slow;
    // Only speed changes, so health must go through the rescaling untouched: 7 * 23 / 23 is
    // exactly 7.
    slow.movementSpeed = -1;
    Send(AddStatModifierRequest{"slow", unit, slow});
    Testing::RunFrame(*world);
    EXPECT_EQ(HealthOf(unit).currentHealth, 7);
    EXPECT_EQ(HealthOf(unit).maxHealth, 23);
}

TEST_F(UnitStatsSystemTest, ZeroOfZeroGainingHealthStaysAtZero) {
    Entity unit = MakeUnit(HealthStats(0));
    Send(AddUnitStatsBonus{unit, HealthStats(10)});
    Testing::RunFrame(*world);
    EXPECT_EQ(HealthOf(unit).currentHealth, 0);
    EXPECT_EQ(HealthOf(unit).maxHealth, 10);
}

TEST_F(UnitStatsSystemTest, BaseChangeKeepsBonusesAndModifiers) {
    Stats base;
    base.attack = 10;
    Entity unit = MakeUnit(base);
    Stats bonus;
    bonus.attack = 5;
    Stats modifier;
    modifier.attack = 100;
    Send(AddUnitStatsBonus{unit, bonus});
    Send(AddStatModifierRequest{"rage", unit, modifier});
    // The attack layers now stand at base 10, with bonus 15 and with modifier 115.
    Testing::RunFrame(*world);

    Stats newBase;
    newBase.attack = 12;
    Send(ChangeUnitBaseStats{unit, newBase});
    Testing::RunFrame(*world);
    EXPECT_EQ(StatsOf(unit).baseStats.attack, 12);
    // The new base replaces 10 and the rest is added again: 12 + 5 = 17, then 17 + 100 = 117.
    EXPECT_EQ(StatsOf(unit).stats.attack, 17);
    EXPECT_EQ(StatsOf(unit).modifiedStats.attack, 117);

    // A bonus has no id and is taken back by its amount, so the request must carry the same stats
    // that were added.
    Send(RemoveUnitStatsBonus{unit, bonus});
    Testing::RunFrame(*world);
    EXPECT_EQ(StatsOf(unit).stats.attack, 12);
    EXPECT_EQ(StatsOf(unit).modifiedStats.attack, 112);
}

TEST_F(UnitStatsSystemTest, ModifierRequestsOfOneIdInOneFrame) {
    Stats first = HealthStats(10);
    Stats second = HealthStats(30);
    struct Case {
        const char* name;
        bool addFirst, addSecond, remove;
        int modifiers, maxHealth, currentHealth;
    };
    // Adds run before removes whatever the order they were sent in.
    const Case cases[] = {
        {"two adds leave the last", true, true, false, 1, 130, 130},
        {"add and remove leave none", true, false, true, 0, 100, 100},
        {"unknown remove is consumed", false, false, true, 0, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entity unit = MakeUnit(HealthStats(100));
        Entity removal;
        if (c.remove) {
            // The removal is sent before the adds on purpose. If requests were served in sending
            // order, the "add and remove" case would end with one modifier and a maximum of 110.
            removal = Send(RemoveStatModifierRequest{"buff", unit});
        }
        if (c.addFirst) {
            Send(AddStatModifierRequest{"buff", unit, first});
        }
        if (c.addSecond) {
            Send(AddStatModifierRequest{"buff", unit, second});
        }
        Testing::RunFrame(*world);
        EXPECT_EQ(ModifiersOf(unit).statModifiers.size(), static_cast<std::size_t>(c.modifiers));
        // The second add replaces the first under the same id, giving 100 + 30 = 130 and not 140.
        // The unit starts at full health, so its current health follows the maximum.
        EXPECT_EQ(HealthOf(unit).maxHealth, c.maxHealth);
        EXPECT_EQ(HealthOf(unit).currentHealth, c.currentHealth);
        EXPECT_EQ(StatsOf(unit).stats.health, 100);
        if (c.remove) {
            EXPECT_FALSE(world->IsAlive(removal));
        }
    }
}

TEST_F(UnitStatsSystemTest, ReplacedModifierTakesTheRatioWithoutIt) {
    Entity unit = MakeUnit(HealthStats(100));
    Send(AddStatModifierRequest{"buff", unit, HealthStats(20)});
    Testing::RunFrame(*world);
    HealthOf(unit).currentHealth = 60;
    Send(AddStatModifierRequest{"buff", unit, HealthStats(100)});
    Testing::RunFrame(*world);
    // 60 of 100 (the old maximum without the replaced +20) scaled to 200.
    EXPECT_EQ(HealthOf(unit).maxHealth, 200);
    // Scaling from the old maximum of 120 would give 60 * 200 / 120 = 100 instead.
    EXPECT_EQ(HealthOf(unit).currentHealth, 120);
    ASSERT_EQ(ModifiersOf(unit).statModifiers.size(), 1u);
    EXPECT_EQ(ModifiersOf(unit).statModifiers[0].second.health, 100);
}

TEST_F(UnitStatsSystemTest, RequestForAGoneUnitIsDroppedAndTheOthersStillApply) {
    Entity gone = MakeUnit(HealthStats(100));
    Entity unit = MakeUnit(HealthStats(100));
    Entity stale = Send(AddUnitStatsBonus{gone, HealthStats(10)});
    // The unit disappears after the request was sent, so the system meets a target that is no
    // longer alive and must go on to the next request.
    world->DisposeEntity(gone);
    Send(AddUnitStatsBonus{unit, HealthStats(10)});
    Testing::RunFrame(*world);
    EXPECT_FALSE(world->IsAlive(stale));
    EXPECT_EQ(HealthOf(unit).maxHealth, 110);
}

// The slows' name is one character past std::string's small buffer: held there, every slow and
// every end of one would cost a heap block.
TEST(StatModifierIdTest, TheSlowsNameIsHeldInsideItsRequests) {
    const AddStatModifierRequest add{"ActionSlowEffect", {}, {}};
    const RemoveStatModifierRequest remove{"ActionSlowEffect", {}};
    // Tells whether the text lies within the bytes of the request object itself. The addresses are
    // compared as integers because ordering pointers into unrelated objects is unspecified, which
    // is the very case when the text is on the heap.
    const auto inside = [](const auto& request, std::string_view name) {
        const auto begin = reinterpret_cast<std::uintptr_t>(&request);
        const auto text = reinterpret_cast<std::uintptr_t>(name.data());
        return text >= begin && text + name.size() <= begin + sizeof(request);
    };
    EXPECT_EQ(std::string_view(add.modifierId), "ActionSlowEffect");
    EXPECT_TRUE(inside(add, std::string_view(add.modifierId)));
    EXPECT_TRUE(inside(remove, std::string_view(remove.modifierId)));
}

TEST(StatModifierIdTest, ANameLongerThanTheBufferIsRefused) {
    const std::string longest(StatModifierId::Capacity, 'x');
    EXPECT_EQ(StatModifierId(longest).View(), longest);
    // Capacity is an inclusive limit. One character more throws instead of being cut off, since
    // two long names cut to the same text would become one modifier.
    EXPECT_THROW(StatModifierId(longest + "x"), std::length_error);
}

TEST_F(UnitStatsSystemTest, RemovingOneOfTwoModifiersKeepsTheOther) {
    Entity unit = MakeUnit(HealthStats(100));
    Send(AddStatModifierRequest{"ActionSlowEffect", unit, HealthStats(5)});
    Send(AddStatModifierRequest{"buff", unit, HealthStats(20)});
    Testing::RunFrame(*world);
    Send(RemoveStatModifierRequest{"ActionSlowEffect", unit});
    Testing::RunFrame(*world);
    ASSERT_EQ(ModifiersOf(unit).statModifiers.size(), 1u);
    EXPECT_EQ(ModifiersOf(unit).statModifiers[0].first, "buff");
    // From 100 + 5 + 20 = 125, dropping the slow leaves 120.
    EXPECT_EQ(HealthOf(unit).maxHealth, 120);
}

}  // namespace
}  // namespace Cobbleton::Units

namespace Cobbleton::Units {
namespace {

TEST(HealthConditionTest, BoundsAreInclusiveAndAZeroMaximumNeverMeets) {
    auto world = Testing::MakeWorld();
    struct Case {
        int current, max, minPercent, maxPercent;
        bool met;
    };
    const Case cases[] = {
        {100, 100, 0, 100, true},  // full
        {0, 100, 0, 100, true},    // zero health
        {0, 0, 0, 100, false},     // no maximum
        {49, 100, 50, 100, false}, {50, 100, 50, 100, true}, {51, 100, 0, 50, false},
    };
    for (const Case& c : cases) {
        Kestrel::Ecs::Entity unit = world->CreateEntity();
        // The component takes the maximum first, the reverse of the order in Case.
        world->GetStash<Combat::HealthComponent>().Set(unit, {c.max, c.current});
        const HealthCondition condition(c.minPercent, c.maxPercent);
        // Asking the clone and not the original also checks that Clone carries both bounds over.
        EXPECT_EQ(condition.Clone()->UpdateIsMet(*world, unit), c.met)
            << c.current << "/" << c.max << " in " << c.minPercent << ".." << c.maxPercent;
    }
    world->Dispose();
}

}  // namespace
}  // namespace Cobbleton::Units
