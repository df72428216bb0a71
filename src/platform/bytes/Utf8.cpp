/*
 * Validates, decodes and encodes UTF-8, with one scanner, SequenceLength, deciding what is well
 * formed for both IsValid and DecodeAppend. IsValid gives up at the first zero length, while
 * DecodeAppend copies good runs unchanged and swaps each bad prefix for U+FFFD through
 * AppendCodePoint. Decode strips a leading byte-order mark first and then hands over to
 * DecodeAppend. Nothing is kept between calls.
 */
#include "platform/bytes/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Kestrel {
namespace {

constexpr char32_t Replacement = 0xFFFD;

// Length of the well-formed sequence starting at `i`, or 0 when it is ill-formed; then `bad` is the
// length of its maximal ill-formed prefix, which decoding replaces with one U+FFFD.
std::size_t SequenceLength(std::string_view text, std::size_t i, std::size_t& bad) {
    // A bad lead still counts as one byte, so a caller that skips `bad` bytes always moves
    // forward.
    bad = 1;
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 are left out because they could only spell values below 0x80 in two bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) {
            low = 0xA0;  // no overlong forms
        } else if (lead == 0xED) {
            high = 0x9F;  // no surrogates
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) {
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F;  // nothing past U+10FFFF
        }
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= text.size()) {
            return 0;
        }
        // Only the second byte has a narrowed range. ED A0 80 fails at A0 with `bad` still 1, and
        // the two bytes after it then fail as leads, giving three U+FFFD.
        const unsigned char min = k == 1 ? low : 0x80;
        const unsigned char max = k == 1 ? high : 0xBF;
        if (byte(i + k) < min || byte(i + k) > max) {
            return 0;
        }
        // E2 82 41 stops at 41 with `bad` at 2, so it decodes to one U+FFFD followed by A.
        bad = k + 1;
    }
    return length;
}

}  // namespace

bool Utf8::IsValid(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t bad = 0;
        const std::size_t length = SequenceLength(text, i, bad);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string Utf8::Decode(ByteSpan bytes) {
    const std::string_view text = SkipBom(AsText(bytes));
    std::string out;
    out.reserve(text.size());
    DecodeAppend(text, out);
    return out;
}

std::size_t Utf8::NextBoundary(std::string_view text, std::size_t at) {
    // Continuation bytes have 10 as their top bits; for C3 A9 and `at` 1 the result is 2.
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
        ++at;
    }
    return std::min(at, text.size());
}

void Utf8::DecodeAppend(std::string_view text, std::string& out) {
    // Runs of well-formed text are appended whole, and ASCII is skipped eight bytes at a time: answers
    // of megabytes are decoded here.
    const std::size_t n = text.size();
    // Start of the well-formed bytes not yet copied to `out`.
    std::size_t run = 0;
    std::size_t i = 0;
    while (i < n) {
        while (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, sizeof word);
            // The mask tests the top bit of all eight bytes, so byte order does not matter; a hit
            // leaves finding the exact position to the code below.
            if ((word & 0x8080808080808080ull) != 0) {
                break;
            }
            i += 8;
        }
        if (i >= n) {
            break;
        }
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        std::size_t bad = 0;
        const std::size_t length = SequenceLength(text, i, bad);
        if (length == 0) {
            out.append(text.substr(run, i - run));
            AppendCodePoint(out, Replacement);
            i += bad;
            run = i;
        } else {
            i += length;
        }
    }
    out.append(text.substr(run, n - run));
}

void Utf8::AppendCodePoint(std::string& out, char32_t codePoint) {
    if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) {
        codePoint = Replacement;
    }
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        // U+20AC gives E2 82 AC: the bit groups 0x2, 0x02 and 0x2C, each under its marker bits.
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

}  // namespace Kestrel
