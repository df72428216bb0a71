#pragma once

#include "platform/async/Task.h"

namespace Cobbleton::App {

// What start-up needs of the window manager for the user agreement: open the agreement window as a
// main subwindow at priority 0 with fresh data, fire and forget, and hand back the data's result,
// which completes when the player accepts.
class IEulaWindowOpener {
public:
    virtual ~IEulaWindowOpener() = default;
    virtual Kestrel::Task<bool> OpenEulaWindow() = 0;
};

}  // namespace Cobbleton::App
