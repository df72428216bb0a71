/*
 * Checks that URIs are parsed into parts, written back in a normalized form, and refused when they
 * are not absolute or have a bad host or port. Parse gives an empty result on refusal, so tests
 * assert it before reading parts. Escaping of single data strings is checked separately at the
 * end.
 */
#include "platform/bytes/Uri.h"

#include <gtest/gtest.h>

namespace Kestrel {
namespace {

TEST(UriTest, RebuildsWithPortAndPath) {
    // The port is written out even when it is the scheme's default, and left out for a scheme with
    // no known one. Valid escapes stay as they are, but a stray percent sign is escaped itself:
    // "%41%zz" becomes "%41%25zz".
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"https://example.com", "https://example.com:443/"},
        {"http://Example.COM/api/v1", "http://example.com:80/api/v1"},
        {"HTTP://127.0.0.1:8080?a=1", "http://127.0.0.1:8080/?a=1"},
        {"https://user:pw@host.io:8443/p/q?x=1&y=2#frag", "https://user:pw@host.io:8443/p/q?x=1&y=2#frag"},
        {"http://[::1]:9000/x", "http://[::1]:9000/x"},
        {"http://[::1]/x", "http://[::1]:80/x"},
        {"http://host/a b/\"c\"?q=a b", "http://host:80/a%20b/%22c%22?q=a%20b"},
        {"http://host/%41%zz", "http://host:80/%41%25zz"},
        {"http://host:/x", "http://host:80/x"},
        {"custom://host/x", "custom://host/x"},
    };
    for (const auto& [input, rebuilt] : cases) {
        const auto uri = Uri::Parse(input);
        ASSERT_TRUE(uri) << input;
        EXPECT_EQ(uri->ToString(), rebuilt) << input;
    }
}

TEST(UriTest, ComponentsAreTakenApart) {
    const auto uri = Uri::Parse("https://me@h.io:1234/a/b?c=d#e");
    ASSERT_TRUE(uri);
    EXPECT_EQ(uri->scheme, "https");
    EXPECT_EQ(uri->userInfo, "me");
    EXPECT_EQ(uri->host, "h.io");
    EXPECT_EQ(uri->port, 1234);
    // The path keeps its leading slash, while the query and fragment come without their "?" and
    // "#".
    EXPECT_EQ(uri->path, "/a/b");
    EXPECT_EQ(uri->query, "c=d");
    EXPECT_EQ(uri->fragment, "e");
}

TEST(UriTest, RejectsWhatIsNoAbsoluteUri) {
    // Among these, a scheme may not start with a digit, a port must be all digits and at most
    // 65535, and nothing but a port may follow a closing bracket.
    for (const std::string_view bad :
         {"", "example.com/x", "/relative", "1http://h", "http://", "http://:80/", "http://h:99999/",
          "http://h:8a/", "http://[::1/", "http://h o/", "http://[::1]x/"}) {
        EXPECT_FALSE(Uri::Parse(bad)) << bad;
    }
}

TEST(UriTest, ABracketedHostMustBeAnIPv6Address) {
    // Written back raw, these would put spaces or header lines into a request.
    const std::string_view bad[] = {
        "http://[::1 ]/", "http://[::1\r\nHost: evil]/", "http://[\n]/", "http://[]/", "http://[ ]/",
        "http://[v1.fe]/", "http://[::1%25eth0]/", "http://[1.2.3.4]/", "http://[::g]/", "http://[1:2:3:4:5:6:7:8:9]/",
        std::string_view("http://[::\0\0\0001]/", 16),  // an address parser would stop at the NUL
    };
    // The last entry is given its length of 16 explicitly, because a view built from the bare
    // literal would end at the first NUL and never test the rest.
    for (const std::string_view text : bad) {
        EXPECT_FALSE(Uri::Parse(text)) << text;
    }
    // Hex digits come back in lower case, an IPv4 tail is kept, and eight groups are allowed where
    // nine were refused above.
    const std::pair<std::string_view, std::string_view> good[] = {
        {"http://[2001:DB8::1]:8080/x", "http://[2001:db8::1]:8080/x"},
        {"https://[::ffff:192.0.2.1]/", "https://[::ffff:192.0.2.1]:443/"},
        {"http://[1:2:3:4:5:6:7:8]/", "http://[1:2:3:4:5:6:7:8]:80/"},
    };
    for (const auto& [input, rebuilt] : good) {
        const auto uri = Uri::Parse(input);
        ASSERT_TRUE(uri) << input;
        EXPECT_EQ(uri->ToString(), rebuilt);
    }
}

TEST(UriTest, DataEscapingKeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(Uri::EscapeDataString("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(Uri::EscapeDataString("a b&c=d/e?f#g%"), "a%20b%26c%3Dd%2Fe%3Ff%23g%25");
    EXPECT_EQ(Uri::EscapeDataString("../x"), "..%2Fx");
    // Escaping works on UTF-8 bytes, so one two-byte letter becomes two escapes.
    EXPECT_EQ(Uri::EscapeDataString("\xd0\x9a"), "%D0%9A");
    // Lower-case hex is accepted, and incomplete or invalid escapes pass through unchanged instead
    // of failing.
    EXPECT_EQ(Uri::UnescapeDataString("a%20b%2fc%zz%4"), "a b/c%zz%4");
    EXPECT_EQ(Uri::UnescapeDataString(Uri::EscapeDataString("any \xd0\x9a text/?")), "any \xd0\x9a text/?");
}

}  // namespace
}  // namespace Kestrel
