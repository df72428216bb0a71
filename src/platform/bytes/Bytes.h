/*
 * Names the byte containers and converts between text and bytes, either as views that share the
 * caller's memory or as an owned copy.
 */
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrel {

using ByteBuffer = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

inline ByteSpan AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline ByteBuffer ToByteBuffer(std::string_view text) {
    const ByteSpan bytes = AsBytes(text);
    return ByteBuffer(bytes.begin(), bytes.end());
}

// The view is valid only as long as the bytes behind it.
inline std::string_view AsText(ByteSpan bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace Kestrel
