/*
 * Checks that JSON text from our writer equals what nlohmann's dump gives for the same document.
 * Documents reach text by two routes, through Dump or Writer and through NlohmannDump, and the two
 * strings are compared. Handwritten documents cover known edge cases, and seeded random ones cover
 * combinations of them. The float and Sample tests go through Serialize instead and compare with
 * fixed text or with the value read back.
 */
#include "platform/json/Writer.h"

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/json/Json.h"

namespace Kestrel::Json {
namespace {

std::string NlohmannDump(const nlohmann::ordered_json& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Our text must equal the library's dump of the same document: chunk files are written by the
// writer, snapshots by dumping parsed documents, and both must agree.
TEST(WriterTest, MatchesTheLibraryDumpInBothLayouts) {
    const char* documents[] = {
        R"({})",
        R"([])",
        R"({"a":{},"b":[],"c":[{}],"d":[[]]})",
        R"({"text":"quote \" backslash \\ slash / tab \t nl \n cr \r bs \b ff \f ctl \u0001 \u001f del \u007f"})",
        R"({"ru":"Тип объекта не поддерживается: ","emoji":"😀","mixed":"a\u00e9b"})",
        R"([0,-1,1,9223372036854775807,-9223372036854775808,18446744073709551615])",
        R"([0.0,-0.0,0.1,1.5,-2.25,1e15,1e14,123456789012345.6,1e16,1e-4,1e-5,0.00012345,1.7976931348623157e308,5e-324])",
        R"([true,false,null,{"nested":{"deeper":[1,{"x":null}]}}])",
        R"({"":1,"key with space":2,"dup":1,"z":{"a":[1,2,3]}})",
    };
    for (const char* text : documents) {
        auto parsed = nlohmann::ordered_json::parse(text);
        for (int indent : {-1, 2}) {
            EXPECT_EQ(Dump(Parse(text), indent < 0 ? Formatting::None : Formatting::Indented),
                      NlohmannDump(parsed, indent))
                << text;
        }
    }
}

TEST(WriterTest, InvalidUtf8IsReplacedAsTheDumpDoes) {
    // A stray byte, a cut-off three-byte sequence, an overlong form, a surrogate and a code point
    // above U+10FFFF. The first literal is split because "\xffb" would be read as one hex escape.
    for (std::string bad : {std::string("a\xff") + "b", std::string("\xe2\x82"), std::string("\xc0\xaf"),
                            std::string("\xed\xa0\x80"), std::string("ok\xf4\x90\x80\x80")}) {
        std::string text;
        Writer writer(text);
        writer.String(bad);
        EXPECT_EQ(text, NlohmannDump(nlohmann::ordered_json(bad), -1));
    }
}

nlohmann::ordered_json RandomDocument(std::mt19937& random, int depth) {
    // Kinds 6 and 7 are the containers. Beyond depth 3 the range ends at 5, so the recursion stops
    // at scalars.
    std::uniform_int_distribution<int> kind(0, depth > 3 ? 5 : 7);
    switch (kind(random)) {
        case 0:
            return nullptr;
        case 1:
            return random() % 2 == 0;
        case 2:
            return static_cast<std::int64_t>(random()) - (1ll << 31);
        case 3:
            // The mask clears the top exponent bit, so the exponent can't be all ones, which would
            // mean infinity or NaN.
            return std::bit_cast<double>((static_cast<std::uint64_t>(random()) << 32 | random()) &
                                         0xBFEFFFFFFFFFFFFFull);  // finite, any magnitude
        case 4: {
            std::string s;
            for (int i = random() % 6; i > 0; --i) {
                // Bytes run from 0 to 0x7E: valid UTF-8, with control characters that need
                // escaping.
                s += static_cast<char>(random() % 0x7F);
            }
            return s;
        }
        case 5:
            // A widened float needs the digits of a double: 0.1f becomes 0.10000000149011612.
            return static_cast<double>(
                std::bit_cast<float>(static_cast<std::uint32_t>(random()) & 0xBF7FFFFFu));
        case 6: {
            auto array = nlohmann::ordered_json::array();
            for (int i = random() % 4; i > 0; --i) {
                array.push_back(RandomDocument(random, depth + 1));
            }
            return array;
        }
        default: {
            auto object = nlohmann::ordered_json::object();
            for (int i = random() % 4; i > 0; --i) {
                // Keys may repeat; a later value then replaces the earlier one.
                object["k" + std::to_string(random() % 100)] = RandomDocument(random, depth + 1);
            }
            return object;
        }
    }
}

TEST(WriterTest, MatchesTheLibraryDumpOnRandomDocuments) {
    std::mt19937 random(1234);
    for (int i = 0; i < 2000; ++i) {
        auto document = RandomDocument(random, 0);
        ASSERT_EQ(Dump(document, Formatting::Indented), NlohmannDump(document, 2));
        // This route also goes through Parse, which must therefore keep member order and number
        // kinds.
        ASSERT_EQ(Dump(Parse(NlohmannDump(document, -1)), Formatting::None), NlohmannDump(document, -1));
    }
}

TEST(WriterTest, FloatsAreWrittenShortAndReadBackExactly) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {{0.1f, "0.1"},
                          {1.0f, "1.0"},
                          {-0.0f, "-0.0"},
                          {12.345f, "12.345"},
                          {3.4028235e38f, "3.4028235e+38"},
                          {1e-45f, "1e-45"},
                          {16777216.0f, "16777216.0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Serialize(c.value), c.text);
        // Bits are compared because -0.0f == 0.0f would hide a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(Deserialize<float>(c.text)),
                  std::bit_cast<std::uint32_t>(c.value));
    }
    std::mt19937 random(99);
    for (int i = 0; i < 20000; ++i) {
        float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(value)) {
            continue;
        }
        ASSERT_EQ(std::bit_cast<std::uint32_t>(Deserialize<float>(Serialize(value))),
                  std::bit_cast<std::uint32_t>(value))
            << Serialize(value);
    }
    // JSON has no NaN, so it travels as null and a float reads null back as NaN.
    EXPECT_EQ(Serialize(std::numeric_limits<float>::quiet_NaN()), "null");
    EXPECT_TRUE(std::isnan(Deserialize<float>("null")));
}

struct Sample {
    int count = 0;
    std::optional<std::string> note;
    std::shared_ptr<Sample> child;
    std::vector<int> list;

    void WriteJson(Writer& writer) const {
        writer("count", count);
        writer("note", note);
        writer("child", child);
        writer("list", list);
    }
    void ReadJson(const Reader& reader) {
        reader("count", count);
        reader("note", note);
        reader("child", child);
        reader("list", list);
    }
};

TEST(WriterTest, NullMembersAreLeftOutOnlyWithTheStorageSettings) {
    Sample sample;
    sample.child = std::make_shared<Sample>();
    // Only nulls are dropped, in the nested child too; the zero count and the empty lists stay.
    EXPECT_EQ(Serialize(sample, StorageSettings.With(Formatting::None)),
              R"({"count":0,"child":{"count":0,"list":[]},"list":[]})");
    EXPECT_EQ(Serialize(sample, DefaultSettings),
              R"({"count":0,"note":null,"child":{"count":0,"note":null,"child":null,"list":[]},"list":[]})");
    EXPECT_EQ(Serialize(sample, StorageSettings),
              "{\n  \"count\": 0,\n  \"child\": {\n    \"count\": 0,\n"
              "    \"list\": []\n  },\n  \"list\": []\n}");
}

}  // namespace
}  // namespace Kestrel::Json
