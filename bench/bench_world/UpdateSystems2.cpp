/*
 * Appends IdleOne<60> to IdleOne<89>: offset 60 plus 0 to 29.
 */
#include "IdleSystems.h"

namespace BenchWorld {

void AddUpdateSystems2(Lists& lists) {
    AddIdle<IdleOne, 60>(lists.systems, std::make_integer_sequence<int, 30>{});
}

}  // namespace BenchWorld
