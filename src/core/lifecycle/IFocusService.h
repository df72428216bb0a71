#pragma once

#include "platform/base/Event.h"

namespace Kestrel {

// The application leaving (focus lost) and coming back (focus regained, with the seconds of real
// time spent away).
class IFocusService {
public:
    virtual ~IFocusService() = default;
    virtual Event<float>& OnFocusRegained() = 0;
    virtual Event<>& OnFocusLost() = 0;
    // From now on, coming back after a long time away reloads the application instead.
    virtual void AllowApplicationReload() = 0;
};

}  // namespace Kestrel
