/*
 * Parses version texts such as "5-rc2" into a major number and a release-candidate number, keeping
 * the original text beside them.
 */
#include "core/storage/DataVersionString.h"

#include <charconv>

#include "platform/base/Exceptions.h"

namespace Kestrel {

namespace {

// The digits at the start of `text` as a number; false when there are none or they overflow.
bool ReadNumber(std::string_view text, std::size_t& at, int& value) {
    std::size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
        ++end;
    }
    if (end == at) {
        return false;
    }
    // Digits that do not fit an int, such as "99999999999", are reported through ec.
    auto result = std::from_chars(text.data() + at, text.data() + end, value);
    if (result.ec != std::errc()) {
        return false;
    }
    // Moved only on success, so a failed read leaves the caller's position unchanged.
    at = end;
    return true;
}

}  // namespace

DataVersionString DataVersionString::Create(std::string_view text) {
    DataVersionString version;
    std::size_t at = 0;
    if (!ReadNumber(text, at, version.major_)) {
        throw FormatException("Некорректно заданаая версия данных " + std::string(text));
    }
    constexpr std::string_view rcMarker = "-rc";
    if (text.substr(at, rcMarker.size()) == rcMarker) {
        std::size_t rcAt = at + rcMarker.size();
        int rc = 0;
        // For "5-rc" without digits, rc_ keeps its default of -1.
        if (ReadNumber(text, rcAt, rc)) {
            version.rc_ = rc;
        }
    }
    // The whole text is kept and takes part in equality, so "5" and "5abc" are unequal despite the
    // same numbers.
    version.string_ = std::string(text);
    return version;
}

}  // namespace Kestrel
