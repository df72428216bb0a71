/*
 * Reads JSON text into plain structs and checks which members change, which keep their values and
 * how failures are reported. Record lists its members in ReadJson, and PopulateObject or a Reader
 * walks that list against the document. The settings passed in decide what a null does. Further
 * tests cover the parser underneath, with its member order, repeated names and depth limit, and
 * the conversion of dates to universal time.
 */
#include "platform/json/Reader.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/json/Json.h"

namespace Kestrel::Json {
namespace {

// The gap in the values shows that an enum is read by its number: 7 gives Second, though it is the
// second entry.
enum class Kind { First = 0, Second = 7 };

struct Item {
    std::string id;
    int count = 0;
    void WriteJson(Writer& writer) const {
        writer("id", id);
        writer("count", count);
    }
    void ReadJson(const Reader& reader) {
        reader("id", id);
        reader("count", count);
    }
};

// Most members start with a value that a default would not have, so a test can tell a member that
// was left alone from one that was cleared. Tests that read it rely on these starting values.
struct Record {
    bool flag = false;
    int number = 5;
    std::uint8_t small = 0;
    float ratio = 0;
    std::string text = "default";
    std::optional<std::string> note = "set";
    Kind kind = Kind::First;
    std::vector<std::string> names{"a", "b"};
    std::map<std::string, int> counts{{"x", 1}};
    std::shared_ptr<Item> item = std::make_shared<Item>(Item{"kept", 1});
    std::vector<Item> items;

    void ReadJson(const Reader& reader) {
        reader("flag", flag);
        reader("number", number);
        reader("small", small);
        reader("ratio", ratio);
        reader("text", text);
        reader("note", note);
        reader("kind", kind);
        reader("names", names);
        reader("counts", counts);
        reader("item", item);
        reader("items", items);
    }
};

TEST(ReaderTest, PresentMembersOverwriteAbsentOnesKeepAndContainersAreReplaced) {
    Record record;
    // "extra" is a name ReadJson never asks for, so it is passed over without an error.
    PopulateObject(R"({"number": 9, "names": ["c"], "counts": {"y": 2}, "item": {"count": 3}, "extra": [1],
                       "kind": 7})",
                   record, StorageSettings);
    EXPECT_EQ(record.number, 9);
    EXPECT_EQ(record.text, "default");
    EXPECT_EQ(record.names, std::vector<std::string>{"c"});
    EXPECT_EQ(record.counts, (std::map<std::string, int>{{"y", 2}}));
    // A fresh object replaces the old one: its "id" is the constructor's, not "kept".
    EXPECT_EQ(record.item->id, "");
    EXPECT_EQ(record.item->count, 3);
    EXPECT_EQ(record.kind, Kind::Second);
}

TEST(ReaderTest, NullsAreSkippedWithTheStorageSettingsAndReadAsNoneOtherwise) {
    const char* text = R"({"note": null, "item": null, "names": null})";
    Record skipped;
    // With these settings a null counts as an absent member, so the note, the item and both names
    // stay.
    PopulateObject(text, skipped, StorageSettings);
    EXPECT_EQ(skipped.note, "set");
    EXPECT_NE(skipped.item, nullptr);
    EXPECT_EQ(skipped.names.size(), 2u);

    Record cleared;
    PopulateObject(text, cleared, DefaultSettings);
    EXPECT_EQ(cleared.note, std::nullopt);
    EXPECT_EQ(cleared.item, nullptr);
    EXPECT_TRUE(cleared.names.empty());

    Record failed;
    // An int has no empty state to take, so a null that is not skipped is an error.
    EXPECT_THROW(PopulateObject(R"({"number": null})", failed, DefaultSettings), JsonException);
}

TEST(ReaderTest, ValuesOfTheWrongKindFailWithThePathOfTheValue) {
    struct Case {
        const char* text;
        const char* path;
        const char* reason;
    };
    // The numbers sit just past or far past a limit: 2147483648 is one above the largest 32-bit
    // int, -1 is below an unsigned byte, and 1e300 is beyond a float. An empty path means the
    // document itself, as when the root is an array.
    const Case cases[] = {
        {R"({"flag": 1})", "/flag", "Expected boolean, found number"},
        {R"({"number": "5"})", "/number", "Expected integer, found string"},
        {R"({"number": 1.5})", "/number", "Expected integer, found number"},
        {R"({"number": 2147483648})", "/number", "out of range"},
        {R"({"small": -1})", "/small", "out of range"},
        {R"({"ratio": 1e300})", "/ratio", "out of the range of a float"},
        {R"({"text": 5})", "/text", "Expected string, found number"},
        {R"({"kind": "Second"})", "/kind", "Expected integer, found string"},
        {R"({"names": "a"})", "/names", "Expected array, found string"},
        {R"({"names": ["a", 2]})", "/names/1", "Expected string, found number"},
        {R"({"counts": {"a/b": true}})", "/counts/a~1b", "Expected integer, found boolean"},
        {R"({"item": [1]})", "/item", "Expected object, found array"},
        {R"({"items": [{"id": "a"}, {"count": {}}]})", "/items/1/count", "Expected integer, found object"},
        {R"([1])", "", "Expected object, found array"},
    };
    for (const auto& c : cases) {
        // A new record for each case, since a failed read may already have changed members that
        // come before the bad one.
        Record record;
        try {
            PopulateObject(c.text, record, StorageSettings);
            ADD_FAILURE() << c.text << " was read";
        } catch (const JsonException& error) {
            EXPECT_EQ(error.Path(), c.path) << c.text;
            EXPECT_NE(error.Reason().find(c.reason), std::string::npos) << c.text << ": " << error.what();
        }
    }
}

TEST(ReaderTest, AnErrorHandlerCanSkipAFailedMember) {
    Record record;
    const OrderedJson document = Parse(R"({"number": "bad", "text": "read", "items": [{"count": "bad"}]})");
    std::vector<std::string> offered;
    Reader::ErrorHandler handler = [&](const JsonException& error) {
        offered.push_back(error.Path());
        // Returning true marks the error as handled, so reading goes on with the next member; the
        // failed one keeps its old value, here 5.
        return true;
    };
    Reader(document, StorageSettings).WithErrorHandler(handler).Populate(record);
    EXPECT_EQ(record.number, 5);
    EXPECT_EQ(record.text, "read");
    // The order follows ReadJson, where items come last. The inner failure is offered once, with
    // its full path, and not again for the item or the list around it.
    EXPECT_EQ(offered, (std::vector<std::string>{"/number", "/items/0/count"}));
}

TEST(ReaderTest, ParseKeepsOrderAndTakesTheLastOfRepeatedNames) {
    auto document = Parse("\xEF\xBB\xBF{\"b\": 1, \"a\": 2, \"b\": 3}");
    // The repeated "b" keeps its first position but takes the last value, 3.
    EXPECT_EQ(Dump(document, Formatting::None), R"({"b":3,"a":2})");

    // Many members in one object stay in order and are read in linear time.
    std::string big = "{";
    // Names run down from k99999 to k0, so a parser that sorted them or reversed them would be
    // noticed.
    for (int i = 0; i < 100000; ++i) {
        big += (i ? ",\"k" : "\"k") + std::to_string(99999 - i) + "\":" + std::to_string(i);
    }
    // Repeats a name already present, so the size stays at 100000 and only the value of k5
    // changes.
    big += ",\"k5\":-1}";
    auto parsed = Parse(big);
    ASSERT_EQ(parsed.size(), 100000u);
    EXPECT_EQ(parsed.begin().key(), "k99999");
    EXPECT_EQ(parsed["k5"], -1);
}

TEST(ReaderTest, ParseRejectsWhatIsNotOneWholeDocument) {
    // Among these, the byte 0xFF can never occur in UTF-8, so the string holding it is rejected
    // even though its brackets and quotes match.
    for (std::string text : {"", "{", R"({"a": 1} x)", R"({"a": })", "[1,]", "{\"a\": \"\xff\"}", "nul"}) {
        EXPECT_THROW(Parse(text), JsonException) << text;
    }
    // One level above the limit fails, while the text built below has exactly the limit and must
    // parse.
    std::string deep(MaxNestingDepth + 1, '[');
    deep += std::string(MaxNestingDepth + 1, ']');
    EXPECT_THROW(Parse(deep), JsonException);
    std::string allowed(MaxNestingDepth, '[');
    allowed += std::string(MaxNestingDepth, ']');
    EXPECT_NO_THROW(Parse(allowed));
}

TEST(ReaderTest, DatesRoundTripInUniversalTime) {
    struct Case {
        const char* text;
        const char* written;
    };
    // An offset is subtracted to reach universal time, with or without its colon, and a text
    // without a zone is taken as universal already. Fractions keep seven digits: trailing zeros
    // are dropped and further digits are cut, not rounded, so .123456789 becomes .1234567. Half
    // past midnight on 1 March at +01:00 falls on 29 February, as 2024 is a leap year.
    const Case cases[] = {
        {"2024-05-01T12:00:00Z", "2024-05-01T12:00:00Z"},
        {"2024-05-01T14:00:00+02:00", "2024-05-01T12:00:00Z"},
        {"2024-05-01T10:30:00-0130", "2024-05-01T12:00:00Z"},
        {"2024-05-01T12:00:00", "2024-05-01T12:00:00Z"},
        {"2024-05-01T12:00:00.1200000Z", "2024-05-01T12:00:00.12Z"},
        {"2024-05-01T12:00:00.123456789Z", "2024-05-01T12:00:00.1234567Z"},
        {"2024-03-01T00:30:00+01:00", "2024-02-29T23:30:00Z"},
        {"0001-01-01T00:00:00Z", "0001-01-01T00:00:00Z"},
        {"9999-12-31T23:59:59.9999999Z", "9999-12-31T23:59:59.9999999Z"},
    };
    for (const auto& c : cases) {
        auto parsed = ParseUtcDateTime(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(FormatUtcDateTime(*parsed), c.written) << c.text;
    }
    EXPECT_EQ(FormatUtcDateTime(MinUtcDateTime), "0001-01-01T00:00:00Z");
    // Each text breaks one rule, such as a day the month lacks, a space for the "T", hour 24 or a
    // point without digits. The one with +01:00 is well formed but would lie an hour before the
    // earliest date.
    for (const char* bad :
         {"2024-02-30T00:00:00Z", "2024-05-01 12:00:00Z", "2024-05-01T24:00:00Z", "2024-05-01T12:00:00.Z",
          "2024-05-01T12:00:00Zx", "0001-01-01T00:00:00+01:00", "yesterday", ""}) {
        EXPECT_FALSE(ParseUtcDateTime(bad)) << bad;
    }
}

}  // namespace
}  // namespace Kestrel::Json
