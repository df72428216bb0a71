#pragma once

namespace Cobbleton::Combat {

// The unit is in battle state.
struct InBattleStateFlag {};
// One-frame: the unit entered battle state this frame.
struct EnterBattleStateFrame {};
// One-frame: the unit left battle state this frame.
struct ExitBattleStateFrame {};

}  // namespace Cobbleton::Combat
