/*
 * Appends IdleTwo<330> to IdleTwo<349>: offset 330 plus 0 to 19.
 */
#include "IdleSystems.h"

namespace BenchWorld {

void AddLateSystems0(Lists& lists) {
    AddIdle<IdleTwo, 330>(lists.lateSystems, std::make_integer_sequence<int, 20>{});
}

}  // namespace BenchWorld
