#include "IdleSystems.h"

namespace BenchWorld {

void AddUpdateSystems5(Lists& lists) {
    AddIdle<IdleOne, 275>(lists.systems, std::make_integer_sequence<int, 55>{});
}

}  // namespace BenchWorld
