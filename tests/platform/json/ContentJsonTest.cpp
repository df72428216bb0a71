/*
 * Feeds broken and well-formed text to the two content parsers, one that keeps member order and
 * one that does not. Both take the text and a file name, so the failing cases run through a table
 * of readers and must give the same messages from each. Failures have to arrive as
 * FormatException, with the file name first and then the place in the text.
 */
#include "platform/json/ContentJson.h"

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/base/Exceptions.h"

namespace Kestrel::Json {
namespace {

using ::testing::HasSubstr;

// Wraps the inner text in that many arrays: Nested(2) gives "[[0]]", and an empty inner text gives
// "[[]]".
std::string Nested(std::size_t depth, const std::string& inner = "0") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// Both readers go through the same checks; each case is run with each.
const std::vector<std::pair<const char*, std::function<void(std::string_view)>>> Readers = {
    {"unordered", [](std::string_view text) { ParseContent(text, "models/Bad.json"); }},
    {"ordered", [](std::string_view text) { ParseOrderedContent(text, "models/Bad.json"); }},
};

TEST(ContentJsonTest, HostileTextFailsNamingTheFileAndThePlace) {
    struct Case {
        std::string text;
        std::vector<std::string> expected;
    };
    // Places are JSON pointers, in which "~" is written "~0" and "/" is written "~1", so the key
    // "a/b~" appears as "/a~1b~0". In the trailing comma case the closing brace is the ninth
    // character, hence column 9.
    const std::vector<Case> cases = {
        {R"({"a": 1, "a": 2})", {"the key \"a\" is given twice in the top object"}},
        {R"({"objects": [{"name": "A"}, {"name": "B", "tag": "x", "name": "C"}]})",
         {"the key \"name\" is given twice in the object at \"/objects/1\""}},
        {R"({"a/b~": {"k": [], "k": []}})", {"at \"/a~1b~0\""}},
        {R"({"speed": 1e999})", {"not valid JSON", "number overflow", "1e999", "at \"/speed\""}},
        {R"([1, -1e400])", {"not valid JSON", "number overflow", "at \"/1\""}},
        {R"({"a": 1,})", {"not valid JSON", "line 1, column 9"}},
        {"[1] 2", {"not valid JSON"}},
        {Nested(MaxContentNestingDepth + 1), {"nested deeper than 128 levels at \"/0/0/0/"}},
        {"{\"k\": " + Nested(58000) + "}", {"nested deeper than 128 levels at \"/k/0/"}},
        {Nested(100000, ""), {"nested deeper"}},  // never closed either
    };
    for (const auto& [kind, read] : Readers) {
        for (const auto& c : cases) {
            try {
                read(c.text);
                // Reached only if the reader accepted the text. The cut to 80 characters keeps the
                // deeply nested cases from flooding the output.
                ADD_FAILURE() << kind << ": " << c.text.substr(0, 80);
            } catch (const FormatException& error) {
                const std::string message = error.what();
                EXPECT_TRUE(message.starts_with("models/Bad.json: ")) << message;
                for (const auto& part : c.expected) {
                    EXPECT_THAT(message, HasSubstr(part)) << kind << ": " << c.text.substr(0, 80);
                }
                // The JSON library's own exception prefix must not leak into the message.
                EXPECT_THAT(message, ::testing::Not(HasSubstr("json.exception"))) << message;
            }
        }
    }
}

TEST(ContentJsonTest, WellFormedContentReadsAsWritten) {
    // Starts with a UTF-8 byte order mark, which must be skipped. The outer object is one level
    // and the arrays add 127, so the text sits exactly on the limit of 128.
    const std::string text =
        "\xEF\xBB\xBF"
        R"({"z": 1, "a": {"k": [1.5, "x", null, true]}, "deep": )" +
        Nested(MaxContentNestingDepth - 1) + "}";
    const nlohmann::json plain = ParseContent(text, "a.json");
    EXPECT_EQ(plain["a"]["k"][0], 1.5);
    EXPECT_EQ(plain["a"]["k"][1], "x");
    const OrderedJson ordered = ParseOrderedContent(text, "a.json");
    EXPECT_EQ(ordered.begin().key(), "z") << "member order is kept";
    // Parsing the ordered dump into the unordered type makes the comparison independent of member
    // order.
    EXPECT_EQ(nlohmann::json::parse(ordered.dump()), plain);
    // The same key in different objects is no duplicate.
    EXPECT_NO_THROW(ParseContent(R"([{"a": 1}, {"a": 2, "b": {"a": 3}}])", "a.json"));
}

}  // namespace
}  // namespace Kestrel::Json
