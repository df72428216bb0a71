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
    // Decode without the byte-order mark rule, appending to `out`: for text decoded in pieces. Pieces
    // cut at NextBoundary decode to exactly what the whole text decodes to.
    static void DecodeAppend(std::string_view text, std::string& out);
    // The first position at or after `at` that does not continue a sequence (or the end).
    static std::size_t NextBoundary(std::string_view text, std::size_t at);
    // Appends the UTF-8 form of one code point (U+FFFD for surrogates and values past U+10FFFF).
    static void AppendCodePoint(std::string& out, char32_t codePoint);
};

}  // namespace Kestrel
