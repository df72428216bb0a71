#pragma once

#include <exception>

namespace Cobbleton::App {

// Takes a failure the game cannot go on from: the error window, then a reload.
class IErrorHandler {
public:
    virtual ~IErrorHandler() = default;
    virtual void HandleError(std::exception_ptr failure) = 0;
};

}  // namespace Cobbleton::App
