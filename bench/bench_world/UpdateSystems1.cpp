#include "IdleSystems.h"

namespace BenchWorld {

void AddUpdateSystems1(Lists& lists) {
    AddIdle<IdleOne, 55>(lists.systems, std::make_integer_sequence<int, 55>{});
}

}  // namespace BenchWorld
