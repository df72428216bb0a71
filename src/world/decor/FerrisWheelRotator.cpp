/*
 * Spins the wheel by a step proportional to frame time and gives each cabin the opposite step. No
 * angle is accumulated, so the cabins must begin level, which Start sees to; unset references are
 * skipped.
 */
#include "world/decor/FerrisWheelRotator.h"

#include "platform/engine/math/Mathf.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Gameplay::ObjectAnimations {

void FerrisWheelRotator::DeclareFields(Kestrel::Engine::FieldList<FerrisWheelRotator>& fields) {
    fields.Add("rotationSpeed", &FerrisWheelRotator::rotationSpeed)
        .Add("wheel", &FerrisWheelRotator::wheel)
        .Add("cabins", &FerrisWheelRotator::cabins);
}

void FerrisWheelRotator::Start() {
    for (auto& cabin : cabins) {
        if (auto* transform = cabin.Get()) {
            Kestrel::Engine::Vector3 euler = transform->EulerAngles();
            // Only the tilt is cleared; the cabin keeps its x and y angles.
            euler.z = 0;
            transform->SetRotation(Kestrel::Engine::Quaternion::Euler(euler));
        }
    }
}

void FerrisWheelRotator::Update() {
    // At -15 degrees per second, a 0.02 s frame turns the wheel by -0.3 and each cabin by +0.3.
    wheelRotation.z = Kestrel::Engine::CurrentDeltaTime() * rotationSpeed;
    if (auto* transform = wheel.Get()) {
        transform->Rotate(wheelRotation, Kestrel::Engine::Space::Self);
    }
    for (auto& cabin : cabins) {
        if (auto* transform = cabin.Get()) {
            transform->Rotate(-wheelRotation, Kestrel::Engine::Space::Self);
        }
    }
}

}  // namespace Cobbleton::Gameplay::ObjectAnimations
