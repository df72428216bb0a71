/*
 * Appends IdleOne<240> to IdleOne<269>: offset 240 plus 0 to 29.
 */
#include "IdleSystems.h"

namespace BenchWorld {

void AddUpdateSystems8(Lists& lists) {
    AddIdle<IdleOne, 240>(lists.systems, std::make_integer_sequence<int, 30>{});
}

}  // namespace BenchWorld
