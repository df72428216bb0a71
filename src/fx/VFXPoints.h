#pragma once

#include <string_view>

#include "fx/PointType.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"

namespace Kestrel::Engine {
template <class T>
class FieldList;
}

namespace Cobbleton::Fx {

// The effect attachment transforms of a unit or object (scene references).
struct VFXPoints {
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> head;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> bodyCenter;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> leftArm;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> rightArm;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> weapon;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> point1;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> point2;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> point3;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> root;

    // The transform of a kind; null when it is not set, its object is gone or the kind is unknown.
    Kestrel::Engine::Transform* GetPoint(PointType type) const;
    // The same, for an effect played on `objectName`: an unset point is logged as an error naming the
    // kind and the object. None gives null; a kind outside the list throws.
    Kestrel::Engine::Transform* GetPoint(PointType type, std::string_view objectName) const;
    // Whether the kind's transform is set (false for None); a kind outside the list throws.
    bool HasPoint(PointType type) const;

    // The members by their names.
    static void DeclareFields(Kestrel::Engine::FieldList<VFXPoints>& fields);
};

}  // namespace Cobbleton::Fx
