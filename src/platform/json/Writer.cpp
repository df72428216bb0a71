/*
 * Appends JSON text to a caller's string as values, keys and containers arrive, with no buffer of
 * its own. Each value method reaches BeforeValue, directly or through another one, and that call
 * places the comma and line break the position needs. The flags in open_ and afterKey_ decide this
 * punctuation between them. Begin and End calls must pair up, and inside an object each value
 * needs a Key before it. A non-finite number is reported to the handler, if one is set, and then
 * written as null.
 */
#include "platform/json/Writer.h"

#include <cxxabi.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

namespace Kestrel::Json {

namespace {

// Whether `text` is well-formed UTF-8 (no overlongs, no surrogates, nothing past U+10FFFF).
bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        std::uint32_t codepoint;
        // Lead bytes 0xC0 and 0xC1 could only start overlong two-byte forms, so they end in the
        // failing branch along with stray continuation bytes and bytes above 0xF4.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            codepoint = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            codepoint = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            codepoint = c & 0x07;
        } else {
            return false;
        }
        // Checked before the loop below, so that a sequence cut off by the end of the text is
        // refused without reading past it.
        if (i + length > n) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            codepoint = (codepoint << 6) | (next & 0x3F);
        }
        // The lead byte alone cannot rule these out: E0 80 80 decodes to 0, below 0x800, and F4 90
        // 80 80 decodes to 0x110000, past the last code point.
        if ((length == 3 && (codepoint < 0x800 || (codepoint >= 0xD800 && codepoint <= 0xDFFF))) ||
            (length == 4 && (codepoint < 0x10000 || codepoint > 0x10FFFF))) {
            return false;
        }
        i += length;
    }
    return true;
}

// Copies unescaped stretches whole: runStart is the first byte not yet written, and a quote, a
// backslash or a byte below 0x20 ends the run. Bytes from 0x80 up pass unchanged, so the caller
// has to make sure the text is valid UTF-8.
void AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') {
            continue;
        }
        out.append(text.data() + runStart, i - runStart);
        runStart = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default: {
                // c is below 0x20 here, so the first two digits are zero: 0x1F gives 001f. The
                // array has no terminator, and its size is exactly the six characters to append.
                const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
                out.append(escape, sizeof escape);
            }
        }
    }
    out.append(text.data() + runStart, text.size() - runStart);
}

}  // namespace

Writer::Writer(std::string& out, const JsonSettings& settings)
    : out_(out), settings_(settings), indented_(settings.formatting == Formatting::Indented) {
    open_.reserve(16);
}

void Writer::NewLine(std::size_t depth) {
    out_ += '\n';
    out_.append(depth * 2, ' ');
}

// A value right after its key needs nothing, because Key already came through here for the whole
// member; nor does a value at the top level. Otherwise the innermost flag tells whether a comma is
// due, and is then set for the next element.
void Writer::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (open_.empty()) {
        return;
    }
    if (open_.back()) {
        out_ += ',';
    }
    open_.back() = true;
    if (indented_) {
        NewLine(open_.size());
    }
}

void Writer::BeginObject() {
    BeforeValue();
    out_ += '{';
    open_.push_back(false);
}

void Writer::EndObject() {
    // Read before the pop, since it decides whether the brace gets its own line: an empty object
    // stays {} even when indented. There must be an open container, as back() on an empty vector
    // is undefined.
    const bool any = open_.back();
    open_.pop_back();
    if (any && indented_) {
        NewLine(open_.size());
    }
    out_ += '}';
}

void Writer::BeginArray() {
    BeforeValue();
    out_ += '[';
    open_.push_back(false);
}

void Writer::EndArray() {
    const bool any = open_.back();
    open_.pop_back();
    if (any && indented_) {
        NewLine(open_.size());
    }
    out_ += ']';
}

void Writer::Key(std::string_view name) {
    BeforeValue();
    Quoted(name);
    // Kept as a view for ReportNonFinite, so the key's characters must stay alive while its value
    // is written. Numbers in a plain array are reported under the array's key.
    lastKey_ = name;
    out_ += indented_ ? ": " : ":";
    afterKey_ = true;
}

void Writer::Null() {
    BeforeValue();
    out_ += "null";
}

void Writer::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

void Writer::Int(std::int64_t value) {
    BeforeValue();
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
}

void Writer::UInt(std::uint64_t value) {
    BeforeValue();
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
}

void Writer::ReportNonFinite(double value) {
    if (nonFinite_ == nullptr) {
        return;
    }
    NonFiniteValue report;
    report.member = lastKey_;
    report.value = value;
    if (!records_.empty()) {
        int status = 0;
        // The demangled name is allocated with malloc, hence the free below. If demangling fails,
        // the raw type name stands in.
        char* demangled = abi::__cxa_demangle(records_.back()->name(), nullptr, nullptr, &status);
        std::string_view name = status == 0 && demangled != nullptr ? demangled : records_.back()->name();
        if (const auto colon = name.rfind("::"); colon != std::string_view::npos) {
            name.remove_prefix(colon + 2);
        }
        // Copied before the free, because name may point into the demangled buffer.
        report.record = name;
        std::free(demangled);
    }
    nonFinite_(nonFiniteContext_, report);
}

void Writer::Double(double value) {
    if (!std::isfinite(value)) {
        ReportNonFinite(value);
        Null();  // as the dump writes non-finite numbers
        return;
    }
    BeforeValue();
    char buffer[64];
    // The library's own formatting keeps the text equal to its dump: 1.0 stays 1.0, where
    // std::to_chars would give 1.
    char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, end);
}

void Writer::Float(float value) {
    if (!std::isfinite(value)) {
        ReportNonFinite(value);
        Null();
        return;
    }
    // The double nearest to the float's shortest decimal text prints as that text, and reads back
    // as the same float.
    char buffer[32];
    // One byte is held back for the terminator that strtod needs. 0.1f becomes the text 0.1 and
    // then the double 0.1; widened directly it would print as 0.10000000149011612.
    auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
    *result.ptr = '\0';
    Double(std::strtod(buffer, nullptr));
}

void Writer::String(std::string_view value) {
    BeforeValue();
    Quoted(value);
}

void Writer::Quoted(std::string_view value) {
    AppendQuoted(out_, value);
}

void Writer::AppendQuoted(std::string& out, std::string_view value) {
    if (!IsValidUtf8(value)) {
        // The dump adds its own quotes and escapes, so this branch must not add them again.
        out += nlohmann::ordered_json(std::string(value))
                   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
    }
    out += '"';
    AppendEscaped(out, value);
    out += '"';
}

void Writer::Date(UtcDateTime value) {
    String(FormatUtcDateTime(value));
}

// Recurses through the same calls that records use, so an embedded document gets the right commas
// and depth. Null members inside it are written even if the settings ignore nulls, since that test
// sits in operator().
void Writer::Raw(const OrderedJson& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::object:
            BeginObject();
            for (const auto& [key, element] : value.get_ref<const OrderedJson::object_t&>()) {
                Key(key);
                Raw(element);
            }
            EndObject();
            break;
        case nlohmann::json::value_t::array:
            BeginArray();
            for (const auto& element : value) {
                Raw(element);
            }
            EndArray();
            break;
        case nlohmann::json::value_t::string:
            String(value.get_ref<const std::string&>());
            break;
        case nlohmann::json::value_t::boolean:
            Bool(value.get<bool>());
            break;
        case nlohmann::json::value_t::number_integer:
            Int(value.get<std::int64_t>());
            break;
        // Kept apart from the signed case because values above 9223372036854775807 do not fit in
        // an int64.
        case nlohmann::json::value_t::number_unsigned:
            UInt(value.get<std::uint64_t>());
            break;
        case nlohmann::json::value_t::number_float:
            Double(value.get<double>());
            break;
        case nlohmann::json::value_t::null:
        case nlohmann::json::value_t::discarded:
        case nlohmann::json::value_t::binary:
            Null();
            break;
    }
}

}  // namespace Kestrel::Json
