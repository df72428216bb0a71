#include "units/player/PlayerRegistration.h"

#include "platform/engine/scenes/ComponentRegistry.h"
#include "units/player/OverrideSkinAction.h"
#include "units/player/PlayerComponents.h"

namespace Cobbleton::Units {

void RegisterPlayerComponents() {
    Kestrel::Engine::ComponentRegistry::Global().Register<PlayerUnitProvider>("PlayerUnitProvider");
    RegisterOverrideSkinAction();
}

}  // namespace Cobbleton::Units
