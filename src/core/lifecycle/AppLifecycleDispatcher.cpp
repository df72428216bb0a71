#include "core/lifecycle/AppLifecycleDispatcher.h"

namespace Kestrel {

void AppLifecycleDispatcher::Check(bool isPaused) {
    if (isPaused == isAlreadyPaused) {
        return;
    }
    // Stored before raising, so a handler that reports the same state again stops above.
    isAlreadyPaused = isPaused;
    onPause_.Raise(isPaused);
}

}  // namespace Kestrel
