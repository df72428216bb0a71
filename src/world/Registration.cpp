#include "world/Registration.h"

#include "platform/engine/scenes/ComponentRegistry.h"
#include "world/common/TransformComponentProvider.h"

namespace Cobbleton::Ecs {

void RegisterComponents() {
    Kestrel::Engine::ComponentRegistry::Global().Register<Common::TransformComponentProvider>(
        "TransformComponentProvider");
}

}  // namespace Cobbleton::Ecs
