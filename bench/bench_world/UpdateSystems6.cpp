/*
 * Appends IdleOne<180> to IdleOne<209>: offset 180 plus 0 to 29.
 */
#include "IdleSystems.h"

namespace BenchWorld {

void AddUpdateSystems6(Lists& lists) {
    AddIdle<IdleOne, 180>(lists.systems, std::make_integer_sequence<int, 30>{});
}

}  // namespace BenchWorld
