#pragma once

#include <string>

#include "fx/PointType.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"

namespace Kestrel::Engine {
template <class T>
class FieldList;
}

namespace Cobbleton::Fx {

// One named effect: where it is attached and the effect template.
struct PointedVFX {
    std::string id;
    PointType point = PointType::Head;
    // The effect's template ({"template": "key"}); null when none is set.
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> vfx;

    // "id", "point" (a PointType name or number), "vfx".
    static void DeclareFields(Kestrel::Engine::FieldList<PointedVFX>& fields);
};

}  // namespace Cobbleton::Fx
