#include "IdleSystems.h"

namespace BenchWorld {

void AddUpdateSystems2(Lists& lists) {
    AddIdle<IdleOne, 110>(lists.systems, std::make_integer_sequence<int, 55>{});
}

}  // namespace BenchWorld
