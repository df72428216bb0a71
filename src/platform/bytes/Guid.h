#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Kestrel {

// A random (version 4) GUID.
struct Guid {
    std::array<std::uint8_t, 16> bytes{};

    // Drawn from the operating system's secure random source.
    static Guid NewGuid();

    // 32 lower-case hexadecimal digits.
    std::string ToStringN() const;
    // 8-4-4-4-12 lower-case hexadecimal digits with hyphens (36 characters).
    std::string ToStringD() const;
    // The same text in place, for callers that must not allocate.
    std::array<char, 36> ToCharsD() const;

    friend bool operator==(const Guid&, const Guid&) = default;
};

}  // namespace Kestrel
