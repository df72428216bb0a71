#pragma once

#include <string>
#include <vector>

#include "platform/ecs/Entity.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Ecs::Handlers {

// On a handler entity: the handler's id and its owner.
struct HandlerComponent {
    std::string id;
    Kestrel::Ecs::Entity target;
};

// On a handler entity: its actions have run (or its saved record says so). Final.
struct HandlerPerformedFlag {};

// On an owner: its handler entities, in template order.
struct HandlerOwnerComponent {
    std::vector<Kestrel::Ecs::Entity> handlers;
};

// On an owner that shows condition balloons: the points above which they are shown.
struct BalloonParentComponent {
    static void DeclareFields(Kestrel::Engine::FieldList<BalloonParentComponent>& fields) {
        fields.Add("transforms", &BalloonParentComponent::transforms);
    }

    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::Transform>> transforms;
};

}  // namespace Cobbleton::Ecs::Handlers
