/*
 * Appends IdleOne<300> to IdleOne<329>: offset 300 plus 0 to 29.
 */
#include "IdleSystems.h"

namespace BenchWorld {

void AddUpdateSystems10(Lists& lists) {
    AddIdle<IdleOne, 300>(lists.systems, std::make_integer_sequence<int, 30>{});
}

}  // namespace BenchWorld
