#pragma once

#include <string_view>

namespace Kestrel {

// The game's way to write a developer log line. The client logger writes "[LOG]", a blank and the
// message as one information entry; every other plain engine message is dropped by it.
class IClientLogger {
public:
    virtual ~IClientLogger() = default;
    virtual void Log(std::string_view message) = 0;
};

}  // namespace Kestrel
