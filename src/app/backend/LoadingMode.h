#pragma once

#include <cstdint>

namespace Kestrel::Backend {

// Which backend the game talks to.
enum class LoadingMode : std::int32_t {
    Offline = 0,
    Develop = 1,
    Prerelease = 2,
    Production = 3,
};

}  // namespace Kestrel::Backend
