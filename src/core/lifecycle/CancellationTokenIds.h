#pragma once

namespace Kestrel {

// The ids under which the container hands out cancellation tokens.
enum class CancellationTokenIds {
    // Ends when the boot scene's objects are destroyed: at an application reload.
    Session = 0,
    // The current stage's: cancelled when the stage unloads.
    Stage = 1,
};

}  // namespace Kestrel
