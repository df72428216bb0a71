#include "platform/bytes/Guid.h"

#include <openssl/rand.h>

#include "platform/base/Exceptions.h"
#include "platform/bytes/Md5.h"

namespace Kestrel {

Guid Guid::NewGuid() {
    Guid guid;
    if (RAND_bytes(guid.bytes.data(), static_cast<int>(guid.bytes.size())) != 1) {
        throw InvalidOperationException("GUID: the random source failed");
    }
    guid.bytes[6] = static_cast<std::uint8_t>((guid.bytes[6] & 0x0F) | 0x40);  // version 4
    guid.bytes[8] = static_cast<std::uint8_t>((guid.bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return guid;
}

std::string Guid::ToStringN() const {
    return ToHexLower(bytes);
}

std::string Guid::ToStringD() const {
    const std::string hex = ToStringN();
    return hex.substr(0, 8) + '-' + hex.substr(8, 4) + '-' + hex.substr(12, 4) + '-' + hex.substr(16, 4) +
           '-' + hex.substr(20);
}

}  // namespace Kestrel
