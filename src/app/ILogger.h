#pragma once

#include <string>

namespace Cobbleton::App {

// The gameplay event log.
class ILogger {
public:
    virtual ~ILogger() = default;
    // One line of the log.
    virtual void LogMessage(const std::string& text) = 0;
};

}  // namespace Cobbleton::App
