#pragma once

#include <memory>

#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Collider.h"

namespace Cobbleton::App {
class BaseDataModel;
}

namespace Cobbleton::Stages {

// The authored data component of a placed object names its data model; the model's id is the
// model id of the object (and the key of its shared template).
class IDataComponent {
public:
    virtual ~IDataComponent() = default;
    virtual std::shared_ptr<App::BaseDataModel> Model() const = 0;
};

// ... and where the object is: its transform and the collider that bounds it (may be none).
class IPhysicalComponent {
public:
    virtual ~IPhysicalComponent() = default;
    virtual Kestrel::Engine::Ref<Kestrel::Engine::Transform> Transform() const = 0;
    virtual Kestrel::Engine::Ref<Kestrel::Engine::Collider> Physics() const = 0;
};

}  // namespace Cobbleton::Stages
