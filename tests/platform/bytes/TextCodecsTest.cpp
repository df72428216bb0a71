/*
 * Checks the text and digest codecs against known vectors, malformed input and round trips.
 * Table-driven loops feed each case through the codec and print the input on a mismatch. Decoders
 * for Base64 report bad text through an empty result, whereas UTF-8 decoding always yields text
 * and puts replacement characters where the bytes are ill-formed.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/bytes/Base64.h"
#include "platform/bytes/Guid.h"
#include "platform/bytes/Md5.h"
#include "platform/bytes/Utf8.h"

namespace Kestrel {
namespace {

TEST(Md5Test, KnownDigestsAndIncrementalUpdates) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"\xd0\xba\xd0\xbe\xd1\x82", "04612456bad72760d6fc9e40cdcad4ee"},
    };
    for (const auto& [text, hex] : cases) {
        EXPECT_EQ(Md5::HexOf(AsBytes(text)), hex) << text;
    }
    Md5 hasher;
    // The split falls in the middle of the message, so the hasher must carry the partial block
    // over to the next update to reach the one-call digest.
    hasher.Update(AsBytes("The quick brown fox "));
    hasher.Update(AsBytes("jumps over the lazy dog"));
    EXPECT_EQ(ToHexLower(hasher.Finish()), "9e107d9d372bb6826bd81d3542a419d6");
    // Finishing starts a fresh digest.
    hasher.Update(AsBytes("abc"));
    EXPECT_EQ(ToHexLower(hasher.Finish()), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Base64Test, StandardAlphabetVectors) {
    // The lengths cover each padding case: one byte left over gives two characters and "==", two
    // give three and "=". In the last row the bits of FB FF split into 62, 63 and 60, which are
    // "+", "/" and "8", so both special characters are exercised.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xfb\xff", "+/8="},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64::Encode(AsBytes(plain)), encoded);
        const auto decoded = Base64::Decode(encoded);
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(AsText(*decoded), plain);
    }
}

TEST(Base64Test, UrlSafeVariantWithAndWithoutPadding) {
    // The same bytes as "+/8=" in the standard alphabet: "-" and "_" replace "+" and "/", and the
    // padding is dropped on writing but accepted on reading.
    EXPECT_EQ(Base64::EncodeUrlSafe(AsBytes("\xfb\xff")), "-_8");
    for (const std::string_view text : {"-_8", "-_8="}) {
        const auto decoded = Base64::DecodeUrlSafe(text);
        ASSERT_TRUE(decoded) << text;
        EXPECT_EQ(AsText(*decoded), "\xfb\xff");
    }
    // A token's payload segment: {"iss":"a"}
    const auto payload = Base64::DecodeUrlSafe("eyJpc3MiOiJhIn0");
    ASSERT_TRUE(payload);
    EXPECT_EQ(AsText(*payload), R"({"iss":"a"})");
}

TEST(Base64Test, MalformedTextIsRejected) {
    // The strict decoder wants complete padding, only at the end, and no spaces or URL-safe
    // characters. "Zg==Zg==" fails although each half is valid alone.
    for (const std::string_view bad : {"Zg=", "Zg", "Z===", "Zm9v!A==", "-_8=", "Zm 9v", "Zg==Zg=="}) {
        EXPECT_FALSE(Base64::Decode(bad)) << bad;
    }
    // Optional padding does not mean loose padding: "-_8==" has one sign too many. A lone "Z"
    // carries six bits, less than a byte, and "+/8" belongs to the other alphabet.
    for (const std::string_view bad : {"+/8", "Z", "-_8==", "ab$c"}) {
        EXPECT_FALSE(Base64::DecodeUrlSafe(bad)) << bad;
    }
}

TEST(GuidTest, BothTextFormsAreRandomVersion4) {
    const std::regex n("^[0-9a-f]{32}$");
    // The third group must start with the version digit 4, and the fourth with 8, 9, a or b, whose
    // top two bits are the variant 10.
    const std::regex d("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const Guid guid = Guid::NewGuid();
        const std::string textN = guid.ToStringN();
        const std::string textD = guid.ToStringD();
        EXPECT_TRUE(std::regex_match(textN, n)) << textN;
        EXPECT_TRUE(std::regex_match(textD, d)) << textD;
        std::string stripped = textD;
        std::erase(stripped, '-');
        EXPECT_EQ(stripped, textN);
        seen.insert(textN);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(Utf8Test, ByteOrderMarkIsSkippedOnRead) {
    EXPECT_EQ(Utf8::SkipBom("\xEF\xBB\xBF{}"), "{}");
    EXPECT_EQ(Utf8::SkipBom("{}"), "{}");
    // Two of the mark's three bytes are not a mark, so they are left in place.
    EXPECT_EQ(Utf8::SkipBom("\xEF\xBB"), "\xEF\xBB");
    EXPECT_EQ(Utf8::Decode(AsBytes("\xEF\xBB\xBF\xd0\x9a\xd0\xbe\xd1\x82")), "\xd0\x9a\xd0\xbe\xd1\x82");
}

TEST(Utf8Test, IllFormedSequences) {
    // The flag describes the input bytes, and decoded is the text expected after replacement; the
    // two byte strings are equal only for valid input.
    struct Case {
        std::string_view bytes;
        bool valid;
        std::string_view decoded;
    };
    const Case cases[] = {
        {"plain", true, "plain"},
        {"\xd0\x9a", true, "\xd0\x9a"},
        {"\xf0\x9f\x98\x80", true, "\xf0\x9f\x98\x80"},
        {"\xc0\xaf", false, "\xef\xbf\xbd\xef\xbf\xbd"},                                  // overlong "/"
        {"\xed\xa0\x80", false, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},                  // a surrogate
        {"\xf4\x90\x80\x80", false, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // past U+10FFFF
        {"a\xe2\x82", false, "a\xef\xbf\xbd"},  // cut short: one replacement
        {"\xe2\x82"
         "A",
         false,
         "\xef\xbf\xbd"
         "A"},
        {"\xff", false, "\xef\xbf\xbd"},
        {"\xe2\x82\xe2\x82\xac\xd0", false, "\xef\xbf\xbd\xe2\x82\xac\xef\xbf\xbd"},
        {"\x80\x80\xd0\x9a\x80", false, "\xef\xbf\xbd\xef\xbf\xbd\xd0\x9a\xef\xbf\xbd"},
    };
    // A sequence that begins well but is cut short gets one replacement, while bytes that can
    // never fit get one each. So E2 82, E2 82 AC, D0 gives a replacement, the euro sign and
    // another replacement, whereas C0 AF gives two.
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8::IsValid(c.bytes), c.valid) << testing::PrintToString(c.bytes);
        const std::string decoded = Utf8::Decode(AsBytes(c.bytes));
        EXPECT_EQ(decoded, c.decoded) << testing::PrintToString(c.bytes);
        // The output must be well-formed even when the input was not.
        EXPECT_TRUE(Utf8::IsValid(decoded));
        // Decoded in pieces cut at any boundary, the text comes out the same.
        for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
            // Cutting at the raw position could divide a character: D0 and 9A decoded apart would
            // give two replacements instead of one letter. The boundary moves the cut to where
            // both sides decode independently.
            const std::size_t at = Utf8::NextBoundary(c.bytes, cut);
            std::string pieces;
            Utf8::DecodeAppend(c.bytes.substr(0, at), pieces);
            Utf8::DecodeAppend(c.bytes.substr(at), pieces);
            EXPECT_EQ(pieces, c.decoded) << testing::PrintToString(c.bytes) << " cut at " << at;
        }
    }
}

}  // namespace
}  // namespace Kestrel
