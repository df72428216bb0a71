/*
 * Appends IdleOne<90> to IdleOne<119>: offset 90 plus 0 to 29.
 */
#include "IdleSystems.h"

namespace BenchWorld {

void AddUpdateSystems3(Lists& lists) {
    AddIdle<IdleOne, 90>(lists.systems, std::make_integer_sequence<int, 30>{});
}

}  // namespace BenchWorld
