/*
 * Registers Frame<0> to Frame<19> with a world as one-frame types.
 */
#include <utility>

#include "IdleSystems.h"
#include "world/extensions/WorldExtensions.h"

namespace BenchWorld {

namespace {

// The comma fold makes one registration per index, in ascending order.
template <int... N>
void Declare(Kestrel::Ecs::World& world, std::integer_sequence<int, N...>) {
    (Extensions::RegisterOneFrameFilter<Frame<0 + N>>(world, Common::OneFrame::CleanupOrder::Cleanup), ...);
}

}  // namespace

void DeclareFrames0(Kestrel::Ecs::World& world) {
    Declare(world, std::make_integer_sequence<int, 20>{});
}

}  // namespace BenchWorld
