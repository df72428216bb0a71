/*
 * Appends IdleTwo<350> to IdleTwo<369>: offset 350 plus 0 to 19.
 */
#include "IdleSystems.h"

namespace BenchWorld {

void AddLateSystems1(Lists& lists) {
    AddIdle<IdleTwo, 350>(lists.lateSystems, std::make_integer_sequence<int, 20>{});
}

}  // namespace BenchWorld
