#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Kestrel::Engine {

// One argument of a localized string: a whole number, a float, a double, a flag or a text.
class LocalizedArgument {
public:
    using Value = std::variant<std::int64_t, float, double, bool, std::string>;

    LocalizedArgument(int value) : value_(static_cast<std::int64_t>(value)) {}
    LocalizedArgument(long value) : value_(static_cast<std::int64_t>(value)) {}
    LocalizedArgument(long long value) : value_(static_cast<std::int64_t>(value)) {}
    LocalizedArgument(unsigned value) : value_(static_cast<std::int64_t>(value)) {}
    LocalizedArgument(float value) : value_(value) {}
    LocalizedArgument(double value) : value_(value) {}
    LocalizedArgument(bool value) : value_(value) {}
    LocalizedArgument(const char* value) : value_(std::string(value)) {}
    LocalizedArgument(std::string value) : value_(std::move(value)) {}
    LocalizedArgument(std::string_view value) : value_(std::string(value)) {}

    const Value& Get() const { return value_; }
    // The argument as the default format writes it: numbers invariantly ("1.5"), flags "True"/"False".
    std::string ToString() const;
    friend bool operator==(const LocalizedArgument&, const LocalizedArgument&) = default;

private:
    Value value_;
};

// Composite formatting of localized texts, with invariant numbers: "{0}", "{1:F1}" (rounded half away
// from zero), "{0:D3}",
// "{0:N0}" (thousands with ","), "{0,6}" / "{0,-6}" (padded, at most 1000 characters either way),
// "{{" and "}}" for braces. A placeholder whose index has no argument, an unknown format or an
// alignment that is no such width stays as written and `problem` (when given) says why.
std::string FormatLocalized(std::string_view format, const std::vector<LocalizedArgument>& arguments,
                            std::string* problem = nullptr);

}  // namespace Kestrel::Engine
