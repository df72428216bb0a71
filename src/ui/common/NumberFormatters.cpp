/*
 * Turns counts into short text, either as one truncated number with a suffix or as groups of three
 * digits with a postfix each.
 */
#include "ui/common/NumberFormatters.h"

#include <array>
#include <cmath>
#include <string_view>

namespace Cobbleton::Ui {

namespace {
constexpr std::array<std::string_view, 4> kSuffixes{"", "K", "M", "B"};
constexpr std::array<std::string_view, 4> kRankPostfixes{"", "k", "m", "b"};
}  // namespace

// 1234567 becomes 1234, then 1, giving "1M". Values below 1000, negative ones included, are
// written in full.
std::string NumberNotation::ToNotation(int number) {
    std::size_t suffix = 0;
    if (number >= 1000) {
        while (suffix + 1 < kSuffixes.size()) {
            ++suffix;
            number /= 1000;
            if (number < 1000) {
                break;
            }
        }
    }
    std::string text = std::to_string(number);
    text += kSuffixes[suffix];
    return text;
}

std::string CountersFormatter::FormatResource(float count) {
    buffer_.clear();
    ranks_.clear();
    // An infinite count would turn every group into NaN: no finite text exists for it.
    if (!std::isfinite(count)) {
        return buffer_;
    }
    // Splits from the lowest group up: 1234567 gives 567, 234, 1.
    while (count > 0) {
        const float group = std::fmod(count, 1000.0f);
        ranks_.push_back(group);
        count = (count - group) / 1000.0f;
    }
    while (!ranks_.empty()) {
        const float group = ranks_.back();
        ranks_.pop_back();
        if (!buffer_.empty()) {
            buffer_ += ' ';
        }
        buffer_ += std::to_string(static_cast<long long>(group));
        // After the pop, the size left is the group's rank: 2 for the first of three, hence "m".
        // Groups are not padded, so 1005 reads "1k 5".
        buffer_ += kRankPostfixes[std::min(ranks_.size(), kRankPostfixes.size() - 1)];
    }
    return buffer_;
}

}  // namespace Cobbleton::Ui
