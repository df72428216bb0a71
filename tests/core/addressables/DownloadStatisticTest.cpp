/*
 * Checks the byte-size texts and the download statistic that uses them, down to the JSON and the
 * log line made from it. The statistic derives speed, time and progress from bytes set by the test
 * and from a clock that the test advances by hand, so each text can be worked out exactly. A value
 * that cannot be given yet is empty and is left out of the JSON.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/MathUtil.h"
#include "core/addressables/AddressableDownloadStatistic.h"
#include "core/addressables/AddressableLogger.h"
#include "core/addressables/AddressablesTestSupport.h"
#include "core/addressables/BytesToNotationConverter.h"
#include "platform/json/Json.h"

namespace Kestrel::AddressableAssets {
namespace {

using Logging::AddressableDownloadStatistic;

// The value is rounded to the asked decimals before the unit is chosen, and 1000 or more moves one
// unit up. So 1048524 bytes are 1023.95 KB, which passes 1000 and becomes 1.0 MB, while 999 stays
// in bytes. The two int64 limits check that the sign and the largest magnitude, 2^63 bytes or 8
// EB, come through.
TEST(ByteNotationTest, ExactQuotientsRoundedAtTheUnitStepAndInTheText) {
    struct Case {
        std::int64_t value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {0, 1, "0.0 bytes"},
        {1, 1, "1.0 bytes"},
        {999, 1, "999.0 bytes"},
        // 1023 rounds to 1023.0, which is 1000 or more: one unit up.
        {1023, 1, "1.0 KB"},
        {1024, 1, "1.0 KB"},
        {1536, 1, "1.5 KB"},
        // 2.25 KB exactly: the text rounds half away from zero.
        {2304, 1, "2.3 KB"},
        {1048524, 1, "1.0 MB"},
        {1048576, 1, "1.0 MB"},
        {5'000'000, 1, "4.8 MB"},
        {-2048, 1, "-2.0 KB"},
        {1536, 0, "2 KB"},
        {1536, 3, "1.500 KB"},
        {0, 0, "0 bytes"},
        {std::numeric_limits<std::int64_t>::max(), 1, "8.0 EB"},
        {std::numeric_limits<std::int64_t>::min(), 1, "-8.0 EB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MathUtil::ByteSizeToNotationWithSuffix(c.value, c.decimals), c.text) << c.value;
    }
    EXPECT_THROW(MathUtil::ByteSizeToNotationWithSuffix(10, -1), ArgumentOutOfRangeException);
}

class DownloadStatisticTest : public testing::Test {
protected:
    AddressableDownloadStatistic Statistic(std::int64_t total = 2048) {
        return AddressableDownloadStatistic({"Map", "Notes"}, {"stage", "music"}, total, 2);
    }
    Kestrel::Testing::FrameHarness harness;
};

TEST_F(DownloadStatisticTest, SpeedTimeAndProgressTexts) {
    auto statistic = Statistic(10'000'000);
    EXPECT_FALSE(statistic.Speed());
    EXPECT_FALSE(statistic.Time());
    EXPECT_FALSE(statistic.Progress());

    // Under one whole second there is no speed, as the divisor would be zero, but the time is
    // already given as 00:00:00.
    statistic.Start();
    statistic.SetDownloadedBytes(5'000'000);
    harness.clock->Advance(0.9);
    EXPECT_FALSE(statistic.Speed());
    EXPECT_EQ(statistic.Time(), "00:00:00");
    EXPECT_EQ(statistic.Progress(), "50%");
    // 2.5 s: two whole seconds divide the bytes.
    harness.clock->Advance(1.6);
    // 5,000,000 / 2 is 2,500,000 bytes a second, or 2.38 MB. Dividing by the full 2.5 seconds
    // would give 1.9 MB/s.
    EXPECT_EQ(statistic.Speed(), "2.4 MB/s");
    harness.clock->Advance(62.5);
    EXPECT_EQ(statistic.Time(), "00:01:05");
    // Stop freezes the time, so the next 25 hours do not count. The second Start begins again from
    // zero: otherwise the earlier 65 seconds would show in the last text.
    statistic.Stop();
    harness.clock->Advance(25 * 3600);
    EXPECT_EQ(statistic.Time(), "00:01:05");
    statistic.Start();
    harness.clock->Advance(25 * 3600);
    EXPECT_EQ(statistic.Time(), "01:00:00");  // hours of the day

    // A null text stands for no progress. There is none at zero bytes or exactly at the total,
    // while more than the total gives over 100%. Percentages are cut, so 9,999,999 of 10,000,000
    // is 99%.
    const std::pair<std::int64_t, const char*> progress[] = {{0, nullptr},          {1, "0%"},
                                                             {4'200'000, "42%"},    {9'999'999, "99%"},
                                                             {10'000'000, nullptr}, {15'000'000, "150%"}};
    for (const auto& [bytes, text] : progress) {
        statistic.SetDownloadedBytes(bytes);
        EXPECT_EQ(statistic.Progress(), text ? std::optional<std::string>(text) : std::nullopt) << bytes;
    }
    EXPECT_FALSE(Statistic(0).Progress());

    statistic.SetOperationPercentComplete(0.999f);
    EXPECT_EQ(statistic.OperationPercent(), 99);
}

TEST_F(DownloadStatisticTest, JsonFormLeavesOutWhatIsNone) {
    auto statistic = Statistic();
    EXPECT_EQ(
        statistic.ToJson(),
        R"({"keys":["Map","Notes"],"total_size":"2.0 KB","retry":2,"operation_percent":0,"bundles_count":2})");
    // 1536 bytes in 3 seconds make 512 a second, and 1536 of 2048 is 75%.
    statistic.Start();
    statistic.SetDownloadedBytes(1536);
    statistic.SetOperationPercentComplete(0.75f);
    harness.clock->Advance(3);
    EXPECT_EQ(
        statistic.ToJson(),
        R"({"keys":["Map","Notes"],"downloaded_size":"1.5 KB","total_size":"2.0 KB","retry":2,)"
        R"("operation_percent":75,"bundles_count":2,"speed":"512.0 bytes/s","time":"00:00:03","progress":"75%"})");

    // The converter only writes: it says it cannot read, and reading throws.
    const Logging::BytesToNotationConverter converter;
    EXPECT_FALSE(converter.CanRead());
    const Json::OrderedJson value = 5;
    std::int64_t read = 0;
    EXPECT_THROW(converter.ReadJson(Json::Reader(value, Json::DefaultSettings), read),
                 NotImplementedException);

    Testing::RecordingClientLogger client;
    // The empty deleter lets the logger share an object that lives on the stack. The client is
    // declared first and so outlives both the pointer and the logger.
    auto shared = std::shared_ptr<Testing::RecordingClientLogger>(&client, [](auto*) {});
    Logging::AddressableLogger logger(shared);
    logger.LogDownloadStatistic("Finish download content", statistic);
    ASSERT_EQ(client.lines.size(), 1u);
    // Calling ToJson again gives the same text, although the statistic is still running, because
    // the clock has not been advanced in between.
    EXPECT_EQ(client.lines[0], "Finish download content " + statistic.ToJson());
}

}  // namespace
}  // namespace Kestrel::AddressableAssets
