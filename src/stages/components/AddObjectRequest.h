#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ecs/Entity.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"

namespace Kestrel::Ecs {
class EntityProvider;
}

namespace Cobbleton::Stages {

// Where the source stood, taken when the request was made: for a source that goes before the
// request is served (an object that turns into another).
struct AddObjectSourcePlace {
    Kestrel::Engine::Vector3 position;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> parent;
    std::string modelId;
    std::string tileId;
};

// A request to replace `from`'s object by a new dynamic object made from `toPrefab`, at the same
// place, turned `rotationY` degrees about the vertical axis; `prefabRef` is the template's key,
// saved with the stage's dynamic objects.
struct AddObjectRequest {
    Kestrel::Ecs::Entity from;
    std::shared_ptr<Kestrel::Ecs::EntityProvider> toPrefab;
    std::string prefabRef;
    float rotationY = 0;
    std::optional<AddObjectSourcePlace> sourcePlace;
};

}  // namespace Cobbleton::Stages
