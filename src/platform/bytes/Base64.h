#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/bytes/Bytes.h"

namespace Kestrel {

// Base64 (RFC 4648): the standard alphabet with "=" padding, and the URL-safe alphabet ("-" and "_")
// as JSON Web Tokens use it, without padding.
class Base64 {
public:
    static std::string Encode(ByteSpan data);
    // nullopt when the text is not padded Base64 of the standard alphabet.
    static std::optional<ByteBuffer> Decode(std::string_view text);

    static std::string EncodeUrlSafe(ByteSpan data);
    // Accepts the URL-safe alphabet with or without its padding.
    static std::optional<ByteBuffer> DecodeUrlSafe(std::string_view text);
};

}  // namespace Kestrel
