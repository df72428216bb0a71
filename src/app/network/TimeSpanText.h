#pragma once

#include <cstdint>
#include <string>

namespace Kestrel::NetworkClient {

// A duration in ticks of 100 ns in the standard time-span text: [-][d.]hh:mm:ss[.fffffff], the
// fraction written with seven digits and left out when it is zero (2.5 s: "00:00:02.5000000").
std::string FormatTimeSpan(std::int64_t ticks);

}  // namespace Kestrel::NetworkClient
