#pragma once

namespace Cobbleton::Ecs::Actions {

// The world object is locked until game logic unlocks it.
struct IsLocked {};
// Unlock this object (consumed by UnlockSystem in the same update).
struct UnlockRequest {};
// The object was unlocked this frame (one frame: removed in the cleanup phase).
struct ObjectUnlockedFrame {};

}  // namespace Cobbleton::Ecs::Actions
