#pragma once

namespace Cobbleton::Utils {

// Registers the gameplay utilities' scene behaviours with the engine (AnimatorStateChanger,
// TimedAnimatorView, Timer, TriggerObserver, RotationLocker); once at start-up, before any scene
// loads.
void RegisterComponents();

}  // namespace Cobbleton::Utils
