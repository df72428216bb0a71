/*
 * Ties component classes from two namespaces to the names they are registered under.
 */
#include "world/utilities/Registration.h"

#include "platform/engine/scenes/ComponentRegistry.h"
#include "world/utilities/AnimatorStateChanger.h"
#include "world/utilities/TimedAnimatorView.h"
#include "world/utilities/Timer.h"
#include "world/utilities/TriggerObserver.h"

namespace Cobbleton::Utils {

void RegisterComponents() {
    auto& registry = Kestrel::Engine::ComponentRegistry::Global();
    // The names are separate string literals, so renaming a class does not change the name it is
    // registered under.
    registry.Register<AnimatorStateChanger>("AnimatorStateChanger");
    registry.Register<TimedAnimatorView>("TimedAnimatorView");
    registry.Register<Gameplay::Common::Timer>("Timer");
    registry.Register<Gameplay::Common::TriggerObserver>("TriggerObserver");
    // RotationLocker is declared in TriggerObserver.h, hence no include of its own.
    registry.Register<Gameplay::Common::RotationLocker>("RotationLocker");
}

}  // namespace Cobbleton::Utils
