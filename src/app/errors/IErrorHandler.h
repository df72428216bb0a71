#pragma once

#include <exception>

namespace Cobbleton::App {

// The single exit when the game loses its backend: stops gameplay in order and offers a reload.
class IErrorHandler {
public:
    virtual ~IErrorHandler() = default;
    // Starts the handling and returns at once. `failure` is what led to it: a failure that is not a
    // network one is shown as a local fault; none means a network failure.
    virtual void HandleError(std::exception_ptr failure) = 0;
    void HandleError() { HandleError(nullptr); }
};

}  // namespace Cobbleton::App
