/*
 * Enters both comic component types into the engine's global registry, each under a string equal
 * to its class name.
 */
#include "platform/comics/Registration.h"

#include "platform/comics/Panel.h"
#include "platform/comics/PanelScene.h"
#include "platform/engine/scenes/ComponentRegistry.h"

namespace Kestrel::Comics {

void RegisterComponents() {
    auto& registry = Engine::ComponentRegistry::Global();
    registry.Register<PanelScene>("PanelScene");
    registry.Register<Panel>("Panel");
}

}  // namespace Kestrel::Comics
