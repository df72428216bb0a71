#pragma once

namespace Cobbleton::Ecs::Common::OneFrame {

// The entity is disposed in this frame's cleanup phase, by the global post-stage group, after
// every other system of the frame has seen it. Removing the flag before then keeps the entity.
struct DestroyEntityFlag {};

}  // namespace Cobbleton::Ecs::Common::OneFrame
