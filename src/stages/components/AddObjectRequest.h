#pragma once

#include <memory>
#include <string>

#include "platform/ecs/Entity.h"

namespace Kestrel::Ecs {
class EntityProvider;
}

namespace Cobbleton::Stages {

// A request to replace `from`'s object by a new dynamic object made from `toPrefab`, at the same
// place, turned `rotationY` degrees about the vertical axis; `prefabRef` is the template's key,
// saved with the stage's dynamic objects.
struct AddObjectRequest {
    Kestrel::Ecs::Entity from;
    std::shared_ptr<Kestrel::Ecs::EntityProvider> toPrefab;
    std::string prefabRef;
    float rotationY = 0;
};

}  // namespace Cobbleton::Stages
