/*
 * Makes random ids from version-4 GUID digits. NewGuidDigits draws 128 bits from one generator and
 * fixes the version and variant bits; the public functions cut or punctuate its 32 digits, and
 * CreateId adds a prefix and redraws while the caller's check reports the id as taken.
 */
#include "world/uniqueid/UniqueIdGenerator.h"

#include <array>
#include <cstdint>
#include <random>

#include "platform/base/Exceptions.h"

namespace Cobbleton::Ecs::UniqueId {

namespace {

// Seeded once, on first use, then shared by all draws, so each id continues the same sequence.
std::mt19937_64& Generator() {
    static std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    return generator;
}

// The 32 hex digits of a version-4 GUID.
std::string NewGuidDigits() {
    static constexpr char Hex[] = "0123456789abcdef";
    std::array<std::uint8_t, 16> bytes{};
    const std::uint64_t high = Generator()();
    const std::uint64_t low = Generator()();
    for (int i = 0; i < 8; ++i) {
        // Highest byte first: i = 0 shifts by 56 and i = 7 by 0.
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(high >> (56 - 8 * i));
        bytes[static_cast<std::size_t>(8 + i)] = static_cast<std::uint8_t>(low >> (56 - 8 * i));
    }
    // Keeps the low half and sets the high half to 4, the version: 0xAB becomes 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    // Sets the top two bits to 10, the variant: 0xFF becomes 0xBF, so this digit is 8, 9, a or b.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    std::string digits;
    digits.reserve(32);
    for (const std::uint8_t byte : bytes) {
        digits.push_back(Hex[byte >> 4]);
        digits.push_back(Hex[byte & 0x0F]);
    }
    return digits;
}

}  // namespace

std::string UniqueIdGenerator::CreateSimpleGuid(int length) {
    // Checked before the cast, as a negative length would become a huge size and substr would
    // return all 32 digits.
    if (length < 0 || length > 32) {
        throw Kestrel::ArgumentOutOfRangeException("length: " + std::to_string(length) +
                                                   " is outside 0 to 32 (the digits of a GUID)");
    }
    return NewGuidDigits().substr(0, static_cast<std::size_t>(length));
}

std::string UniqueIdGenerator::NewGuidText() {
    const std::string digits = NewGuidDigits();
    return digits.substr(0, 8) + "-" + digits.substr(8, 4) + "-" + digits.substr(12, 4) + "-" +
           digits.substr(16, 4) + "-" + digits.substr(20, 12);
}

std::string UniqueIdGenerator::CreateId(const std::string& modelId,
                                        const std::function<bool(const std::string&)>& taken) {
    std::string id;
    do {
        // Five characters end before the first dash and the fixed digits, leaving 16^5 = 1,048,576
        // possible ids per model. The loop ends only when a free one is drawn.
        id = "RUNTIME_" + modelId + "_" + NewGuidText().substr(0, GuidLength);
    } while (taken(id));
    return id;
}

}  // namespace Cobbleton::Ecs::UniqueId
