#pragma once

#include <vector>

#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"

namespace Kestrel::Engine {
class Transform;
template <class T>
class FieldList;
}  // namespace Kestrel::Engine

namespace Cobbleton::Gameplay::ObjectAnimations {

// Turns a ferris wheel about its local z axis; its cabins turn back as much, so they stay level.
class FerrisWheelRotator final : public Kestrel::Engine::Component {
public:
    // "rotationSpeed", "wheel", "cabins".
    static void DeclareFields(Kestrel::Engine::FieldList<FerrisWheelRotator>& fields);

    // Editor-set; degrees per second.
    float rotationSpeed = -15;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> wheel;
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::Transform>> cabins;

private:
    void Start() override;
    void Update() override;

    Kestrel::Engine::Vector3 wheelRotation;
};

}  // namespace Cobbleton::Gameplay::ObjectAnimations
