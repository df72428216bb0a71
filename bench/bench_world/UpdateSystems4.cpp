/*
 * Appends IdleOne<120> to IdleOne<149>: offset 120 plus 0 to 29.
 */
#include "IdleSystems.h"

namespace BenchWorld {

void AddUpdateSystems4(Lists& lists) {
    AddIdle<IdleOne, 120>(lists.systems, std::make_integer_sequence<int, 30>{});
}

}  // namespace BenchWorld
