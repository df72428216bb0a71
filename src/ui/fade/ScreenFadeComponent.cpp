/*
 * Reports whether an accepted fade request has ended and gives back its input lock.
 */
#include "ui/fade/ScreenFadeComponent.h"

namespace Cobbleton::Ui {

bool ScreenFadeComponent::IsDone() const {
    if (!inputLock) {
        return false;
    }
    // An accepted request without a task counts as done.
    return !task || task->IsCompleted();
}

void ScreenFadeComponent::Dispose() {
    if (auto held = std::move(inputLock)) {
        // Cleared before the lock is disposed, so a repeated call finds nothing to release.
        inputLock = nullptr;
        held->Dispose();
    }
}

}  // namespace Cobbleton::Ui
