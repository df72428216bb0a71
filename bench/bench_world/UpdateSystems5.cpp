/*
 * Appends IdleOne<150> to IdleOne<179>: offset 150 plus 0 to 29.
 */
#include "IdleSystems.h"

namespace BenchWorld {

void AddUpdateSystems5(Lists& lists) {
    AddIdle<IdleOne, 150>(lists.systems, std::make_integer_sequence<int, 30>{});
}

}  // namespace BenchWorld
