/*
 * Runs the localization system against small JSON packs: placeholder formatting on its own, then
 * locale choice, table loading and the component that publishes text. The fixture writes the
 * project settings and the UI tables, and a test may add files of its own before it builds an
 * engine. LocalizationSettings::Instance() reaches the settings of the running engine, so each
 * test makes its engine first and keeps it alive while it asks. Switching the selected locale is
 * the event that strings and components then follow.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <limits>

#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/ContentPack.h"
#include "platform/engine/localization/LocalizationSettings.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/localization/LocalizedFormat.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/localization/StringTable.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/ui/Text.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace Kestrel::Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// One row of the table below: the pattern, the values for its numbered placeholders, and the exact
// text they must give.
struct FormatCase {
    const char* format;
    std::vector<LocalizedArgument> arguments;
    const char* expected;
};

class LocalizedFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(LocalizedFormatTest, PlaceholdersAreFilledInvariantly) {
    const auto& c = GetParam();
    EXPECT_EQ(FormatLocalized(c.format, c.arguments), c.expected);
}

// Halves round away from zero on the decimal text: 2.25 gives 2.3 and 2.5 gives 3, and 0.15 gives
// 0.2 although the nearest double lies just below 0.15. A value that rounds to zero loses its
// sign, so -0.4 shows as 0. Zero padding counts digits without the sign, so -5 with D2 is -05. A
// placeholder that can't be filled, such as {1} with one argument or a number format on text,
// stays in the output as written.
INSTANTIATE_TEST_SUITE_P(
    Formats, LocalizedFormatTest,
    ::testing::Values(FormatCase{"{0}/{1}", {3, 10}, "3/10"}, FormatCase{"{0:F1} s", {2.25}, "2.3 s"},
                      FormatCase{"{0:F0}|{1:F0}", {2.5f, -0.4}, "3|0"}, FormatCase{"{0:F1}", {0.15}, "0.2"},
                      FormatCase{"{0:F2}", {9.999}, "10.00"}, FormatCase{"#{0:D3}", {7}, "#007"},
                      FormatCase{"{0:D2}", {-5}, "-05"}, FormatCase{"{0:N0}", {1234567}, "1,234,567"},
                      FormatCase{"{0:N2}", {-1234.5}, "-1,234.50"}, FormatCase{"{0:N0}", {123}, "123"},
                      FormatCase{"{0:D}", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
                      FormatCase{"{0,4}|{1,-3}|", {7, "a"}, "   7|a  |"},
                      FormatCase{"{{0}} {0}", {true}, "{0} True"}, FormatCase{"{0} {1}", {1.5f}, "1.5 {1}"},
                      FormatCase{"{0:D2}", {"text"}, "{0:D2}"}, FormatCase{"{0}", {0.1}, "0.1"},
                      // Widths no text shows stay as written instead of padding gigabytes.
                      FormatCase{"{0,2147483647}|", {7}, "{0,2147483647}|"},
                      FormatCase{"{0,-2147483648}|{0}", {7}, "{0,-2147483648}|7"},
                      FormatCase{"{0,1001}", {7}, "{0,1001}"}, FormatCase{"{0,x}", {7}, "{0,x}"},
                      FormatCase{"{0, 3}", {7}, "  7"}));

// The alignment here has eleven digits, more than a 32-bit int holds, so it must be refused while
// it is parsed and not wrap into some valid width.
TEST(LocalizedFormatProblemTest, AnAlignmentBeyondAnyTextWidthIsReported) {
    std::string problem;
    EXPECT_EQ(FormatLocalized("{0,-99999999999}", {7}, &problem), "{0,-99999999999}");
    EXPECT_THAT(problem, HasSubstr("the alignment must be a number of characters from -1000 to 1000"));
    // Cleared so that the last check proves a successful call leaves the problem text alone.
    problem.clear();
    // The limit itself is allowed: a negative width aligns left, so "7" is followed by 999 spaces.
    EXPECT_EQ(FormatLocalized("{0,-1000}", {7}, &problem).size(), 1000u);
    EXPECT_EQ(problem, "");
}

// The gaps in this data matter to the tests: "soon" is a key without a value in either locale, and
// pt-BR is a listed locale that has no UI table.
struct LocalizationTest : ::testing::Test {
    Testing::ContentPack pack;

    LocalizationTest() {
        pack.Write(
            "ProjectSettings.json",
            R"({"localization": {"locales": [{"code": "en", "name": "English"}, {"code": "ru", "name": "Русский"},
                                                    {"code": "pt-BR"}], "projectLocale": "en"}})");
        pack.Write(
            "localization/UI.json",
            R"({"name": "UI", "entries": [{"id": 1, "key": "play"}, {"id": 2, "key": "coins"}, {"id": 3, "key": "soon"}]})");
        pack.Write(
            "localization/UI_en.json",
            R"({"table": "UI", "locale": "en", "entries": {"play": "Play", "coins": {"value": "{0} coins", "smart": true}}})");
        pack.Write(
            "localization/UI_ru.json",
            R"({"table": "UI", "locale": "ru", "entries": {"play": "Играть", "coins": {"value": "{0} монет", "smart": true}}})");
    }

    // The options are complete before the harness is constructed, since the starting locale is
    // chosen from the language during start-up. The harness is returned as a temporary and so is
    // built directly in the caller's variable, without a copy or move.
    Kestrel::Testing::EngineHarness Engine(std::string language = "en") {
        RuntimeOptions options;
        options.contentDir = pack.Path();
        options.systemLanguage = std::move(language);
        return Kestrel::Testing::EngineHarness(options);
    }
};

// An exact code wins first. Otherwise the language part decides, so ru-RU finds ru and pt-PT finds
// pt-BR. A language no locale shares, or an empty one, falls back to the project locale en.
TEST_F(LocalizationTest, TheDevicesLanguagePicksTheStartingLocale) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ru-RU", "ru"}, {"ru", "ru"}, {"pt-BR", "pt-BR"}, {"pt-PT", "pt-BR"}, {"de", "en"}, {"", "en"}};
    for (const auto& [language, expected] : cases) {
        // This engine ends with each pass of the loop, so every language is judged by a fresh
        // start and not by the locale chosen before it.
        auto engine = Engine(language);
        EXPECT_EQ(LocalizationSettings::Instance().SelectedLocale().code, expected) << language;
    }
    auto engine = Engine();
    auto& settings = LocalizationSettings::Instance();
    EXPECT_EQ(settings.AvailableLocales().size(), 3u);
    // The settings list pt-BR without a name, and the code stands in for it.
    EXPECT_EQ(settings.FindLocale("pt-BR")->name, "pt-BR");
    EXPECT_TRUE(settings.InitializationOperation()->IsDone());
    std::vector<std::string> changes;
    settings.SelectedLocaleChanged().Add([&](const Locale& locale) { changes.push_back(locale.code); });
    settings.SetSelectedLocale("ru");
    // Selecting the locale that is already selected raises no event, which is why a single change
    // is expected below.
    settings.SetSelectedLocale("ru");
    EXPECT_THAT(changes, ElementsAre("ru"));
    EXPECT_THROW(settings.SetSelectedLocale("fr"), ArgumentException);
}

TEST_F(LocalizationTest, LocalizedStringsResolveInTheSelectedLocaleWithTheirArguments) {
    auto engine = Engine();
    LocalizedString coins("UI", "coins");
    // The arguments stay with the string while the text is looked up on each call, so the same
    // object gives Russian after the switch without being set up again.
    coins.SetArguments({12});
    EXPECT_EQ(coins.GetLocalizedString(), "12 coins");
    LocalizationSettings::Instance().SetSelectedLocale("ru");
    EXPECT_EQ(coins.GetLocalizedString(), "12 монет");
    // The explicit int64 type selects lookup by id; id 1 belongs to "play" in the shared key list.
    EXPECT_EQ(LocalizedString("UI", std::int64_t{1}).GetLocalizedString(), "Играть") << "by key id";

    // Capturing starts just before the lookup that must warn.
    Kestrel::Testing::LogCapture log;
    EXPECT_EQ(LocalizedString("UI", "soon").GetLocalizedString(), "");
    EXPECT_TRUE(log.Contains(LogType::Warning, "No translation found for 'soon' in UI"));
    // A table name alone does not make a reference: without a key it still counts as empty.
    EXPECT_TRUE(LocalizedString("UI", "").IsEmpty());
    EXPECT_TRUE(LocalizedString().IsEmpty());
}

TEST_F(LocalizationTest, PreloadingEndsWhenEveryTableIsLoadedAndFailsForAMissingOne) {
    auto engine = Engine();
    auto& database = LocalizationSettings::Instance().StringDatabase();
    const Locale& ru = *LocalizationSettings::Instance().FindLocale("ru");
    // No frame is run between the request and the check, so the operation has to be finished when
    // it is returned.
    auto preload = database.PreloadTables({"UI"}, &ru);
    ASSERT_TRUE(preload->IsDone());
    EXPECT_FALSE(preload->Failed());
    EXPECT_EQ(database.GetTable("UI", &ru)->GetEntry("play")->value, "Играть");
    // The shared data maps ids back to keys and is the same for every locale; id 2 is "coins".
    EXPECT_EQ(*database.GetTable("UI", &ru)->SharedData().GetKey(2), "coins");

    // One table that can't be found fails the whole request, even though UI loads.
    auto missing = database.PreloadTables({"UI", "Hints"});
    ASSERT_TRUE(missing->IsDone());
    ASSERT_TRUE(missing->Failed());
    try {
        // The stored exception is thrown again to check its type as well as its text; an exception
        // of another type would pass this handler and fail the test.
        std::rethrow_exception(missing->Error());
    } catch (const KeyNotFoundException& error) {
        EXPECT_THAT(error.what(), HasSubstr("localization/Hints.json"));
    }
    const Locale& pt = *LocalizationSettings::Instance().FindLocale("pt-BR");
    auto noLocale = database.GetTableAsync("UI", &pt);
    ASSERT_TRUE(noLocale->Failed());
    // Written while the engine runs: a failure must not be remembered, or this table would stay
    // unavailable until a restart.
    pack.Write("localization/UI_pt-BR.json",
               R"({"table": "UI", "locale": "pt-BR", "entries": {"play": "Jogar"}})");
    EXPECT_EQ(database.GetTable("UI", &pt)->GetEntry("play")->value, "Jogar")
        << "a failed load is tried again";
}

// Bad gives a translation for "b", which its shared key list lacks. Twice has no locale file at
// all, so its duplicate id has to be found in the shared list.
TEST_F(LocalizationTest, BadTablesFailNamingTheFileAndKey) {
    pack.Write("localization/Bad.json", R"({"name": "Bad", "entries": [{"id": 1, "key": "a"}]})");
    pack.Write("localization/Bad_en.json", R"({"table": "Bad", "locale": "en", "entries": {"b": "B"}})");
    pack.Write("localization/Twice.json",
               R"({"name": "Twice", "entries": [{"id": 1, "key": "a"}, {"id": 1, "key": "b"}]})");
    auto engine = Engine();
    auto& database = LocalizationSettings::Instance().StringDatabase();
    const std::vector<std::pair<std::string, std::string>> cases = {{"Bad", "no key \"b\""},
                                                                    {"Twice", "the id 1 is there twice"}};
    for (const auto& [table, problem] : cases) {
        auto load = database.GetTableAsync(table);
        ASSERT_TRUE(load->Failed()) << table;
        try {
            std::rethrow_exception(load->Error());
        } catch (const FormatException& error) {
            EXPECT_THAT(error.what(), HasSubstr("localization/" + table)) << table;
            EXPECT_THAT(error.what(), HasSubstr(problem)) << table;
        }
    }
}

TEST_F(LocalizationTest, TheLocalizeStringComponentPublishesItsTextAndFollowsTheLocale) {
    // The reference 2 in the "text" field is the id of the Text component on the same object,
    // which ties the published string to the label.
    pack.Write(
        "scenes/Menu.json",
        R"({"objects": [{"name": "Label", "components": [{"type": "Text", "id": 2}, {"type": "LocalizeStringEvent",
        "fields": {"stringReference": {"table": "UI", "entry": "coins"}, "text": {"ref": 2}}}]}]})");
    auto engine = Engine();
    engine.runtime.GetSceneManager().LoadScene("Menu");
    engine.RunFrame();
    auto* label = GameObject::Find("Label")->GetComponent<LocalizeStringEvent>();
    std::vector<std::string> texts;
    // Added after the first frame, so whatever was published on start-up is not in the list.
    label->OnUpdateString().Add([&](const std::string& text) { texts.push_back(text); });

    // Each step adds exactly one text: new arguments with a refresh, then the locale change by
    // itself, then the new entry by itself.
    label->StringReference().SetArguments({3});
    label->RefreshString();
    LocalizationSettings::Instance().SetSelectedLocale("ru");
    label->SetEntry("play");
    EXPECT_THAT(texts, ElementsAre("3 coins", "3 монет", "Играть"));
    EXPECT_EQ(label->LastText(), "Играть");

    // While the object is inactive both the locale change and an explicit refresh are ignored.
    // Activating it publishes once more, in the locale that is selected by then.
    label->GetGameObject().SetActive(false);
    LocalizationSettings::Instance().SetSelectedLocale("en");
    label->RefreshString();
    EXPECT_EQ(texts.size(), 3u) << "nothing while inactive";
    label->GetGameObject().SetActive(true);
    EXPECT_EQ(texts.back(), "Play") << "enabling refreshes";

    auto* text = label->GetComponent<Text>();
    EXPECT_EQ(text->GetText(), "Play") << "the text it drives shows what it publishes";
    label->SetStringReference({});
    // Raised by hand, the event still reaches both the listener and the Text component.
    label->OnUpdateString().Raise("");
    EXPECT_EQ(texts.back(), "") << "an empty string publishes nothing of its own; code may clear the text";
    EXPECT_EQ(text->GetText(), "");
}

// The settings are checked while the engine starts, so the constructor throws and FAIL is reached
// only if it accepts them.
TEST(LocalizationSettingsTest, AProjectLocaleThatIsNotListedIsRefused) {
    Testing::ContentPack pack;
    pack.Write("ProjectSettings.json",
               R"({"localization": {"locales": [{"code": "en"}], "projectLocale": "ru"}})");
    try {
        Kestrel::Testing::EngineHarness engine({pack.Path()});
        FAIL() << "expected a format error";
    } catch (const FormatException& error) {
        EXPECT_THAT(error.what(), HasSubstr("ProjectSettings.json"));
        EXPECT_THAT(error.what(), HasSubstr("\"ru\" is not one of the locales"));
    }
}

}  // namespace
}  // namespace Kestrel::Engine
