/*
 * Fills the numbered placeholders of a text, written {index,alignment:format}, with arguments.
 * FormatLocalized walks the text once and splits each placeholder, Apply turns the argument into
 * text, and the result is padded to the alignment. A placeholder that cannot be filled is copied
 * out as written, and the last such problem is described to a caller that asks for it.
 */
#include "platform/engine/localization/LocalizedFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

namespace Kestrel::Engine {

namespace {

// Wider than any line a text shows; a table cannot ask for more padding than this.
constexpr long long MaxAlignment = 1000;

std::string Grouped(std::string digits) {
    // digits: an optional '-', whole digits, then an optional fraction.
    const std::size_t start = !digits.empty() && digits[0] == '-' ? 1 : 0;
    std::size_t end = digits.find('.');
    if (end == std::string::npos) {
        end = digits.size();
    }
    // Built front to back: inserting into the string trips g++ 12's -Wrestrict at -O3.
    std::string grouped(digits, 0, start);
    grouped.reserve(digits.size() + (end - start) / 3);
    for (std::size_t at = start; at < end; ++at) {
        // A comma goes before a digit when the count of whole digits from it to the point is a
        // multiple of three: -1234567.5 gives -1,234,567.5. The first digit is excepted, so 123
        // gets no leading comma.
        if (at > start && (end - at) % 3 == 0) {
            grouped.push_back(',');
        }
        grouped.push_back(digits[at]);
    }
    grouped.append(digits, end, std::string::npos);
    return grouped;
}

// Fixed-point text with `decimals` digits, rounded half away from zero on the number's first 15
// significant digits (as the engine's runtime formats "F" and "N": 2.5 gives "3", 0.15 "0.2").
std::string FormatFixed(double value, int decimals) {
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    }
    const double magnitude = std::fabs(value);
    const int exponent = magnitude > 0 ? static_cast<int>(std::floor(std::log10(magnitude))) : 0;
    // The decimals that make up 15 significant digits: 1234.5 has exponent 3 and keeps 11, 0.15
    // has exponent -1 and keeps 15.
    const int significant = std::max(0, 14 - exponent);
    if (decimals >= significant) {
        return fmt::format("{:.{}f}", value, decimals);
    }
    std::string text = fmt::format("{:.{}f}", magnitude, significant);
    // Here decimals is below significant, so significant is at least 1: the text has a point, and
    // there is a digit at cut to round on.
    const std::size_t point = text.find('.');
    const std::size_t cut = point + 1 + static_cast<std::size_t>(decimals);
    // Judged on the 15-digit text, not on the binary value: 1.005 is stored slightly below that,
    // yet reads 1.00500000000000 here and gives 1.01 with two decimals.
    const bool up = text[cut] >= '5';
    text.erase(decimals == 0 ? point : cut);
    if (up) {
        // Carries the rounding leftwards across nines and the point. For 9.96 with one decimal,
        // 9.9 is left and both nines turn to 0; the carry then runs off the front, so a 1 is
        // inserted and the text is 10.0.
        std::size_t i = text.size();
        while (i > 0) {
            --i;
            if (text[i] == '.') {
                continue;
            }
            if (text[i] == '9') {
                text[i] = '0';
                if (i == 0) {
                    text.insert(text.begin(), '1');
                }
                continue;
            }
            ++text[i];
            break;
        }
    }
    // A negative number rounded to nothing loses its sign: -0.004 with two decimals gives 0.00.
    const bool zero = text.find_first_not_of("0.") == std::string::npos;
    return value < 0 && !zero ? "-" + text : text;
}

double AsNumber(const LocalizedArgument::Value& value, bool& ok) {
    ok = true;
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        return static_cast<double>(*i);
    }
    if (const auto* f = std::get_if<float>(&value)) {
        return *f;
    }
    if (const auto* d = std::get_if<double>(&value)) {
        return *d;
    }
    ok = false;
    return 0;
}

// Applies a format specifier; false when it does not apply to the value.
bool Apply(const LocalizedArgument& argument, std::string_view formatSpec, std::string& out) {
    // Without a specifier any argument will do, strings and bools included; the specifiers below
    // take numbers only.
    if (formatSpec.empty()) {
        out = argument.ToString();
        return true;
    }
    const char kind = static_cast<char>(formatSpec[0] & ~0x20);  // upper case
    // Stays -1 when no precision is given: F and N then use two decimals, and D adds no zeros.
    int precision = -1;
    if (formatSpec.size() > 1) {
        const auto [ptr, error] =
            std::from_chars(formatSpec.data() + 1, formatSpec.data() + formatSpec.size(), precision);
        // The number must reach to the end of the specifier, so F2x is refused, as is a precision
        // above 40.
        if (error != std::errc() || ptr != formatSpec.data() + formatSpec.size() || precision > 40) {
            return false;
        }
    }
    bool numeric = false;
    const double number = AsNumber(argument.Get(), numeric);
    if (!numeric) {
        return false;
    }
    switch (kind) {
        case 'D': {
            // D reads the integer itself, since a double cannot hold every integer beyond 2 to the
            // power 53. Float and double arguments are refused.
            const auto* whole = std::get_if<std::int64_t>(&argument.Get());
            if (whole == nullptr) {
                return false;
            }
            // The magnitude as unsigned, so that the most negative value does not overflow.
            const auto magnitude =
                *whole < 0 ? 0 - static_cast<std::uint64_t>(*whole) : static_cast<std::uint64_t>(*whole);
            const std::string digits = std::to_string(magnitude);
            // The width counts digits without the sign: D5 turns -42 into -00042.
            const std::size_t width = precision < 0 ? 0 : static_cast<std::size_t>(precision);
            out.clear();
            if (*whole < 0) {
                out.push_back('-');
            }
            out.append(width > digits.size() ? width - digits.size() : 0, '0');
            out.append(digits);
            return true;
        }
        case 'F':
            out = FormatFixed(number, precision < 0 ? 2 : precision);
            return true;
        case 'N':
            out = Grouped(FormatFixed(number, precision < 0 ? 2 : precision));
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string LocalizedArgument::ToString() const {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                return v ? "True" : "False";
            } else if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return std::to_string(v);
            } else {
                if (std::isnan(v)) {
                    return "NaN";
                }
                if (std::isinf(v)) {
                    return v > 0 ? "Infinity" : "-Infinity";
                }
                // The shortest text that reads back as the same value in its own type, so a float
                // 0.1 gives 0.1 and not the longer digits it would have as a double.
                return fmt::format("{}", v);
            }
        },
        value_);
}

// The problem string is written only on a failure and is not cleared here, so a caller that tests
// it afterwards has to pass it in empty.
std::string FormatLocalized(std::string_view format, const std::vector<LocalizedArgument>& arguments,
                            std::string* problem) {
    std::string result;
    result.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // A closing brace met here belongs to no placeholder; a doubled one and a single one both
        // give one brace.
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                ++i;
            }
            result += '}';
            continue;
        }
        if (c != '{') {
            result += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            result += '{';
            ++i;
            continue;
        }
        const std::size_t close = format.find('}', i);
        if (close == std::string_view::npos) {
            if (problem != nullptr) {
                *problem = "an opening brace is never closed";
            }
            // The rest of the text is kept as it is, and the walk ends.
            result.append(format.substr(i));
            break;
        }
        const std::string_view placeholder = format.substr(i + 1, close - i - 1);
        const std::string_view written = format.substr(i, close - i + 1);
        // Moved on before the checks, so each continue below resumes after the placeholder,
        // whether it was filled or not.
        i = close;
        std::string_view indexText = placeholder;
        std::string_view formatSpec;
        int alignment = 0;
        // The format is split off before the comma is looked for, so a comma inside it is not
        // taken for an alignment. {0,8:N2} gives index 0, alignment 8 and format N2.
        if (const auto colon = indexText.find(':'); colon != std::string_view::npos) {
            formatSpec = indexText.substr(colon + 1);
            indexText = indexText.substr(0, colon);
        }
        if (const auto comma = indexText.find(','); comma != std::string_view::npos) {
            std::string_view alignText = indexText.substr(comma + 1);
            while (!alignText.empty() && alignText.front() == ' ') {
                alignText.remove_prefix(1);
            }
            indexText = indexText.substr(0, comma);
            // Parsed wide, so that no width read from a table can overflow before it is checked.
            long long width = 0;
            const auto [end, error] =
                std::from_chars(alignText.data(), alignText.data() + alignText.size(), width);
            if (error != std::errc() || end != alignText.data() + alignText.size() || width < -MaxAlignment ||
                width > MaxAlignment) {
                if (problem != nullptr) {
                    *problem =
                        fmt::format("\"{}\": the alignment must be a number of characters from {} to {}",
                                    written, -MaxAlignment, MaxAlignment);
                }
                result.append(written);
                continue;
            }
            alignment = static_cast<int>(width);
        }
        std::size_t index = 0;
        const auto [ptr, error] =
            std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        // The index is unsigned and must fill its whole text, so an empty one, a name, -1 or a
        // number with a space beside it is refused like one past the last argument.
        if (error != std::errc() || ptr != indexText.data() + indexText.size() || index >= arguments.size()) {
            if (problem != nullptr) {
                *problem = fmt::format("\"{}\" has no argument ({} given)", written, arguments.size());
            }
            result.append(written);
            continue;
        }
        std::string text;
        if (!Apply(arguments[index], formatSpec, text)) {
            if (problem != nullptr) {
                *problem = fmt::format("\"{}\": the format \"{}\" does not apply to {}", written, formatSpec,
                                       arguments[index].ToString());
            }
            result.append(written);
            continue;
        }
        // The sign picks the side: for abc, an alignment of 6 puts three spaces before it and -6
        // puts them after. Text already as long as the width is not cut.
        const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
        if (text.size() < width) {
            const std::string pad(width - text.size(), ' ');
            text = alignment < 0 ? text + pad : pad + text;
        }
        result += text;
    }
    return result;
}

}  // namespace Kestrel::Engine
