#pragma once

#include "platform/ecs/Entity.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/EngineEvent.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Buildings {

// The area trigger of a scene object: a collision detector's owner entering or leaving the
// object's collision target raises `onActivate` or `onDeactivate` with that entity. Listeners
// wired in the scene file run first (without the entity).
// Scene files: {"type": "ActivationTrigger", "fields": {"requiresStopForCollision": true,
//     "onActivate": [...], "onDeactivate": [...]}}.
class ActivationTrigger final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<ActivationTrigger>& fields) {
        fields.Add("requiresStopForCollision", &ActivationTrigger::requiresStopForCollision)
            .Add("onActivate", &ActivationTrigger::onActivate)
            .Add("onDeactivate", &ActivationTrigger::onDeactivate);
    }

    void FireOnActivate(Kestrel::Ecs::Entity entity) { onActivate.Invoke(entity); }
    void FireOnDeactivate(Kestrel::Ecs::Entity entity) { onDeactivate.Invoke(entity); }

    bool requiresStopForCollision = false;
    Kestrel::Engine::EngineEvent<Kestrel::Ecs::Entity> onActivate;
    Kestrel::Engine::EngineEvent<Kestrel::Ecs::Entity> onDeactivate;
};

}  // namespace Cobbleton::Buildings
