#pragma once

#include <string>
#include <string_view>

namespace Kestrel {

// A save-data version: a major number with an optional release-candidate suffix ("5", "5-rc2").
class DataVersionString {
public:
    static constexpr std::string_view dataVersionFormat = "^(\\d+)(-rc(\\d+))?";

    // Reads the leading number and an optional "-rc" number; the rest of the text is ignored
    // ("5abc" is 5). Text that does not begin with a number fails with a FormatException.
    static DataVersionString Create(std::string_view text);

    DataVersionString() = default;

    int Major() const { return major_; }
    int RC() const { return rc_; }
    const std::string& String() const { return string_; }
    bool IsValid() const { return major_ > 0; }
    bool IsRC() const { return major_ > 0 && rc_ >= 0; }

    friend bool operator==(const DataVersionString&, const DataVersionString&) = default;

private:
    int major_ = 0;
    int rc_ = -1;
    std::string string_;
};

}  // namespace Kestrel
