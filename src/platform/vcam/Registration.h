#pragma once

namespace Kestrel::VCam {

// Registers the layer's components with the engine under the names scene files use:
// "VirtualCamera", "CameraBrain" and "PositionConstraint". Harmless when called again.
void RegisterComponents();

}  // namespace Kestrel::VCam
