#include "IdleSystems.h"

namespace BenchWorld {

void AddUpdateSystems4(Lists& lists) {
    AddIdle<IdleOne, 220>(lists.systems, std::make_integer_sequence<int, 55>{});
}

}  // namespace BenchWorld
