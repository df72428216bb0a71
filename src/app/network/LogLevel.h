#pragma once

#include <cstdint>

namespace Kestrel::NetworkClient {

// How much the log handler writes of requests and answers; failure lines are written at every level.
enum class LogLevel : std::int32_t {
    None = 0,
    Normal = 1,
    Verbose = 10,
};

}  // namespace Kestrel::NetworkClient
