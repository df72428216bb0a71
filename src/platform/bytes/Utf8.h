#pragma once

#include <string>
#include <string_view>

#include "platform/bytes/Bytes.h"

namespace Kestrel {

// UTF-8 text in std::string. Files of this project are written without a byte-order mark; one
// found on read is skipped.
class Utf8 {
public:
    static constexpr std::string_view Bom = "\xEF\xBB\xBF";

    static bool StartsWithBom(std::string_view text) { return text.starts_with(Bom); }
    static std::string_view SkipBom(std::string_view text) {
        return StartsWithBom(text) ? text.substr(Bom.size()) : text;
    }

    // Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
    static bool IsValid(std::string_view text);
    // Decodes bytes read from a file or the network: a leading byte-order mark is dropped and every
    // ill-formed sequence becomes U+FFFD, so the result is always valid UTF-8.
    static std::string Decode(ByteSpan bytes);
    // Appends the UTF-8 form of one code point (U+FFFD for surrogates and values past U+10FFFF).
    static void AppendCodePoint(std::string& out, char32_t codePoint);
};

}  // namespace Kestrel
