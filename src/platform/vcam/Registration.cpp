/*
 * Ties the string keys found in scene data to this layer's component classes, by filling the
 * engine's global component registry in a single pass.
 */
#include "platform/vcam/Registration.h"

#include "platform/engine/scenes/ComponentRegistry.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/PositionConstraint.h"
#include "platform/vcam/VirtualCamera.h"

namespace Kestrel::VCam {

void RegisterComponents() {
    auto& registry = Engine::ComponentRegistry::Global();
    registry.Register<VirtualCamera>("VirtualCamera");
    registry.Register<CameraBrain>("CameraBrain");
    registry.Register<PositionConstraint>("PositionConstraint");
}

}  // namespace Kestrel::VCam
