/*
 * Appends IdleOne<270> to IdleOne<299>: offset 270 plus 0 to 29.
 */
#include "IdleSystems.h"

namespace BenchWorld {

void AddUpdateSystems9(Lists& lists) {
    AddIdle<IdleOne, 270>(lists.systems, std::make_integer_sequence<int, 30>{});
}

}  // namespace BenchWorld
