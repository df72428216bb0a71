#pragma once

#include <cstdint>

#include "platform/base/Event.h"

namespace Kestrel {

// The graphics mode: low or high fidelity.
class IGraphicsFidelity {
public:
    virtual ~IGraphicsFidelity() = default;
    // Raised with the new mode (true: low fidelity) after every switch.
    virtual Event<bool>& OnFidelityChanged() = 0;
    virtual bool IsLowFidelityMode() const = 0;
    // Switches at once when the value differs from the current mode; the same value does nothing.
    virtual void SetIsLowFidelityMode(bool isLowFidelityMode) = 0;
    virtual void SetTargetFramerate(std::int32_t framesPerSecond) = 0;
};

}  // namespace Kestrel
