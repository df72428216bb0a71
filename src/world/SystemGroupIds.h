#pragma once

#include <cstdint>

namespace Cobbleton::Ecs {

// The groups the world holds, at most one of each at a time. The value is the group's run
// position in every phase.
enum class SystemGroupIds : std::int32_t {
    GlobalPreStage = 0,
    Stage = 1,
    Ui = 2,
    GlobalPostStage = 3,
};

}  // namespace Cobbleton::Ecs
