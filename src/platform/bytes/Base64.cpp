/*
 * Converts bytes to Base64 text and back for two alphabets that differ in their last two
 * characters. The public methods settle the alphabet and the padding rules, then hand over to one
 * shared encoder and one shared decoder. Decoding strips the padding first, because the decoder
 * treats "=" as a foreign character. Empty input gives an empty result in both directions, not a
 * failure.
 */
#include "platform/bytes/Base64.h"

#include <array>

namespace Kestrel {
namespace {

constexpr std::string_view StandardAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view UrlAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string EncodeWith(ByteSpan data, std::string_view alphabet, bool pad) {
    std::string text;
    // Four characters for each group of three bytes, rounded up: 4 bytes give (4 + 2) / 3 * 4 = 8.
    // Without padding the text may end up shorter.
    text.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        const std::uint32_t group = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        text.push_back(alphabet[(group >> 18) & 63]);
        text.push_back(alphabet[(group >> 12) & 63]);
        text.push_back(alphabet[(group >> 6) & 63]);
        text.push_back(alphabet[group & 63]);
    }
    const std::size_t rest = data.size() - i;
    if (rest > 0) {
        // The absent bytes count as zero bits. One left-over byte yields two characters and "==",
        // two yield three characters and "=".
        const std::uint32_t group = (data[i] << 16) | (rest == 2 ? data[i + 1] << 8 : 0);
        text.push_back(alphabet[(group >> 18) & 63]);
        text.push_back(alphabet[(group >> 12) & 63]);
        if (rest == 2) {
            text.push_back(alphabet[(group >> 6) & 63]);
        }
        if (pad) {
            text.append(3 - rest, '=');
        }
    }
    return text;
}

// `text` has its padding already removed.
std::optional<ByteBuffer> DecodeWith(std::string_view text, std::string_view alphabet) {
    std::array<int, 256> values{};
    values.fill(-1);
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        values[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
    }
    // One character beyond a multiple of four carries just 6 bits, too few for a byte.
    if (text.size() % 4 == 1) {
        return std::nullopt;
    }
    ByteBuffer bytes;
    bytes.reserve(text.size() * 3 / 4);
    std::uint32_t group = 0;
    int bits = 0;
    for (const char c : text) {
        const int value = values[static_cast<unsigned char>(c)];
        if (value < 0) {
            return std::nullopt;
        }
        group = (group << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        // At most 12 bits are pending here, so older bits may fall off the top of the 32-bit group
        // unnoticed. Two characters make 12 bits: one byte goes out and 4 bits stay.
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>((group >> bits) & 0xFF));
        }
    }
    return bytes;
}

std::string_view StripPadding(std::string_view text) {
    std::size_t padding = 0;
    // Stops at two, the most that valid padding can hold. A third "=" stays in the text and makes
    // DecodeWith refuse it.
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    return text.substr(0, text.size() - padding);
}

}  // namespace

std::string Base64::Encode(ByteSpan data) {
    return EncodeWith(data, StandardAlphabet, true);
}

std::optional<ByteBuffer> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    return DecodeWith(StripPadding(text), StandardAlphabet);
}

std::string Base64::EncodeUrlSafe(ByteSpan data) {
    return EncodeWith(data, UrlAlphabet, false);
}

std::optional<ByteBuffer> Base64::DecodeUrlSafe(std::string_view text) {
    const std::string_view bare = StripPadding(text);
    // Padding is optional here, but once present it must fill the text to a multiple of four:
    // "QQ==" passes, "QQ=" does not.
    if (bare.size() != text.size() && text.size() % 4 != 0) {
        return std::nullopt;
    }
    return DecodeWith(bare, UrlAlphabet);
}

}  // namespace Kestrel
