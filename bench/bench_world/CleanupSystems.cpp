/*
 * Appends IdleCleanup<390> to IdleCleanup<409>: offset 390 plus 0 to 19.
 */
#include "IdleSystems.h"

namespace BenchWorld {

void AddCleanupSystems(Lists& lists) {
    AddIdle<IdleCleanup, 390>(lists.cleanupSystems, std::make_integer_sequence<int, 20>{});
}

}  // namespace BenchWorld
