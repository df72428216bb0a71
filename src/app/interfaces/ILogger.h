#pragma once

#include <string_view>

namespace Cobbleton::App {

// The gameplay event log: one readable developer line per notable gameplay event, written to the
// client log. Only the lines gameplay writes so far are declared.
class ILogger {
public:
    virtual ~ILogger() = default;
    // "Сохранение по причине: " and the reason.
    virtual void LogSave(std::string_view reason) = 0;
    // The message unchanged.
    virtual void LogMessage(std::string_view message) = 0;
};

}  // namespace Cobbleton::App
