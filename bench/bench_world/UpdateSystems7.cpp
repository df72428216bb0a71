/*
 * Appends IdleOne<210> to IdleOne<239>: offset 210 plus 0 to 29.
 */
#include "IdleSystems.h"

namespace BenchWorld {

void AddUpdateSystems7(Lists& lists) {
    AddIdle<IdleOne, 210>(lists.systems, std::make_integer_sequence<int, 30>{});
}

}  // namespace BenchWorld
