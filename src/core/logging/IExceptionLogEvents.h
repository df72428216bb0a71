#pragma once

#include <exception>

#include "platform/base/Event.h"

namespace Kestrel {

// Raised once for every exception that reaches the log.
class IExceptionLogEvents {
public:
    virtual ~IExceptionLogEvents() = default;
    virtual Event<std::exception_ptr>& ExceptionLogged() = 0;
};

}  // namespace Kestrel
