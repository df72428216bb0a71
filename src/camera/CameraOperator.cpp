/*
 * Keeps one camera object active by toggling GameObjects according to a shared index, which
 * Initialize applies to the whole list and NextCamera advances.
 */
#include "camera/CameraOperator.h"

namespace Kestrel {

void CameraOperator::Initialize() {
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        if (Engine::GameObject* object = cameras[i].Get()) {
            object->SetActive(static_cast<std::int32_t>(i) == currentActiveCamera);
        }
    }
}

void CameraOperator::NextCamera() {
    if (cameras.empty()) {
        return;
    }
    const auto count = static_cast<std::int32_t>(cameras.size());
    // Wraps at the end: with three cameras, index 2 leads to 0. A single camera at index 0 leads
    // to itself and stays on.
    const std::int32_t next = (currentActiveCamera + 1) % count;
    if (next == currentActiveCamera) {
        return;
    }
    if (currentActiveCamera >= 0 && currentActiveCamera < count) {
        if (Engine::GameObject* current = cameras[static_cast<std::size_t>(currentActiveCamera)].Get()) {
            current->SetActive(false);
        }
    }
    if (Engine::GameObject* following = cameras[static_cast<std::size_t>(next)].Get()) {
        following->SetActive(true);
    }
    currentActiveCamera = next;
}

}  // namespace Kestrel
