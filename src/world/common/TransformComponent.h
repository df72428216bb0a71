#pragma once

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"

namespace Cobbleton::Ecs::Common {

// The link between an entity and its object in the scene. Position, Rotation and Forward pass
// through to the transform (world space) and throw NullReferenceException once its object is gone.
struct TransformComponent {
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> transform;

    // The transform, or null once its object has been destroyed (or was never set).
    Kestrel::Engine::Transform* Transform() const { return transform.Get(); }

    Kestrel::Engine::Vector3 Position() const { return transform->Position(); }
    void SetPosition(Kestrel::Engine::Vector3 position) const { transform->SetPosition(position); }
    Kestrel::Engine::Quaternion Rotation() const { return transform->Rotation(); }
    void SetRotation(Kestrel::Engine::Quaternion rotation) const { transform->SetRotation(rotation); }
    Kestrel::Engine::Vector3 Forward() const { return transform->Forward(); }

    // Re-parents the transform; worldStays keeps its world position.
    void SetParent(Kestrel::Engine::Transform* parent, bool worldStays) const {
        transform->SetParent(parent, worldStays);
    }

    // Destroys the transform's scene object and clears the link while the transform exists;
    // otherwise does nothing.
    void Destroy();
};

}  // namespace Cobbleton::Ecs::Common
