/*
 * Appends IdleOne<0> to IdleOne<29>: offset 0 plus 0 to 29.
 */
#include "IdleSystems.h"

namespace BenchWorld {

void AddUpdateSystems0(Lists& lists) {
    AddIdle<IdleOne, 0>(lists.systems, std::make_integer_sequence<int, 30>{});
}

}  // namespace BenchWorld
