#pragma once

#include "platform/base/Exceptions.h"

namespace Kestrel::NetworkClient {

// A request given up for taking too long, as a failure apart from the web request's own failures
// (whose time-out is a connection error). The log handler writes its own line for it.
class TimeoutException : public Exception {
public:
    using Exception::Exception;
};

}  // namespace Kestrel::NetworkClient
