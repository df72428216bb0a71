#include "core/storage/DataFormatter.h"

#include <cmath>
#include <limits>

namespace Kestrel {

std::int32_t DataFormatter::Truncate(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // 2^31 is exact in a float; everything below it truncates into range.
    if (value >= 2147483648.0f) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= -2147483648.0f) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace Kestrel
