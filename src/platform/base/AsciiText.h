#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace Kestrel {

// Case folding of ASCII letters only: names, keys, schemes and header fields are ASCII, and their
// comparison must not depend on the process's locale.
constexpr char ToLowerAscii(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string ToLowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return ToLowerAscii(c); });
    return lower;
}

constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) noexcept {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return ToLowerAscii(x) == ToLowerAscii(y); });
}

}  // namespace Kestrel
