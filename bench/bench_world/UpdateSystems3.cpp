#include "IdleSystems.h"

namespace BenchWorld {

void AddUpdateSystems3(Lists& lists) {
    AddIdle<IdleOne, 165>(lists.systems, std::make_integer_sequence<int, 55>{});
}

}  // namespace BenchWorld
