/*
 * Makes the popup component available under its scene name and adds its settings type to the data
 * asset registry.
 */
#include "ui/hints/Registration.h"

#include "core/assets/DataAssetRegistry.h"
#include "camera/CameraInterfaces.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "ui/hints/PopupMessage.h"

namespace Cobbleton::Quest {

void RegisterHintUiComponents() { Kestrel::Engine::RegisterComponent<PopupMessage>("PopupMessage"); }

void RegisterHintUiDataAssets(Kestrel::DataAssetRegistry& registry) { registry.Register<PopupSettings>(); }

}  // namespace Cobbleton::Quest
