#pragma once

#include <string>
#include <vector>

namespace Cobbleton::Ui {

// The short notation of counters: whole thousands with a suffix, truncated ("1999" shows "1K").
struct NumberNotation {
    static std::string ToNotation(int number);
};

// Counts written group by group ("1m 234k 567"). Keeps its buffers between calls, so one instance
// serves one caller at a time.
class CountersFormatter {
public:
    // Empty for 0, negative and non-finite counts.
    std::string FormatResource(float count);

private:
    std::string buffer_;
    std::vector<float> ranks_;
};

}  // namespace Cobbleton::Ui
