#include "core/MathUtil.h"

#include "platform/base/Exceptions.h"

namespace Kestrel {
namespace {

enum class Rounding { HalfToEven, HalfAwayFromZero };

// value / 2^shift, rounded to `decimals` decimal places: its integer part and its decimal digits.
struct Quotient {
    std::uint64_t integer = 0;
    std::string digits;
};

// shift is at most 60, so the remainder times 10 fits in 64 bits.
Quotient Divide(std::uint64_t value, unsigned shift, int decimals, Rounding rounding) {
    const std::uint64_t mask = (std::uint64_t{1} << shift) - 1;
    Quotient quotient{value >> shift, {}};
    std::uint64_t remainder = value & mask;
    for (int i = 0; i < decimals; ++i) {
        remainder *= 10;
        quotient.digits.push_back(static_cast<char>('0' + (remainder >> shift)));
        remainder &= mask;
    }
    // What is left, against one half of the last place.
    const std::uint64_t half = shift == 0 ? 0 : std::uint64_t{1} << (shift - 1);
    bool up = false;
    if (shift != 0 && remainder > half) {
        up = true;
    } else if (shift != 0 && remainder == half) {
        if (rounding == Rounding::HalfAwayFromZero) {
            up = true;
        } else {
            const int last = quotient.digits.empty() ? static_cast<int>(quotient.integer % 10)
                                                     : quotient.digits.back() - '0';
            up = last % 2 == 1;
        }
    }
    if (up) {
        std::size_t i = quotient.digits.size();
        while (i > 0 && quotient.digits[i - 1] == '9') {
            quotient.digits[--i] = '0';
        }
        if (i == 0) {
            ++quotient.integer;
        } else {
            ++quotient.digits[i - 1];
        }
    }
    return quotient;
}

std::string Grouped(std::uint64_t integer) {
    std::string plain = std::to_string(integer);
    std::string grouped;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        if (i != 0 && (plain.size() - i) % 3 == 0) {
            grouped.push_back(',');
        }
        grouped.push_back(plain[i]);
    }
    return grouped;
}

std::string Format(const Quotient& quotient) {
    std::string text = Grouped(quotient.integer);
    if (!quotient.digits.empty()) {
        text += '.';
        text += quotient.digits;
    }
    return text;
}

}  // namespace

std::string MathUtil::ByteSizeToNotationWithSuffix(std::int64_t value, int decimalPlaces) {
    if (decimalPlaces < 0) {
        throw ArgumentOutOfRangeException("decimalPlaces");
    }
    std::string sign;
    // The magnitude as unsigned, so that the most negative value has one too.
    std::uint64_t magnitude = static_cast<std::uint64_t>(value);
    if (value < 0) {
        sign = "-";
        magnitude = ~magnitude + 1;
    }
    if (magnitude == 0) {
        return sign + Format(Quotient{0, std::string(static_cast<std::size_t>(decimalPlaces), '0')}) + " " +
               std::string(ByteSizeSuffixes[0]);
    }
    unsigned magnitudeIndex = 0;
    while (10 * (magnitudeIndex + 1) < 64 && (magnitude >> (10 * (magnitudeIndex + 1))) != 0) {
        ++magnitudeIndex;
    }
    // Below 2^64 the quotient at index 6 is under 16, so this step never goes past index 6.
    if (Divide(magnitude, 10 * magnitudeIndex, decimalPlaces, Rounding::HalfToEven).integer >= 1000) {
        ++magnitudeIndex;
    }
    return sign + Format(Divide(magnitude, 10 * magnitudeIndex, decimalPlaces, Rounding::HalfAwayFromZero)) +
           " " + std::string(ByteSizeSuffixes[magnitudeIndex]);
}

}  // namespace Kestrel
