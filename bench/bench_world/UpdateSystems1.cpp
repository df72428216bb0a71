/*
 * Appends IdleOne<30> to IdleOne<59>: offset 30 plus 0 to 29.
 */
#include "IdleSystems.h"

namespace BenchWorld {

void AddUpdateSystems1(Lists& lists) {
    AddIdle<IdleOne, 30>(lists.systems, std::make_integer_sequence<int, 30>{});
}

}  // namespace BenchWorld
