#pragma once

namespace Kestrel::Comics {

// Registers the package's components with the engine under the names scene files use: "PanelScene"
// and "Panel". Harmless when called again.
void RegisterComponents();

}  // namespace Kestrel::Comics
