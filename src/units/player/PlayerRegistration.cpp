/*
 * Makes the player's unit provider, menu window provider and preview rig known to the global
 * component registry under their string names, then registers the skin override action, all in one
 * call without arguments or result.
 */
#include "units/player/PlayerRegistration.h"

#include "platform/engine/scenes/ComponentRegistry.h"
#include "units/player/OverrideSkinAction.h"
#include "units/player/PlayerComponents.h"
#include "units/player/PlayerMenu.h"
#include "units/player/PlayerPreview.h"

namespace Cobbleton::Units {

void RegisterPlayerComponents() {
    Kestrel::Engine::ComponentRegistry::Global().Register<PlayerUnitProvider>("PlayerUnitProvider");
    Kestrel::Engine::ComponentRegistry::Global().Register<PlayerMenuWindowComponentProvider>(
        "PlayerMenuWindowComponentProvider");
    Kestrel::Engine::ComponentRegistry::Global().Register<PlayerPreviewRig>("PlayerPreviewRig");
    RegisterOverrideSkinAction();
}

}  // namespace Cobbleton::Units
