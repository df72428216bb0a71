/*
 * Splits an absolute URI into its parts, checks and normalizes them, and joins them again. Parse
 * cuts the text from the outside in: scheme, authority, then fragment, query and path from what
 * remains, and gives nullopt when scheme, host or port is malformed. User info, path, query and
 * fragment are stored in escaped form, so ToString can join them without escaping again. The
 * data-string methods stand apart from this and treat their input as plain text, not as a URI.
 */
#include "platform/bytes/Uri.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

#include "platform/base/AsciiText.h"

namespace Kestrel {
namespace {

bool IsUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool IsHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Expects a character that IsHex accepts: "F" is lowered to "f" and gives 5 + 10 = 15.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    return std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

// A space, 0x20, becomes "%20".
void AppendEscaped(std::string& out, unsigned char c) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    out.push_back('%');
    out.push_back(Digits[c >> 4]);
    out.push_back(Digits[c & 0x0F]);
}

// Characters a path, query or fragment may hold as they are (RFC 3986 pchar plus "/" and "?").
bool IsAllowedInComponent(unsigned char c) {
    static constexpr std::string_view Allowed = "!$&'()*+,;=:@/?";
    return IsUnreserved(c) || Allowed.find(static_cast<char>(c)) != std::string_view::npos;
}

std::string EscapeComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Only the "%" of an existing escape is copied here; its two digits pass as unreserved
        // characters in the next rounds. A "%" without two hex digits is escaped itself, so "100%"
        // becomes "100%25".
        if (c == '%' && i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2])) {
            out.push_back('%');
        } else if (IsAllowedInComponent(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            AppendEscaped(out, c);
        }
    }
    return out;
}

bool IsValidScheme(std::string_view scheme) {
    if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme[0]))) {
        return false;
    }
    return std::all_of(scheme.begin(), scheme.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

// An empty name would pass, so Parse rejects that beforehand. A colon is not allowed, which
// refuses an IPv6 address written without brackets.
bool IsValidRegName(std::string_view host) {
    return std::all_of(host.begin(), host.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return IsUnreserved(u) || u == '%' ||
               std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos;
    });
}

// "[...]" around an IPv6 address: anything else inside brackets (spaces, line breaks, zone ids,
// future address forms) would be written back as it came.
bool IsIPv6Literal(std::string_view host) {
    // The shortest form is "[::]" with 4 characters; the longest IPv6 text has 45, which makes 47
    // with the brackets.
    if (host.size() < 4 || host.size() > 47 || host.front() != '[' || host.back() != ']') {
        return false;
    }
    const std::string address(host.substr(1, host.size() - 2));
    // inet_pton would stop at a NUL byte and take what comes before it.
    if (address.find_first_not_of("0123456789abcdefABCDEF:.") != std::string::npos) {
        return false;
    }
    in6_addr parsed{};
    return inet_pton(AF_INET6, address.c_str(), &parsed) == 1;
}

}  // namespace

// Unlike EscapeComponent, this also escapes a "%" that already starts an escape: "%20" becomes
// "%2520". Escape a value once, before it is put into a URI.
std::string Uri::EscapeDataString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char raw : text) {
        const auto c = static_cast<unsigned char>(raw);
        if (IsUnreserved(c)) {
            out.push_back(raw);
        } else {
            AppendEscaped(out, c);
        }
    }
    return out;
}

// Works in a single pass and does not look at its own output again, so "%2541" becomes "%41" and
// not "A". A "+" stays a plus sign.
std::string Uri::UnescapeDataString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2])) {
            // "%4A" gives 4 * 16 + 10 = 74, the letter "J".
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Compares case-sensitively, so the scheme must be lower case, as Parse stores it.
int Uri::DefaultPort(std::string_view scheme) {
    if (scheme == "http" || scheme == "ws") {
        return 80;
    }
    if (scheme == "https" || scheme == "wss") {
        return 443;
    }
    if (scheme == "ftp") {
        return 21;
    }
    return -1;
}

std::optional<Uri> Uri::Parse(std::string_view text) {
    const std::size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos || !IsValidScheme(text.substr(0, schemeEnd))) {
        return std::nullopt;
    }
    Uri uri;
    uri.scheme = ToLowerAscii(text.substr(0, schemeEnd));
    std::string_view rest = text.substr(schemeEnd + 3);

    // The authority is cut off first, so that an "@" or ":" in the path, query or fragment is not
    // taken for user info or a port.
    const std::size_t authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    rest = authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);

    // The last "@" separates the host, so "a@b@host" has the user info "a@b".
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        uri.userInfo = EscapeComponent(authority.substr(0, at));
        authority = authority.substr(at + 1);
    }
    std::string_view hostPart = authority;
    std::string_view portPart;
    bool hasPort = false;
    // Colons inside the brackets belong to the address, so a port is looked for only after the
    // "]", and nothing but ":" may follow it.
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        hostPart = authority.substr(0, close + 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                return std::nullopt;
            }
            portPart = after.substr(1);
            hasPort = true;
        }
    } else if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        hostPart = authority.substr(0, colon);
        portPart = authority.substr(colon + 1);
        hasPort = true;
    }
    // The empty check must come first, because front() needs at least one character.
    if (hostPart.empty() || (hostPart.front() == '[' ? !IsIPv6Literal(hostPart) : !IsValidRegName(hostPart))) {
        return std::nullopt;
    }
    uri.host = ToLowerAscii(hostPart);
    // A colon with nothing after it is accepted and leaves port at -1, the same as no port.
    if (hasPort && !portPart.empty()) {
        // The digit and length checks keep std::stoi from throwing: at most 99999 reaches it, and
        // the range check then refuses what is above 65535.
        if (portPart.size() > 5 || !std::all_of(portPart.begin(), portPart.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c));
            })) {
            return std::nullopt;
        }
        const int port = std::stoi(std::string(portPart));
        if (port > 65535) {
            return std::nullopt;
        }
        uri.port = port;
    }

    // The fragment must be cut before the query, since a "?" after "#" is part of the fragment:
    // "/p#a?b" has the fragment "a?b" and no query.
    if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
        uri.fragment = EscapeComponent(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (const std::size_t question = rest.find('?'); question != std::string_view::npos) {
        uri.query = EscapeComponent(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    uri.path = EscapeComponent(rest);
    return uri;
}

std::string Uri::ToString() const {
    std::string text = scheme + "://";
    if (!userInfo.empty()) {
        text += userInfo;
        text += '@';
    }
    text += host;
    // A scheme without a known default port gives -1 here, and then no port is written.
    if (const int effective = EffectivePort(); effective >= 0) {
        text += ':';
        text += std::to_string(effective);
    }
    text += path.empty() ? "/" : path;
    // Parse stores an empty query and an absent one alike, so a bare "?" is not written back; the
    // same goes for "#".
    if (!query.empty()) {
        text += '?';
        text += query;
    }
    if (!fragment.empty()) {
        text += '#';
        text += fragment;
    }
    return text;
}

}  // namespace Kestrel
