#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Kestrel {

// An absolute URI taken apart and put back together:
// scheme://[userinfo@]host[:port][/path][?query][#fragment]. Parsing lower-cases the scheme and host and
// percent-escapes characters that may not stand in a URI as they are (spaces, quotes, non-ASCII bytes);
// escapes already present are kept.
class Uri {
public:
    static std::optional<Uri> Parse(std::string_view text);

    // Percent-escapes everything but the unreserved characters (letters, digits, "-", ".", "_", "~"),
    // upper-case hex digits: for query keys and values and for single path segments.
    static std::string EscapeDataString(std::string_view text);
    // Reverses %XX escapes; a "%" that starts no valid escape stays as it is.
    static std::string UnescapeDataString(std::string_view text);
    // 80 for http and ws, 443 for https and wss, 21 for ftp, -1 for others.
    static int DefaultPort(std::string_view scheme);

    std::string scheme;
    std::string userInfo;  // without the "@"
    std::string host;      // an IPv6 address keeps its brackets
    int port = -1;         // -1: none given
    std::string path;      // from the first "/" on; may be empty
    std::string query;     // without the "?"
    std::string fragment;  // without the "#"

    // The given port, else the scheme's default.
    int EffectivePort() const { return port >= 0 ? port : DefaultPort(scheme); }

    // The full form: the port is always written when one is known (the scheme's default included)
    // and an empty path is written "/".
    std::string ToString() const;
};

}  // namespace Kestrel
