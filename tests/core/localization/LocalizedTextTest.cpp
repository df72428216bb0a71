/*
 * Checks how localized strings, labels and countdown timers turn table entries and arguments into
 * visible text. The fixture loads the "UI" table up front and leaves "Shop" unloaded, so both
 * outcomes of a key lookup can be reached. Labels made by the fixture append every text they
 * publish to one shared list, whose last element is the latest text. The timer tests build on the
 * same labels and compare, for each format, the arguments it received and whether its text object
 * is active.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/addressables/AddressablesTestSupport.h"
#include "core/localization/LocalizationTestSupport.h"
#include "core/localization/LocalizeStringEventExtensions.h"
#include "core/localization/LocalizedStringExtensions.h"
#include "core/localization/LocalizedTimer.h"
#include "platform/engine/objects/GameObject.h"

namespace Kestrel {
namespace {

using AddressableAssets::Testing::ScopedLog;
using Engine::GameObject;
using Engine::LocalizedString;
using Engine::LocalizeStringEvent;
using Engine::LogType;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Arguments are compared by their text, so a test need not care which type each one holds.
std::vector<std::string> Texts(const std::vector<Engine::LocalizedArgument>& arguments) {
    std::vector<std::string> texts;
    for (const auto& argument : arguments) {
        texts.push_back(argument.ToString());
    }
    return texts;
}

struct LocalizedTextTest : ::testing::Test {
    LocalizedTextTest() {
        // The request has to come first: Arrive takes the callback this call parks in the provider
        // and throws if there is none.
        Engine::LocalizationSettings::Instance().StringDatabase().GetTableAsync("UI");
        l10n.provider->Arrive("UI");
    }

    LocalizeStringEvent& Label(const std::string& entry) {
        auto& label = GameObject::Create("Label").AddComponent<LocalizeStringEvent>();
        label.SetStringReference(LocalizedString("UI", entry));
        // The listener is added after the reference is set, so whatever setting the reference may
        // publish is not recorded. All labels of a test share the list, with nothing to tell which
        // one published.
        label.OnUpdateString().Add([this](const std::string& text) { published.push_back(text); });
        return label;
    }

    LocalizationTesting::LocalizedEngine l10n;
    std::vector<std::string> published;
};

TEST_F(LocalizedTextTest, KeyNamesAreResolvedThroughTheLoadedTable) {
    struct Case {
        LocalizedString string;
        std::optional<std::string> expected;
    };
    // In order: id 2 is found as "coins", a name gives itself, id 9 is not in the table, and the
    // last two lack an entry or a table. The misses give no value and, as the log check below
    // shows, no message either.
    const std::vector<Case> cases = {{LocalizedString("UI", std::int64_t{2}), "coins"},
                                     {LocalizedString("UI", "play"), "play"},
                                     {LocalizedString("UI", std::int64_t{9}), std::nullopt},
                                     {LocalizedString("UI", {}), std::nullopt},
                                     {LocalizedString({}, "play"), std::nullopt}};
    ScopedLog log;
    for (const auto& c : cases) {
        EXPECT_EQ(LocalizedStringExtensions::TryResolveKeyName(&c.string), c.expected)
            << c.string.Table().ToString() << " " << c.string.Entry().ToString();
    }
    EXPECT_EQ(LocalizedStringExtensions::TryResolveKeyName(nullptr), std::nullopt);
    EXPECT_TRUE(LocalizedStringExtensions::IsEmpty(nullptr));
    EXPECT_THAT(log->entries, IsEmpty());
}

TEST_F(LocalizedTextTest, AKeyNameOfATableThatIsNotLoadedIsLoggedAndNone) {
    ScopedLog log;
    // Nothing has requested "Shop" in this test, so the lookup fails for want of the table and not
    // of the entry; unlike an unknown id, that is logged as an error.
    const LocalizedString string("Shop", "buy");
    EXPECT_EQ(LocalizedStringExtensions::TryResolveKeyName(&string), std::nullopt);
    EXPECT_THAT(log->Of(LogType::Error),
                ElementsAre("Cannot obtain TableReference(Shop) for TableEntryReference(buy)"));
}

TEST_F(LocalizedTextTest, ArgumentsRefreshTheTextAndAnEmptyEntryClearsIt) {
    auto& label = Label("coins");
    LocalizedTextArgumentDisplay display;
    display.localizeEvent = &label;
    display.SetArguments({3});
    // The entry "coins" is the format "{0} coins", so the argument 3 gives "3 coins".
    EXPECT_EQ(published.back(), "3 coins");

    LocalizeStringEventExtensions::SetEntryOrEmpty(label, "play");
    EXPECT_EQ(published.back(), "Play");
    LocalizeStringEventExtensions::SetEntryOrEmpty(label, "");
    EXPECT_EQ(published.back(), "") << "the previous string must not stay";
    EXPECT_TRUE(display.StringReference().IsEmpty());

    display.SetActive(false);
    EXPECT_FALSE(label.GetGameObject().ActiveSelf());
}

struct TimerCase {
    const char* name;
    double seconds;
    bool withDays;
    // Its numeric value is compared with the index that Formats takes, so the two orders must
    // agree: day 0, hour 1, minute 2, second 3.
    LocalizedTimer::TimeScaleType shown;
    std::vector<std::string> arguments;
};

struct LocalizedTimerTest : LocalizedTextTest, ::testing::WithParamInterface<TimerCase> {
    LocalizedTimer::CustomLocalizedTextArgumentDisplay* Formats(LocalizedTimer& timer, int i) {
        LocalizedTimer::CustomLocalizedTextArgumentDisplay* formats[] = {&timer.timeDH, &timer.timeHM,
                                                                         &timer.timeMS, &timer.timeS};
        return formats[i];
    }

    // Every format gets a label, so its arguments can always be read. Without days, only format 0
    // is left without a text object, which is what makes the timer pass it over.
    LocalizedTimer& Timer(bool withDays) {
        auto& timer = GameObject::Create("Timer").AddComponent<LocalizedTimer>();
        for (int i = 0; i < 4; ++i) {
            auto* format = Formats(timer, i);
            format->display.localizeEvent = &Label("coins");
            if (i > 0 || withDays) {
                format->text = &GameObject::Create("Text").AddComponent<Engine::Text>();
            }
        }
        return timer;
    }
};

TEST_P(LocalizedTimerTest, PicksTheLargestUnitWithAFormat) {
    const auto& c = GetParam();
    auto& timer = Timer(c.withDays);
    // The span counts ten-millionths of a second, so 3599 seconds become 35,990,000,000.
    timer.UpdateTime(LocalizedTimer::TimeSpan(static_cast<std::int64_t>(c.seconds * 10'000'000)));
    for (int i = 0; i < 4; ++i) {
        auto* format = Formats(timer, i);
        const bool chosen = i == static_cast<int>(c.shown);
        // False only for the day format of a timer built without days; its arguments are still
        // checked below and must stay empty.
        if (format->HasText()) {
            EXPECT_EQ(format->text->GetGameObject().ActiveSelf(), chosen) << i;
        }
        const auto arguments = Texts(format->display.StringReference().Arguments());
        EXPECT_EQ(arguments, chosen ? c.arguments : std::vector<std::string>{}) << i;
    }
}

// 90061 s is 86400 + 3600 + 60 + 1, shown as 1 day 1 hour with the rest dropped, and 3599 s is 59
// min 59 s. A negative time goes to the seconds format as a whole, -61. With no day format, 50 h 2
// min keeps its 50 hours instead of wrapping at 24.
INSTANTIATE_TEST_SUITE_P(
    Countdowns, LocalizedTimerTest,
    ::testing::Values(
        TimerCase{"DayHourMinuteSecond", 90061, true, LocalizedTimer::TimeScaleType::Day, {"1", "1"}},
        TimerCase{"JustUnderAnHour", 3599, true, LocalizedTimer::TimeScaleType::Minute, {"59", "59"}},
        TimerCase{"Seconds", 59.9, true, LocalizedTimer::TimeScaleType::Second, {"59"}},
        TimerCase{"Negative", -61, true, LocalizedTimer::TimeScaleType::Second, {"-61"}},
        TimerCase{"NoDaysFormat", 50 * 3600 + 120, false, LocalizedTimer::TimeScaleType::Hour, {"50", "2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalizedTimerTest, WithoutAnyFormatNothingChangesAndAnErrorIsLogged) {
    auto& timer = GameObject::Create("Timer").AddComponent<LocalizedTimer>();
    ScopedLog log;
    timer.UpdateTime(5.0f);
    EXPECT_THAT(log->Of(LogType::Error), ElementsAre("Не найден ни один формат времени"));
}

TEST_F(LocalizedTimerTest, FloatSecondsAreRoundedToTheMillisecondAndNaNIsRefused) {
    auto& timer = Timer(true);
    timer.UpdateTime(59.9996f);
    // 59.9996 s rounds to 60.000 s and so moves up to the minute format as 1 and 0; cutting the
    // fraction off would have left 59 in the seconds format.
    EXPECT_THAT(Texts(timer.timeMS.display.StringReference().Arguments()), ElementsAre("1", "0"));
    EXPECT_THROW(timer.UpdateTime(std::numeric_limits<float>::quiet_NaN()), ArgumentException);
    // Infinity is a number outside the range and NaN is no number at all, hence two different
    // exception types.
    EXPECT_THROW(timer.UpdateTime(std::numeric_limits<float>::infinity()), ArgumentOutOfRangeException);

    timer.timeS.SetColor(Engine::Color(1, 0, 0));
    EXPECT_EQ(timer.timeS.text->GetColor().r, 1);
}

}  // namespace
}  // namespace Kestrel
