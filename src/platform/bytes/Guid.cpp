/*
 * Makes random GUIDs and writes them as text. NewGuid fills all 16 bytes at random, then
 * overwrites the six bits that mark version and variant; both text forms write the bytes in
 * storage order.
 */
#include "platform/bytes/Guid.h"

#include <cstddef>

#include <openssl/rand.h>

#include "platform/base/Exceptions.h"
#include "platform/bytes/Md5.h"

namespace Kestrel {

Guid Guid::NewGuid() {
    Guid guid;
    if (RAND_bytes(guid.bytes.data(), static_cast<int>(guid.bytes.size())) != 1) {
        throw InvalidOperationException("GUID: the random source failed");
    }
    // Keeps the low four random bits: 0xA7 becomes 0x47, so the third group of the text starts
    // with "4".
    guid.bytes[6] = static_cast<std::uint8_t>((guid.bytes[6] & 0x0F) | 0x40);  // version 4
    guid.bytes[8] = static_cast<std::uint8_t>((guid.bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return guid;
}

std::string Guid::ToStringN() const {
    return ToHexLower(bytes);
}

std::string Guid::ToStringD() const {
    const std::array<char, 36> text = ToCharsD();
    return std::string(text.data(), text.size());
}

std::array<char, 36> Guid::ToCharsD() const {
    static constexpr char Digits[] = "0123456789abcdef";
    std::array<char, 36> text{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens go before these bytes; 32 digits and 4 hyphens fill the 36 characters exactly.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text[at++] = '-';
        }
        text[at++] = Digits[bytes[i] >> 4];
        text[at++] = Digits[bytes[i] & 0x0F];
    }
    return text;
}

}  // namespace Kestrel
