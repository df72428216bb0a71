/*
 * Checks the time arithmetic of CarriageUtility: the seconds left or overdue on a construction,
 * and the production cycles finished while nobody was playing. Both tests run tables of cases
 * whose dates are set back from a hand-set clock, so the results do not depend on when they run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "home/carriages/CarriageUtility.h"
#include "support/FrameHarness.h"

namespace Cobbleton::Testing {
namespace {

using Home::CarriageUtility;
using Kestrel::Json::UtcDateTime;

// On a manual clock at 2026-01-01.
class CarriageUtilityTest : public ::testing::Test {
protected:
    CarriageUtilityTest() {
        harness.clock->SetUtcNow(std::chrono::system_clock::time_point{std::chrono::seconds{1767225600}});
    }
    UtcDateTime Ago(double seconds) const {
        // The cast to whole ticks cuts off any finer fraction; half seconds as in 599.5 survive
        // closely enough for the cases here.
        return CarriageUtility::Now() -
               std::chrono::duration_cast<Kestrel::Json::DateTimeTicks>(std::chrono::duration<double>(seconds));
    }

    Kestrel::Testing::FrameHarness harness;
    CarriageUtility utility;
};

TEST_F(CarriageUtilityTest, RemainingAndOverdueConstructionSeconds) {
    struct Case {
        const char* name;
        float base;
        double ago;
        int left, overdue;
    };
    // Left and overdue are whole seconds: 600 - 590 leaves 10, and 700 - 600 is 100 overdue. With
    // 599.5 gone the remaining half second is cut to 0, yet nothing is overdue. Overdue times too
    // large for an int stop at its maximum.
    const Case cases[] = {
        {"running", 600, 590, 10, 0},
        {"overdue", 600, 700, 0, 100},
        {"less than a second left counts as ended", 600, 599.5, 0, 0},
        {"an infinite base time", -std::numeric_limits<float>::infinity(), 0, 0, std::numeric_limits<int>::max()},
        {"the smallest date: overdue by more than the int range", 600, 0, 0, std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects -1, so a call that fails to write the out parameter is noticed.
        int overdue = -1;
        // The row with base 600 and ago 0 stands for the smallest date. The infinite row also has
        // ago 0, but its base differs, so it starts at the current time.
        const UtcDateTime start = c.ago == 0 && c.base == 600 ? Kestrel::Json::MinUtcDateTime : Ago(c.ago);
        EXPECT_EQ(utility.CalculateRepairTimeInSeconds(c.base, start, overdue), c.left);
        EXPECT_EQ(overdue, c.overdue);
    }
}

TEST_F(CarriageUtilityTest, OfflineProductionCountsFinishedCycles) {
    // Two ways of saying "no date": the clock's epoch and the smallest date. Both must be treated
    // as unset, not as a start long ago.
    const UtcDateTime epoch = Kestrel::Json::ToUtcDateTime({});
    const UtcDateTime unset = Kestrel::Json::MinUtcDateTime;
    struct Case {
        const char* name;
        UtcDateTime production, construction;
        bool locked;
        float duration, constructionTime;
        CarriageUtility::ProductionProgress expected;
    };
    // While locked and building, time counts up to the construction start: 150 - 50 = 100 seconds,
    // one 60-second cycle with 20 left. Once construction has ended, it counts from that end: 230
    // - 100 = 130 seconds, two cycles with 50 left. An unlocked carriage counts from its
    // production date alone. A duration of zero or less gives no cycles.
    const Case cases[] = {
        {"no construction, 150 s of 60 s cycles", Ago(150), epoch, false, 60, 0, {2, 30}},
        {"no construction, 20 s in", Ago(20), unset, false, 60, 0, {0, 40}},
        {"locked and building: only the 100 s before it count (300 s cycles)", Ago(150), Ago(50), true, 300, 600,
         {0, 200}},
        {"the same with 60 s cycles", Ago(150), Ago(50), true, 60, 600, {1, 20}},
        {"production dated after the construction start", Ago(10), Ago(50), true, 60, 600, {0, 60}},
        {"locked, construction ended 130 s ago: counted from its end", Ago(1000), Ago(230), true, 60, 100, {2, 50}},
        {"opened: counted from the production date", Ago(150), Ago(140), false, 60, 100, {2, 30}},
        {"both dates unset (epoch)", epoch, epoch, false, 60, 0, {0, 60}},
        {"both dates unset (smallest)", unset, unset, true, 60, 100, {0, 60}},
        {"a duration of 0", Ago(150), epoch, false, 0, 0, {0, 0}},
        {"a negative duration", Ago(150), epoch, false, -5, 0, {0, 0}},
        {"cycles beyond the int range are capped", Ago(1e10), epoch, false, 1, 0,
         {std::numeric_limits<int>::max(), 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto progress =
            utility.CalculateProductionProgress(c.production, c.construction, c.locked, c.duration, c.constructionTime);
        EXPECT_EQ(progress.cycles, c.expected.cycles);
        // The seconds are floating point and get a tolerance, while the cycle count above must
        // match exactly.
        EXPECT_NEAR(progress.secondsLeft, c.expected.secondsLeft, 1e-3);
    }
}

}  // namespace
}  // namespace Cobbleton::Testing
