/*
 * Turns parameter names into the integer ids that animator setters take, so callers share one hash
 * per name instead of hashing strings at each call. AnimatorStateChanger silently ignores an id
 * its controller does not declare, so a name misspelt here shows up as an animation that never
 * reacts, not as an error.
 */
#pragma once

#include "platform/engine/animation/Animator.h"

namespace Cobbleton::Utils {

// Name hashes of the parameters the game's animator controllers share.
struct AnimatorConstants {
    static inline const int PlayTrigger = Kestrel::Engine::Animator::StringToHash("Play");
    static inline const int SpeedParameter = Kestrel::Engine::Animator::StringToHash("Speed");
    static inline const int ShowTrigger = Kestrel::Engine::Animator::StringToHash("Show");
    static inline const int HideTrigger = Kestrel::Engine::Animator::StringToHash("Hide");
    static inline const int ChangeDigIndex = Kestrel::Engine::Animator::StringToHash("ChangeDigIndex");
    static inline const int DigIndex = Kestrel::Engine::Animator::StringToHash("DigIndex");
    static inline const int IsActiveBoolean = Kestrel::Engine::Animator::StringToHash("IsActive");
    static inline const int CurrentStateParameter = Kestrel::Engine::Animator::StringToHash("CurrentState");
    static inline const int ChangeStateTrigger = Kestrel::Engine::Animator::StringToHash("ChangeState");
};

}  // namespace Cobbleton::Utils
