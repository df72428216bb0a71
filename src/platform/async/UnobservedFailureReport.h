#pragma once

#include <exception>
#include <functional>

namespace Kestrel {

// Where failures that nobody observed end up: a forgotten task that faults, and a task (or
// completion source) that faulted and was dropped without anyone awaiting it or reading its
// result or failure. Cancellations are never reported. The default handler logs the failure
// with Engine::Debug::LogException.
class UnobservedFailureReport {
public:
    using Handler = std::function<void(std::exception_ptr failure)>;

    // Never throws: a handler that throws is logged.
    static void Report(std::exception_ptr failure) noexcept;
    // Returns the previous handler; an empty one restores the default.
    static Handler SetHandler(Handler handler);
};

}  // namespace Kestrel
