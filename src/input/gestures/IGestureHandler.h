#pragma once

#include <cstdint>
#include <vector>

#include "input/gestures/ActiveGesture.h"

namespace Kestrel::Input {

using ActiveGestures = std::vector<ActiveGesture>;

// A gesture kind: told of every press, move and release with the pointers in contact (in press
// order) and the pointer of the event; answers whether it takes the event.
class IGestureHandler {
public:
    virtual ~IGestureHandler() = default;
    virtual bool TryHandlePress(const ActiveGestures& gestures, std::int32_t inputId) = 0;
    virtual bool TryHandleDrag(const ActiveGestures& gestures, std::int32_t inputId) = 0;
    virtual bool TryHandleRelease(const ActiveGestures& gestures, std::int32_t inputId) = 0;
};

}  // namespace Kestrel::Input
