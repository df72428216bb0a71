#pragma once

#include <cstdint>
#include <vector>

#include "platform/di/Lifecycle.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel {

// Shows one of several camera objects at a time and steps through them.
// Scene fields: "cameras" (objects), "currentActiveCamera".
class CameraOperator final : public Engine::Component, public Di::IInitializable {
public:
    static void DeclareFields(Engine::FieldList<CameraOperator>& fields) {
        fields.Add("cameras", &CameraOperator::cameras).Add("currentActiveCamera", &CameraOperator::currentActiveCamera);
    }
    CameraOperator() { DropAllMessages(); }

    // Activates the current camera object and deactivates the others.
    void Initialize() override;
    void NextCamera();

    std::vector<Engine::Ref<Engine::GameObject>> cameras;
    std::int32_t currentActiveCamera = 0;
};

}  // namespace Kestrel
