/*
 * Checks two number formatters against tables: one shortens a number to a single suffix, the other
 * spells out every group of thousands.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ui/common/NumberFormatters.h"

namespace Cobbleton::Ui {
namespace {

// The remainder is cut, not rounded: 1999 gives "1K" and 999999 stays "999K". Negative numbers get
// no suffix.
TEST(NumberNotationTest, TruncatesToTheLargestSuffix) {
    const struct {
        int number;
        const char* text;
    } cases[] = {{999, "999"},         {1000, "1K"},          {1999, "1K"},        {999999, "999K"},
                 {1500000, "1M"},      {2147483647, "2B"},    {-5000, "-5000"},    {0, "0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(NumberNotation::ToNotation(c.number), c.text) << c.number;
    }
}

// Lower groups are written even when zero and without padding, so 1005003 gives "1m 5k 3". Zero,
// negative and non-finite counts give an empty text.
TEST(CountersFormatterTest, WritesEveryGroupWithItsRank) {
    const struct {
        float count;
        const char* text;
    } cases[] = {{12.7f, "12"},
                 {1000, "1k 0"},
                 {1500.5f, "1k 500"},
                 {1005003, "1m 5k 3"},
                 {1234567, "1m 234k 567"},
                 {2500000000.0f, "2b 500m 0k 0"},
                 {0, ""},
                 {-3, ""},
                 {std::numeric_limits<float>::infinity(), ""},
                 {std::numeric_limits<float>::quiet_NaN(), ""}};
    CountersFormatter formatter;  // one instance: no state may leak between calls
    for (const auto& c : cases) {
        EXPECT_EQ(formatter.FormatResource(c.count), c.text) << c.count;
    }
}

}  // namespace
}  // namespace Cobbleton::Ui
