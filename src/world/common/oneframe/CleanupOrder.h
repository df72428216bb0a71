#pragma once

#include <cstdint>

namespace Cobbleton::Ecs::Common::OneFrame {

// The phase at whose end a one-frame component type is removed from every entity.
enum class CleanupOrder : std::int32_t {
    Update = 0,
    FixUpdate = 1,
    LateUpdate = 2,
    Cleanup = 3,
};

}  // namespace Cobbleton::Ecs::Common::OneFrame
