/*
 * Appends IdleFixed<370> to IdleFixed<389>: offset 370 plus 0 to 19.
 */
#include "IdleSystems.h"

namespace BenchWorld {

void AddFixedSystems(Lists& lists) {
    AddIdle<IdleFixed, 370>(lists.fixedSystems, std::make_integer_sequence<int, 20>{});
}

}  // namespace BenchWorld
