/*
 * Hands each failure to the installed handler or, when none is set, to the engine's log; both
 * functions work on one process-wide handler slot.
 */
#include "platform/async/UnobservedFailureReport.h"

#include <utility>

#include "platform/engine/Debug.h"

namespace Kestrel {

namespace {

// Built on first use, so a report made during another file's static initialisation still finds it.
UnobservedFailureReport::Handler& CurrentHandler() {
    static UnobservedFailureReport::Handler handler;
    return handler;
}

}  // namespace

void UnobservedFailureReport::Report(std::exception_ptr failure) noexcept {
    try {
        // A copy: the handler may replace itself.
        if (auto handler = CurrentHandler()) {
            handler(std::move(failure));
        } else {
            Engine::Debug::LogException(std::move(failure));
        }
    } catch (...) {
        Engine::Debug::LogException(std::current_exception());
    }
}

UnobservedFailureReport::Handler UnobservedFailureReport::SetHandler(Handler handler) {
    return std::exchange(CurrentHandler(), std::move(handler));
}

}  // namespace Kestrel
