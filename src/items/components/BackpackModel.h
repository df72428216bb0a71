#pragma once

#include "platform/di/Inject.h"

namespace Cobbleton::Items {

// The room for limited resources in the player's inventory.
struct BackpackModel {
    using Dependencies = Kestrel::Di::Inject<>;

    int capacity = 100000;
};

}  // namespace Cobbleton::Items
