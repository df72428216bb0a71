#include "platform/engine/PlatformEvents.h"

namespace Kestrel::Engine {

PlatformEvents::PlatformEvents(FrameLoop& loop)
    : registration_(loop.Register(FrameSlot::PlatformEvents, [this] { Deliver(); })) {}

void PlatformEvents::Deliver() {
    if (queued_.empty()) {
        return;
    }
    // Events queued by a handler are delivered next frame.
    std::swap(queued_, delivering_);
    for (const auto& event : delivering_) {
        onEvent_.Raise(event);
    }
    delivering_.clear();
}

}  // namespace Kestrel::Engine
